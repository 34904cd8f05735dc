/*
 * Turns one day's trading into figures and into a printable report. readDayFigures runs the helper
 * queries in turn and gathers their results in a DayFigures; daySummaryReport starts from that
 * structure and adds the cash book summary, the query that lists the documents and the texts of
 * the layout's named controls. The helpers share only the database handle. Where a helper serves
 * several tables, their names are spliced into the SQL from constants in the code, while dates are
 * bound as values.
 */
#include "reports/DaySummary.h"

#include "foundation/Database.h"
#include "foundation/Display.h"

#include <QLocale>

#include <map>

namespace celvano {

namespace {

// The invoices or the sale returns of a day: the documents, their handsets, the lines'
// amounts and profit. Master and line tables are named by the caller.
struct DocumentTables
{
    const char *master, *lines;
};
const DocumentTables Invoices{"InvM", "Invoice"};
const DocumentTables SaleReturns{"InvR", "InvoiceR"};

struct DocumentSums
{
    int documents = 0;
    double handsets = 0, total = 0, profit = 0;
};

// The count is a subquery of its own because the join repeats a document for each of its lines: an
// invoice with three lines would count as 3, and one without lines not at all.
DocumentSums documentsOfDay(Database &db, const DocumentTables &tables, const QDate &day)
{
    // The left join keeps lines whose item is no longer in Devices: their Net and Profit still add
    // up, but ITM is null, so the case gives 0 handsets for them.
    const Rows rows =
        db.rows(QString("select (select count(*) from %1 where Dat = ?),"
                        " sum(case when d.ITM = 0 then l.Qty else 0 end), sum(l.Net), sum(l.Profit)"
                        " from %1 m inner join %2 l on l.InvNo = m.InvNo"
                        " left join Devices d on d.RNDT = l.RNDT where m.Dat = ?")
                    .arg(QString::fromLatin1(tables.master), QString::fromLatin1(tables.lines)),
                {day, day});
    // Aggregates without a group by give one row even for a day without documents, so front() has
    // a row to read.
    const Row &r = rows.front();
    return {int(toWhole(r.value(0))), toNumber(r.value(1)), toNumber(r.value(2)),
            toNumber(r.value(3))};
}

// What was in hand at the end of `day`, at the items' cost: what is in hand now less the
// moves dated after the day. Only today's holdings and the later documents are read (the
// index on Qty and the masters' date indexes), so a recent day costs little whatever the
// length of the history; an item whose holding was not above 0 counts nothing.
StockInHand stockInHand(Database &db, const QDate &day)
{
    StockInHand stock;
    // Later moves are undone: purchases and sale returns are subtracted, sales and purchase
    // returns added back. With 3 in hand now, 2 bought and 4 sold since, the item had 3 - 2 + 4 =
    // 5. A plain union would merge equal rows of one item, hence union all. Holdings below 0 are
    // read too, as -1 now with 2 sold since means 1 then. Cost is the item's present one.
    const Rows rows = db.rows(
        "select d.ITM, sum(s.Qty), sum(s.Qty * d.Cost) from ("
        " select RNDT, sum(Qty) as Qty from ("
        "  select RNDT, Qty from Devices where Qty > 0"
        "  union all select RNDT, Qty from Devices where Qty < 0"
        "  union all select l.RNDT, -l.Qty from PurchM m inner join Purchase l on l.CRD = m.CRD"
        "   where m.Dat > ?"
        "  union all select l.RNDT, l.Qty from PRetM m inner join PReturn l on l.Crd = m.Crd"
        "   where m.Dat > ?"
        "  union all select l.RNDT, l.Qty from InvM m inner join Invoice l on l.InvNo = m.InvNo"
        "   where m.Dat > ?"
        "  union all select l.RNDT, -l.Qty from InvR m inner join InvoiceR l on l.InvNo = m.InvNo"
        "   where m.Dat > ?"
        " ) moves group by RNDT having sum(Qty) > 0"
        ") s inner join Devices d on d.RNDT = s.RNDT group by d.ITM",
        {day, day, day, day});
    // One row comes per ITM value, and += lets several types other than 0 add up under
    // accessories.
    for (const Row &r : rows) {
        const bool handset = toWhole(r.value(0)) == 0;
        (handset ? stock.handsets : stock.accessories) += toNumber(r.value(1));
        (handset ? stock.handsetsCost : stock.accessoriesCost) += toNumber(r.value(2));
    }
    return stock;
}

// What the customers owed and what was owed to the suppliers at the end of `day`: each
// party's balance on its last ledger row dated up to the day (one index seek a party on
// the ledger's party-date index), owed amounts only.
double owedAt(Database &db, const char *party, const char *ledger, const char *key,
              const QDate &day)
{
    // Within a date the highest SNO wins. A party with no row by then yields null, which b > 0
    // drops. Advances are dropped and not netted: balances of 500, -200 and 300 give 800, not 600.
    return toNumber(db.scalar(
        QString("select sum(b) from (select (select a.Balance from %2 a where a.%3 = p.%3"
                " and a.Dat <= ? order by a.Dat desc, a.SNO desc limit 1) as b from %1 p) t"
                " where b > 0")
            .arg(QString::fromLatin1(party), QString::fromLatin1(ledger), QString::fromLatin1(key)),
        {day}));
}

// Both dates are included, and sale returns are not taken off. Grouping by the company and model
// codes keeps two models of the same name apart; the left joins keep a model whose name or company
// row is gone.
std::vector<ModelSold> topModels(Database &db, const QDate &from, const QDate &to)
{
    std::vector<ModelSold> models;
    const Rows rows = db.rows(
        QString("select c.CName, dm.MdName, sum(i.Qty) as Sold, sum(i.Net) as Amount"
                " from InvM m inner join Invoice i on i.InvNo = m.InvNo"
                " inner join Devices d on d.RNDT = i.RNDT"
                " left join Company c on c.CMP = d.CMP left join DevModels dm on dm.MdID = d.MDID"
                " where m.Dat >= ? and m.Dat <= ? and d.ITM = 0"
                " group by d.CMP, d.MDID, c.CName, dm.MdName"
                " order by sum(i.Qty) desc, sum(i.Net) desc, dm.MdName limit %1")
            .arg(TopModelCount),
        {from, to});
    for (const Row &r : rows)
        models.push_back(
            {toText(r.value(0)), toText(r.value(1)), toNumber(r.value(2)), toNumber(r.value(3))});
    return models;
}

std::vector<DaySalesTotal> salesByDay(Database &db, const QDate &last)
{
    // Both ends count, hence the 1: for 30 June and 30 days, first is 29 days earlier, 1 June.
    const QDate first = last.addDays(1 - SalesPlotDays);
    std::map<QDate, double> totals;
    for (const Row &r : db.rows("select m.Dat, sum(i.Net) from InvM m"
                                " inner join Invoice i on i.InvNo = m.InvNo"
                                " where m.Dat >= ? and m.Dat <= ? group by m.Dat",
                                {first, last}))
        totals[toDate(r.value(0))] = toNumber(r.value(1));
    std::vector<DaySalesTotal> days;
    // The query gives no row for a day without invoice lines, so the calendar is walked here and
    // such a day gets 0. The result has one entry per day, without gaps.
    for (QDate d = first; d <= last; d = d.addDays(1))
        days.push_back({d, totals.count(d) ? totals[d] : 0.0});
    return days;
}

QString amount(double value)
{
    return amountText(value, 2);
}

QString count(double value)
{
    return amountText(value, 0);
}

// The dash keeps a figure that is absent apart from one that is present and 0.
QString optionalAmount(const std::optional<double> &value)
{
    return value ? amount(*value) : QStringLiteral("-");
}

} // namespace

DayFigures readDayFigures(Database &db, const QDate &day)
{
    DayFigures f;
    f.day = day;
    const DocumentSums sales = documentsOfDay(db, Invoices, day);
    f.sales = {sales.documents, sales.handsets, sales.total, sales.profit};
    const DocumentSums returns = documentsOfDay(db, SaleReturns, day);
    f.returns = {returns.documents, returns.handsets, returns.total};
    f.cash = CashBook(db, {day, day}, {}).flow();
    f.customersOwe = owedAt(db, "Customer", "CustAcc", "CID", day);
    f.suppliersOwed = owedAt(db, "Supplier", "SuppAcc", "SID", day);
    f.stock = stockInHand(db, day);
    // For 17 March this covers 1 to 17 March; on the 1st it is a single day.
    f.topModels = topModels(db, QDate(day.year(), day.month(), 1), day);
    f.lastDays = salesByDay(db, day);
    return f;
}

ReportRequest daySummaryReport(Database &db, const QDate &day)
{
    const DayFigures f = readDayFigures(db, day);
    const CashBookSummary cash = CashBook(db, {day, day}, {}).summary();
    const QLocale english(QLocale::English);

    ReportRequest request;
    request.layout = QStringLiteral("rptDaySummary");
    // The day's invoices, then its sale returns, each with the amount received on it
    // or refunded (its ledger row), in number order.
    const auto part = [](const DocumentTables &t, int kind, const char *heading, int loc) {
        // Each arg call fills the lowest markers left, so their order matters: the tables take %1
        // and %2, then loc %3, kind %4 and heading %5. Invoices and returns are numbered in
        // separate tables, so RefNo alone could match both; Loc and the party narrow it down.
        // Without a ledger row coalesce gives 0.
        return QString("select m.InvNo, m.STime as Tim,"
                       " m.CName, (select sum(l.Qty) from %2 l where l.InvNo = m.InvNo) as Items,"
                       " (select sum(l.Net) from %2 l where l.InvNo = m.InvNo) as Total,"
                       " coalesce((select sum(a.AmtRec) from CustAcc a where a.RefNo = m.InvNo"
                       " and a.Loc = %3 and a.CID = m.CID), 0) as Cash,"
                       " %4 as Kind, '%5' as Heading from %1 m where m.Dat = ?")
            .arg(QString::fromLatin1(t.master), QString::fromLatin1(t.lines))
            .arg(loc)
            .arg(kind)
            .arg(QString::fromLatin1(heading));
    };
    // The union is sorted by column position: 7 is Kind, which puts invoices before returns, and 1
    // is InvNo. A column added before Kind would shift the 7.
    request.query = part(Invoices, 1, "Invoices", 1) + QStringLiteral(" union all ") +
                    part(SaleReturns, 2, "Sale Returns", 2) + QStringLiteral(" order by 7, 1");
    request.values = {day, day};
    request.withHeading = true;
    request.set = {
        {QStringLiteral("lblDay"), english.toString(day, QStringLiteral("dddd, ")) + dateText(day)},
        {QStringLiteral("txtInvoices"), count(f.sales.invoices)},
        {QStringLiteral("txtHandsets"), count(f.sales.handsets)},
        {QStringLiteral("txtSales"), amount(f.sales.total)},
        {QStringLiteral("txtProfit"), amount(f.sales.profit)},
        {QStringLiteral("txtReturns"), count(f.returns.returns)},
        {QStringLiteral("txtReturnHandsets"), count(f.returns.handsets)},
        {QStringLiteral("txtReturnTotal"), amount(f.returns.total)},
        {QStringLiteral("txtCashIn"), amount(f.cash.in)},
        {QStringLiteral("txtCashOut"), amount(f.cash.out)},
        {QStringLiteral("txtCashNet"), amount(f.cash.net())},
        {QStringLiteral("txtCBPurchase"), optionalAmount(cash.purchase)},
        {QStringLiteral("txtCBSale"), optionalAmount(cash.sale)},
        {QStringLiteral("txtCBPurchaseReturn"), optionalAmount(cash.purchaseReturn)},
        {QStringLiteral("txtCBSaleReturn"), optionalAmount(cash.saleReturn)},
        {QStringLiteral("txtCBExpenses"), optionalAmount(cash.expenses)},
        {QStringLiteral("txtCBNet"), amount(cash.net())},
        {QStringLiteral("txtCustomersOwe"), amount(f.customersOwe)},
        {QStringLiteral("txtSuppliersOwed"), amount(f.suppliersOwed)},
        {QStringLiteral("txtStockHandsets"), count(f.stock.handsets)},
        {QStringLiteral("txtStockHandsetsCost"), amount(f.stock.handsetsCost)},
        {QStringLiteral("txtStockAccessories"), count(f.stock.accessories)},
        {QStringLiteral("txtStockAccessoriesCost"), amount(f.stock.accessoriesCost)},
        {QStringLiteral("txtStockCost"), amount(f.stock.cost())},
    };
    // Runs over the layout's places and not the models found: with two models, places 3 to 5 are
    // set to empty text. The shown test also keeps the index inside the vector.
    for (int i = 0; i < TopModelCount; ++i) {
        const bool shown = i < int(f.topModels.size());
        const ModelSold m = shown ? f.topModels[size_t(i)] : ModelSold{};
        const QString n = QString::number(i + 1);
        request.set.emplace_back(QStringLiteral("txtModel") + n,
                                 shown ? QStringLiteral("%1. %2").arg(n, m.title()) : QString());
        request.set.emplace_back(QStringLiteral("txtModelSold") + n,
                                 shown ? count(m.handsets) : QString());
        request.set.emplace_back(QStringLiteral("txtModelTotal") + n,
                                 shown ? amount(m.total) : QString());
    }
    // Only documents decide this: a day with cash moves but no invoice or return still shows
    // lblNothing.
    const bool none = f.sales.invoices == 0 && f.returns.returns == 0;
    request.shown = {{QStringLiteral("lblNothing"), none},
                     {QStringLiteral("lblNoModels"), f.topModels.empty()}};
    return request;
}

} // namespace celvano
