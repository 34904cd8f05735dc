/*
 * Keeps the log of cash drawer openings and works out from it whether a saved invoice still calls
 * for one. The table is the only state: once recordDrawerOpening has stored a row with an
 * invoice's number, drawerDueFor returns nothing for that invoice.
 */
#include "sales/CashDrawer.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/Routines.h"

namespace celvano {

void recordDrawerOpening(Database &db, int userId, const QString &compN, const QString &reason,
                         int invoiceNo)
{
    // This is SQL to be evaluated, so it is joined into the statement; bound as a value it would
    // be stored as plain words. Both forms give the same year-first text, so ordering by OpenedAt
    // follows the clock.
    const QString now = db.dialect().isPostgres()
                            ? QStringLiteral("to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')")
                            : QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')");
    db.run("insert into DrawerOpenings (OpenedAt, USRID, CompN, Reason, InvNo) values (" + now +
               ", ?, ?, ?, ?)",
           {userId, compN, reason, invoiceNo});
}

std::vector<DrawerOpening> drawerOpenings(Database &db, const QString &compN)
{
    std::vector<DrawerOpening> list;
    for (const Row &row : db.rows("select OpenedAt, USRID, CompN, Reason, InvNo from "
                                  "DrawerOpenings where CompN = ? order by OpenedAt",
                                  {compN}))
        list.push_back({toText(row.value(0)), int(toWhole(row.value(1))), toText(row.value(2)),
                        toText(row.value(3)), int(toWhole(row.value(4)))});
    return list;
}

std::optional<QString> drawerDueFor(Database &db, int invoiceNo)
{
    // The left join keeps an invoice whose customer row is missing, so an amount received on it
    // can still count.
    const Rows found = db.rows("select m.Rec, c.Typ from InvM m left join Customer c on c.CID = "
                               "m.CID where m.InvNo = ?",
                               {invoiceNo});
    if (found.empty())
        return std::nullopt;
    if (CountWhere(db, "DrawerOpenings", "InvNo = ?", {invoiceNo}) > 0)
        return std::nullopt;
    // Customer type 1 is the walk-in (counter) customer, who pays the whole bill.
    if (toWhole(found.front().value(1)) == 1)
        return drawerReason::WalkInSale;
    if (toNumber(found.front().value(0)) > 0)
        return drawerReason::AmountReceived;
    return std::nullopt;
}

} // namespace celvano
