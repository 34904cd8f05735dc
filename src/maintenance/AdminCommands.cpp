/*
 * Runs the administration program: it parses the command line, finds the command named by the
 * first positional word and turns its outcome into an exit code. A command gets the parsed
 * options, the remaining words, both output streams and a function that works out which database
 * is meant. That lookup happens when the command asks for it, so an error in naming the database
 * is reported in the same way as an error in the command itself. Commands report failure by
 * throwing: wrong usage ends with 2, other caught errors with 1. The commands here check their own
 * options before they make a database, so a mistyped option leaves nothing behind.
 */
#include "maintenance/AdminCommands.h"

#include "accounts/ExportCommand.h"
#include "auth/Users.h"
#include "foundation/Config.h"
#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "foundation/NewDatabase.h"
#include "foundation/Passwords.h"
#include "foundation/Refusal.h"
#include "maintenance/CopyCommands.h"
#include "maintenance/DemoHistory.h"
#include "maintenance/Installation.h"
#include "maintenance/SchemaUpdate.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace celvano {

namespace {

// Takes the first line of the file as UTF-8 and ignores the rest. Spaces are kept as part of the
// password. An empty file gives an empty string, which commandInit() refuses.
QString readSecretFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError(QStringLiteral("The password file %1 cannot be read: %2")
                             .arg(fileName, file.errorString()));
    QString text = QString::fromUtf8(file.readLine());
    // A loop, because a line may end in a carriage return and a line feed, which takes two passes.
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return text;
}

// Makes a database, with a first user when --user names one. The login and password are settled
// before anything is created. Without --user the password options have no effect.
int commandInit(AdminContext &ctx)
{
    const ConnectionSpec spec = ctx.connection();
    // A name of nothing but spaces becomes empty here and counts as no user given.
    QString login = ctx.args.value("user").trimmed();
    QString password;
    bool generated = false;
    if (!login.isEmpty()) {
        // When both password options are given, the file wins and nothing is generated.
        if (ctx.args.isSet("password-file")) {
            password = readSecretFile(ctx.args.value("password-file"));
        } else if (ctx.args.isSet("generate-password")) {
            password = randomPassword();
            generated = true;
        } else {
            throw UsageError(
                QStringLiteral("--user needs --password-file FILE or --generate-password."));
        }
        // Catches a password file that is empty or starts with a blank line.
        if (password.isEmpty())
            throw UsageError(QStringLiteral("The first user's password may not be empty."));
    }
    if (login.isEmpty())
        createDatabase(spec);
    else
        createDatabaseWithOwner(spec, login, password);
    ctx.out << "Made the database " << spec.describe() << ".\n";
    if (!login.isEmpty()) {
        ctx.out << "First user: " << login << " (every right)\n";
        // A password that came from a file is not repeated on the screen; the caller has it
        // already.
        if (generated)
            ctx.out << "Password:   " << password << "\n"
                    << "Write it down now: it is stored only as a hash and is shown this once.\n";
    }
    return 0;
}

// Makes a new database with the user admin and a random password, then fills it with made-up
// trading history. The numbers are checked first, in the order months, seed, handsets.
int commandDemo(AdminContext &ctx)
{
    DemoOptions options;
    bool ok = true;
    // The default goes through the same conversion as a typed value, so one check below serves
    // both.
    options.months =
        (ctx.args.isSet("months") ? ctx.args.value("months") : QStringLiteral("1")).toInt(&ok);
    if (!ok || options.months < 1 || options.months > 240)
        throw UsageError(QStringLiteral("--months takes a number of months from 1 to 240."));
    options.seed =
        (ctx.args.isSet("seed") ? ctx.args.value("seed") : QStringLiteral("1")).toULongLong(&ok);
    // A failed conversion gives 0, which is also a valid seed, so ok alone tells the two apart.
    if (!ok)
        throw UsageError(QStringLiteral("--seed takes a whole number."));
    // Left out, the option leaves the value that DemoOptions starts with.
    if (ctx.args.isSet("handsets")) {
        options.handsetsPerMonth = ctx.args.value("handsets").toInt(&ok);
        if (!ok || options.handsetsPerMonth < 1 || options.handsetsPerMonth > 100000)
            throw UsageError(QStringLiteral("--handsets takes a number from 1 to 100000."));
    }
    const ConnectionSpec spec = ctx.connection();
    const QString password = randomPassword();
    auto db = createDatabaseWithOwner(spec, QStringLiteral("admin"), password);
    ctx.out << "Made the database " << spec.describe() << "; filling " << options.months
            << " months of history.\n";
    // Filling can take long, so the line is pushed out now and not held in the stream's buffer;
    // the progress lines below are flushed for the same reason.
    ctx.out.flush();
    const DemoSummary summary = makeDemoHistory(*db, options, [&](const QString &line) {
        ctx.out << line << "\n";
        ctx.out.flush();
    });
    ctx.out << QStringLiteral("Done: %1 purchases, %2 invoices, %3 purchase returns, %4 sale "
                              "returns, %5 ledger entries,"
                              " %6 expenses, %7 bank entries, %8 handsets, %9 document lines.\n")
                   .arg(summary.purchases)
                   .arg(summary.invoices)
                   .arg(summary.purchaseReturns)
                   .arg(summary.saleReturns)
                   .arg(summary.ledgerEntries)
                   .arg(summary.expenses)
                   .arg(summary.bankEntries)
                   .arg(summary.handsets)
                   .arg(summary.documentLines);
    ctx.out << "Sign in as admin with the password " << password
            << " (shown this once; it is stored only as a hash).\n";
    return 0;
}

