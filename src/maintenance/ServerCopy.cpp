/*
 * Dumps and restores a PostgreSQL database by running the server's client programs, and swaps
 * databases by renaming them. Both public functions reach the programs through runClient, which
 * turns a failed run into a DbError. A restore is tried first: the dump is loaded into a scratch
 * database, and the target is touched only after that succeeds. An empty target is then loaded
 * directly, while one with tables is renamed aside and the scratch database takes its name. The
 * renames go through a connection to a third database, because PostgreSQL cannot rename the
 * database a session is connected to.
 */
#include "maintenance/ServerCopy.h"

#include "foundation/Database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace celvano {

namespace {

// One field of a password file line: ':' and '\' are escaped.
QString passFileField(const QString &value)
{
    // The backslash goes first: done second, it would double the backslashes just put before the
    // colons. The value a:b\c becomes a\:b\\c.
    QString out = value;
    out.replace('\\', QStringLiteral("\\\\")).replace(':', QStringLiteral("\\:"));
    return out;
}

QString quotedName(const QString &name)
{
    // A database name cannot be bound as a query value, so it is quoted here, with inner quotes
    // doubled: a"b becomes "a""b". Quoting also keeps capitals, which PostgreSQL would otherwise
    // fold to lower case.
    return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"';
}

// Runs a PostgreSQL client program against `spec`'s server. Throws DbError with the
// program's own complaint (which never holds the password).
void runClient(const QString &program, const ConnectionSpec &spec, QStringList arguments,
               const QString &doing)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        throw DbError(QStringLiteral("%1 is not installed (Debian package postgresql-client); "
                                     "no copy of a server database can be made or restored "
                                     "without it.")
                          .arg(program));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // libpq prefers PGPASSWORD to a password file, so an inherited value would override the one
    // written below.
    env.remove(QStringLiteral("PGPASSWORD"));
    // The file is deleted when this object goes, so it is declared outside the branch and lasts
    // until the client has ended.
    QTemporaryFile passFile(QDir::temp().filePath(QStringLiteral("celvano-pgpass-XXXXXX")));
    const QString password = readServerPassword(spec);
    if (!password.isEmpty()) {
        // QTemporaryFile makes the file readable by its owner alone, as libpq requires.
        if (!passFile.open())
            throw DbError(QStringLiteral("A private password file for %1 cannot be made: %2")
                              .arg(program, passFile.errorString()));
        // The three stars match any host, port and database, so one line serves whichever database
        // the arguments name.
        passFile.write(QStringLiteral("*:*:*:%1:%2\n")
                           .arg(passFileField(spec.user), passFileField(password))
                           .toUtf8());
        // Without the flush the line could still sit in Qt's buffer when the client reads the
        // file.
        passFile.flush();
        env.insert(QStringLiteral("PGPASSFILE"), passFile.fileName());
    }
    // The client fails at once when the password is missing or refused, instead of waiting at a
    // prompt nobody sees.
    arguments.prepend(QStringLiteral("--no-password"));
    arguments << QStringLiteral("--host=%1").arg(spec.host)
              << QStringLiteral("--port=%1").arg(spec.port)
              << QStringLiteral("--username=%1").arg(spec.user);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(path, arguments);
    // -1 means no time limit, since a large database can take long. The result is also false when
    // the program could not be started.
    const bool finished = process.waitForFinished(-1);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (said.isEmpty())
            said = process.errorString();
        throw DbError(QStringLiteral("%1 %2: %3").arg(program, doing, said));
    }
}

// A connection to another database of the same server, as the same user.
std::unique_ptr<Database> openOnServer(const ConnectionSpec &spec, const QString &name)
{
    ConnectionSpec other = spec;
    other.name = name;
    return Database::open(other, Database::OpenMode::CreateNew);
}

bool holdsTables(const ConnectionSpec &spec)
{
    // The connection closes on return. That matters to the restore, whose later rename of this
    // database fails while a session is open on it. Views count here as well as tables.
    auto db = Database::open(spec, Database::OpenMode::CreateNew);
    return db->scalar("select count(*) from information_schema.tables"
                      " where table_schema = current_schema()")
               .toInt() > 0;
}

QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

} // namespace

