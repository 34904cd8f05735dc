// A stand-in for a running counter program, for tests that kill it: it holds a counter
// key and waits until it is ended.
//   counterholder local KEY FOLDER
//       claims the key on this computer as the program does at start-up; prints
//       "held", then "raise" for every second start that asks it to come forward
//   counterholder database KEY BEAT_MS sqlite PATH
//   counterholder database KEY BEAT_MS postgresql HOST PORT NAME USER [PASSWORD_FILE]
//       signs the key in on the shared database; prints "held" or "refused"
#include "foundation/CounterHold.h"
#include "foundation/Database.h"
#include "shell/screens/InstanceGuard.h"

#include <QCoreApplication>

#include <cstdio>

using namespace celvano;

namespace {

void say(const char *word)
{
    std::printf("%s\n", word);
    std::fflush(stdout);
}

ConnectionSpec specFrom(const QStringList &args)
{
    ConnectionSpec spec;
    if (args.value(0) == QLatin1String("sqlite")) {
        spec.engine = Engine::Sqlite;
        spec.path = args.value(1);
    } else {
        spec.engine = Engine::Postgres;
        spec.host = args.value(1);
        spec.port = args.value(2).toInt();
        spec.name = args.value(3);
        spec.user = args.value(4);
        spec.passwordFile = args.value(5);
    }
    return spec;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString key = args.value(1);

    if (args.value(0) == QLatin1String("local")) {
        InstanceGuard guard(key, args.value(2));
        if (guard.claim() != InstanceGuard::Outcome::First) {
            say("refused");
            return 1;
        }
        QObject::connect(&guard, &InstanceGuard::raiseRequested, [] { say("raise"); });
        say("held");
        return app.exec();
    }

    try {
        std::unique_ptr<Database> db = Database::open(specFrom(args.mid(3)));
        CounterTiming timing;
        timing.beatMs = args.value(2).toInt();
        CounterClaim claim = claimCounter(*db, key, timing);
        if (!claim.hold) {
            say("refused");
            return 1;
        }
        say("held");
        const int result = app.exec();
        claim.hold.reset();
        return result;
    } catch (const DbError &e) {
        std::fprintf(stderr, "counterholder: %s\n", qPrintable(e.text()));
        return 2;
    }
}
