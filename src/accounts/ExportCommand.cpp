/*
 * Writes a bank statement to a workbook from the command line and reports the outcome by exit
 * code: 0 for a written file, 1 for an unknown bank or a failed write, 2 for wrong arguments and 3
 * for no entries. The arguments are checked before the database is opened, so a mistyped command
 * never touches it.
 */
#include "accounts/ExportCommand.h"

#include "accounts/BankAccounts.h"
#include "foundation/Database.h"
#include "foundation/SpreadsheetExport.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace celvano {

namespace {

// Hands back the exit code, so that a check can print its message and leave in one return.
int usage(AdminContext &ctx, const QString &text)
{
    ctx.err << "celvano-admin: " << text << "\n"
            << "usage: celvano-admin export bank-statement --bank N --from YYYY-MM-DD "
               "--to YYYY-MM-DD --xlsx FILE (--database PATH | --config FILE)\n";
    return 2;
}

} // namespace

int commandExport(AdminContext &ctx)
{
    // value(0) yields an empty text when no name was given, so the list is not read out of bounds;
    // first() is reached only when it has an entry.
    if (ctx.positional.value(0) != QLatin1String("bank-statement"))
        return usage(
            ctx,
            ctx.positional.isEmpty()
                ? QStringLiteral("export needs the name of a list.")
                : QStringLiteral("there is no list %1 to export.").arg(ctx.positional.first()));
    StatementCriteria criteria;
    bool ok = false;
    // A missing option fails the conversion just as letters do, so one test covers both.
    criteria.bank = ctx.args.value("bank").toLongLong(&ok);
    if (!ok || criteria.bank <= 0)
        return usage(ctx, QStringLiteral("--bank takes a bank code."));
    // A date that does not exist, such as 2023-02-30, comes back invalid and is refused below.
    criteria.from = QDate::fromString(ctx.args.value("from"), Qt::ISODate);
    criteria.to = QDate::fromString(ctx.args.value("to"), Qt::ISODate);
    if (!criteria.from.isValid() || !criteria.to.isValid())
        return usage(ctx, QStringLiteral("--from and --to take dates as YYYY-MM-DD."));
    const std::optional<StatementType> type = statementTypeOf(ctx.args.value("type"));
    if (!type)
        return usage(ctx, QStringLiteral("--type is all, deposits or withdrawals."));
    criteria.type = *type;
    const QString file = ctx.args.value("xlsx");
    if (file.isEmpty())
        return usage(ctx, QStringLiteral("name the workbook with --xlsx FILE."));

    const std::unique_ptr<Database> db = Database::open(ctx.connection());
    const BankAccounts accounts(*db);
    if (!accounts.bank(criteria.bank)) {
        ctx.err << "celvano-admin: there is no bank " << criteria.bank << ".\n";
        return 1;
    }
    const SheetTable sheet = accounts.statementSheet(criteria);
    if (sheet.rowCount == 0) {
        // No file: a script tells this apart from a written workbook by the code.
        ctx.out << ZeroRecordsText << "\n";
        return 3;
    }
    // The result is an error text; an empty one means that the workbook was written.
    const QString error = writeWorkbook(file, sheet);
    if (!error.isEmpty()) {
        ctx.err << "celvano-admin: " << error << "\n";
        return 1;
    }
    ctx.out << "Wrote " << sheet.rowCount << (sheet.rowCount == 1 ? " entry" : " entries")
            << " of bank " << criteria.bank << " to " << file << ".\n";
    return 0;
}

} // namespace celvano
