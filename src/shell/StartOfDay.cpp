/*
 * Looks up which printer is marked current for a counter and builds the main window's captions.
 */
#include "shell/StartOfDay.h"

#include "foundation/Database.h"

namespace celvano {

CurrentPrinter readCurrentPrinter(Database &db, const QString &compN)
{
    const Rows rows = db.rows(
        "select SNO, PrinterName from DefaultPrinter where Def = ? and CompN = ? order by SNO",
        {db.dialect().yesNo(true), compN});
    CurrentPrinter printer;
    // Should several rows be marked, the lowest SNO wins; with none, the defaults of number 0 and
    // name "0" are returned.
    if (!rows.empty()) {
        printer.no = int(toWhole(rows.front().value(0)));
        printer.name = toText(rows.front().value(1));
    }
    return printer;
}

QString signedOutCaption()
{
    return QStringLiteral("Celvano software");
}

QString signedInCaption(const QString &printerName)
{
    return QStringLiteral("Celvano System    (Printer : ") + printerName + QStringLiteral(" )");
}

} // namespace celvano