// Recalculates stock and balances and prints what was changed. The exit code is 0 whether or not
// anything was changed, so a script has to read the output to tell.
int commandRecompute(AdminContext &ctx)
{
    auto db = openAndUpdate(ctx.connection());
    const QStringList changes = recomputeEverything(*db);
    for (const QString &line : changes)
        ctx.out << line << "\n";
    ctx.out << (changes.isEmpty()
                    ? QStringLiteral("Nothing changed: stock and balances were already right.")
                    : QStringLiteral("%1 changes made.").arg(changes.size()))
            << "\n";
    return 0;
}

// The database named by --database or --config, or the one the program beside this one
// uses.
ConnectionSpec namedConnection(const QCommandLineParser &args)
{
    const bool hasDb = args.isSet("database");
    const bool hasConfig = args.isSet("config");
    // Refused, not ranked: taking one silently could run a command such as restore on the database
    // the user did not mean.
    if (hasDb && hasConfig)
        throw UsageError(
            QStringLiteral("Name the database with either --database PATH or --config FILE."));
    // Neither: the database the program beside this one uses.
    if (!hasDb && !hasConfig)
        return loadProgramSettings(QCoreApplication::applicationDirPath()).connection;
    if (hasDb) {
        ConnectionSpec spec;
        spec.engine = Engine::Sqlite;
        // A relative path is taken from the current directory and made absolute, so the messages
        // that describe the database name the full place. No settings file is read on this route.
        spec.path = QFileInfo(args.value("database")).absoluteFilePath();
        return spec;
    }
    const QString ini = args.value("config");
    // isFile() is false for a folder as well as for a missing file, so both end here and not in
    // loadConfig().
    if (!QFileInfo(ini).isFile())
        throw UsageError(QStringLiteral("The settings file %1 does not exist.").arg(ini));
    const AppConfig config = loadConfig(ini, QFileInfo(ini).absolutePath());
    // Warnings go to the error stream, which keeps them out of a command's redirected output. They
    // do not stop the command.
    for (const QString &warning : config.warnings)
        QTextStream(stderr) << warning << "\n";
    return config.connection;
}

} // namespace