void dumpServerDatabase(const ConnectionSpec &spec, const QString &file)
{
    // A dump that breaks off can leave a partial file, which is removed so that it cannot be taken
    // for a whole copy.
    try {
        runClient(QStringLiteral("pg_dump"), spec,
                  {QStringLiteral("--format=custom"), QStringLiteral("--file=%1").arg(file),
                   QStringLiteral("--dbname=%1").arg(spec.name)},
                  QStringLiteral("could not copy the database"));
    } catch (const DbError &e) {
        QFile::remove(file);
        throw DbError(QStringLiteral("No copy of %1 was made: %2").arg(spec.describe(), e.text()));
    }
}

RestoreOutcome restoreServerDatabase(const ConnectionSpec &target, const QString &file, bool force)
{
    const QString shownFile = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile())
        throw DbError(QStringLiteral("The copy %1 does not exist.").arg(shownFile));
    const bool hasData = holdsTables(target);
    if (hasData && !force)
        throw DbError(QStringLiteral("The database %1 holds data and was left as it is. Add "
                                     "--force to replace it (it is kept under another name).")
                          .arg(target.describe()));

    // One transaction that stops at the first error leaves a failed restore without effect, which
    // matters when an empty target is loaded directly. Owners and privileges are left out, so the
    // roles of the dumped database need not exist on this server.
    const QStringList restoreOptions{
        QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
        QStringLiteral("--no-owner"), QStringLiteral("--no-privileges")};
    // The trial: the copy is restored into a scratch database of the same server.
    ConnectionSpec scratch = target;
    // The time and the process id keep two restores started in the same second from choosing the
    // same name.
    scratch.name = QStringLiteral("celvano_restore_%1_%2")
                       .arg(stamp())
                       .arg(QCoreApplication::applicationPid());
    auto server = openOnServer(target, QStringLiteral("postgres"));
    server->run("create database " + quotedName(scratch.name));
    bool scratchKept = false;
    const auto dropScratch = [&] {
        if (!scratchKept)
            server->run("drop database if exists " + quotedName(scratch.name));
    };
    try {
        runClient(QStringLiteral("pg_restore"), scratch,
                  restoreOptions +
                      QStringList{QStringLiteral("--dbname=%1").arg(scratch.name), file},
                  QStringLiteral("could not restore the copy"));
        // The connection is opened and dropped in one statement: a session still open on the
        // scratch database would block both its renaming and its removal.
        Database::open(scratch, Database::OpenMode::Existing); // the data model's tables
    } catch (const DbError &e) {
        dropScratch();
        throw DbError(QStringLiteral("The copy %1 cannot be restored: %2. Nothing was changed.")
                          .arg(shownFile, e.text()));
    }

    RestoreOutcome outcome;
    try {
        // The trial has shown that the dump loads, so it is loaded again into the empty target and
        // the scratch database is dropped. The outcome is returned as constructed, since nothing
        // was replaced.
        if (!hasData) {
            runClient(QStringLiteral("pg_restore"), target,
                      restoreOptions +
                          QStringList{QStringLiteral("--dbname=%1").arg(target.name), file},
                      QStringLiteral("could not restore the copy"));
            dropScratch();
            return outcome;
        }
        const QString kept = QStringLiteral("%1_before_restore_%2").arg(target.name, stamp());
        try {
            // PostgreSQL refuses this rename while other sessions use the target. Nothing has been
            // moved at that point, and the outer handler drops the scratch database.
            server->run("alter database " + quotedName(target.name) + " rename to " +
                        quotedName(kept));
        } catch (const DbError &e) {
            throw DbError(QStringLiteral("The database %1 could not be set aside (%2). Close "
                                         "Celvano on every counter and try again.")
                              .arg(target.describe(), e.text()));
        }
        try {
            server->run("alter database " + quotedName(scratch.name) + " rename to " +
                        quotedName(target.name));
        } catch (const DbError &) {
            // The target's name is free at this moment, so the old database gets it back before
            // the error goes on to the outer handler.
            server->run("alter database " + quotedName(kept) + " rename to " +
                        quotedName(target.name));
            throw;
        }
        // The scratch database is now the live one. From here dropScratch does nothing, even if
        // building the outcome throws.
        scratchKept = true;
        outcome.replaced = true;
        outcome.keptAs = QStringLiteral("the server database %1").arg(kept);
    } catch (...) {
        dropScratch();
        throw;
    }
    return outcome;
}

} // namespace celvano