// Returns the exit code for main(). Commands the caller adds are looked up together with the
// built-in ones.
int runAdmin(int argc, char **argv, const std::map<QString, AdminCommand> &extraCommands)
{
    // A caller may have made the application object already: printing paints text,
    // which needs a GUI application.
    std::optional<QCoreApplication> ownApp;
    // Qt allows one application object at a time, so an existing one is used as it is. One made
    // here lasts until this function returns; it keeps a reference to argc, which lives as long.
    if (!QCoreApplication::instance())
        ownApp.emplace(argc, argv);
    // Set before the parser runs, because --version prints both the name and the version.
    QCoreApplication::setApplicationName(QStringLiteral("celvano-admin"));
    QCoreApplication::setApplicationVersion(programVersion());
    QTextStream out(stdout);
    QTextStream err(stderr);

    // emplace() does not replace an entry, so a caller's command with the same name as a built-in
    // one wins. The command print is not added below and is known when the caller brings it.
    std::map<QString, AdminCommand> commands = extraCommands;
    commands.emplace("init", commandInit);
    commands.emplace("recompute", commandRecompute);
    commands.emplace("demo", commandDemo);
    commands.emplace("backup", commandBackup);
    commands.emplace("restore", commandRestore);
    commands.emplace("export", commandExport);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Administration of a Celvano database."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        "command", QStringLiteral("init, recompute, print, demo, backup, restore, export"));
    // One flat set serves the whole program: the parser does not tie an option to a command. An
    // option meant for another command is accepted and has no effect unless the running command
    // reads it. The word before the colon in a description tells where it belongs.
    parser.addOptions({
        {"database", "The SQLite database file.", "PATH"},
        {"config", "A Celvano.ini that names the database.", "FILE"},
        {"user", "init: the login name of a first user with every right.", "NAME"},
        {"password-file", "init: a file whose first line is the first user's password.", "FILE"},
        {"generate-password", "init: make a random password for the first user and show it once."},
        {"pdf", "print: the PDF file to write.", "FILE"},
        {"png", "print: the first page as a PNG picture.", "FILE"},
        {"escpos", "print: the receipt printer (ESC/POS) commands of a thermal layout.", "FILE"},
        {"paper", "print --escpos: the receipt paper's width in mm, 80 (default) or 58.", "MM"},
        {"from", "print cash-book, expenses, statements; export: the first day (yyyy-MM-dd).",
         "DATE"},
        // One option serves both: a date for the prints and exports, a folder for backup.
        {"to", "print, export: the last day (yyyy-MM-dd); backup: the folder for the dated copies.",
         "DATE|DIR"},
        {"summary", "print cash-book: the summary instead of the detailed cash book."},
        {"date", "print day-summary: the day (yyyy-MM-dd).", "DATE"},
        {"kind", "print purchase-report: purchase or return; sale-report: both, sale or return.",
         "KIND"},
        {"company", "print purchase-report, sale-report: one company's lines.", "CODE"},
        {"supplier", "print purchase-report: one supplier's lines.", "CODE"},
        {"customer", "print sale-report: one customer's lines.", "CODE"},
        {"from-no", "print purchase-report, sale-report: the first document number.", "N"},
        {"to-no", "print purchase-report, sale-report: the last document number.", "N"},
        {"months", "demo: months of history.", "N"},
        {"seed", "demo: the random seed.", "S"},
        {"handsets", "demo: handsets bought a month (1700 unless given).", "N"},
        {"force", "restore: replace a database that holds data (it is kept first)."},
        {"bank", "export bank-statement: the bank's code.", "N"},
        {"type",
         "print rptBankStat, export bank-statement: all (default), deposits or "
         "withdrawals.",
         "TYPE"},
        {"xlsx", "export: the workbook to write.", "FILE"},
    });
    // For --help, --version or an unknown option this ends the process itself, and nothing below
    // runs.
    parser.process(*QCoreApplication::instance());

    const QStringList positional = parser.positionalArguments();
    // No command at all prints the help on the error stream and counts as wrong usage.
    if (positional.isEmpty()) {
        err << parser.helpText();
        return 2;
    }
    const auto command = commands.find(positional.first());
    if (command == commands.end()) {
        err << "celvano-admin: unknown command " << positional.first() << "\n";
        return 2;
    }
    // The command's name is cut off, so "export bank-statement" hands the command just
    // "bank-statement". The lambda holds the parser by reference, which is sound because the
    // context does not outlive this call.
    AdminContext ctx{parser, positional.mid(1), out, err,
                     [&parser] { return namedConnection(parser); }};
    // The handler for std::exception stands last, so that the specific errors above it keep their
    // own text and exit code. For example, "demo --months 0" converts to 0, fails the range check
    // and ends with 2 before any database is looked up.
    try {
        const int code = command->second(ctx);
        out.flush();
        return code;
    } catch (const UsageError &e) {
        // What the command printed so far goes out before the error, so the two appear in the
        // order they happened when both streams share a terminal.
        out.flush();
        err << "celvano-admin: " << e.what() << "\n";
        return 2;
    } catch (const DbError &e) {
        out.flush();
        err << "celvano-admin: " << e.text() << "\n";
        return 1;
    } catch (const RefusedError &e) {
        out.flush();
        err << "celvano-admin: " << e.refusal.text << "\n";
        return 1;
    } catch (const std::exception &e) {
        out.flush();
        err << "celvano-admin: " << e.what() << "\n";
        return 1;
    }
}

} // namespace celvano
