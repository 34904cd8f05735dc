// The day's figures of the dashboard and the day-end report, each against bare SQL over
// a two-month demo history: the saved queries and the ledgers read another way.
#include "accounts/LedgerEntries.h"
#include "common/TestDatabase.h"
#include "foundation/Routines.h"
#include "maintenance/DemoHistory.h"
#include "reports/DaySummary.h"

#include <QTest>

#include <cmath>
#include <memory>
#include <tuple>

using namespace celvano;
using namespace celvano::test;

namespace {

// Whole amounts in the demo; sums of them are exact, but a PostgreSQL `single` column
// or a double sum may differ in the last bits.
bool same(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

#define COMPARE_AMOUNT(actual, expected)                                                           \
    QVERIFY2(same(actual, expected), qPrintable(QStringLiteral("%1: %2, expected %3")              \
                                                    .arg(QStringLiteral(#actual))                  \
                                                    .arg(actual, 0, 'f', 2)                        \
                                                    .arg(expected, 0, 'f', 2)))

QDate dayOf(Database &db, const char *sql)
{
    return toDate(db.scalar(QString::fromLatin1(sql)));
}

} // namespace

class tst_daysummary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void figuresEqualBareSql_data();
    void figuresEqualBareSql();
    void reportRowsEqualBareSql_data() { figuresEqualBareSql_data(); }
    void reportRowsEqualBareSql();

private:
    std::unique_ptr<TestDatabase> m_shop;
};

void tst_daysummary::initTestCase()
{
    m_shop = std::make_unique<TestDatabase>();
    DemoOptions options;
    options.months = 2; // January and February 2022
    options.seed = 32;
    options.handsetsPerMonth = 150;
    Database &db = m_shop->db();
    makeDemoHistory(db, options);
    // The history pays nobody back by hand: a month's end also pays a customer 300
    // back and takes 250 back from a supplier, the cash book's other two movements.
    const QDate end = toDate(db.scalar("select max(Dat) from CustAcc where Loc = 0"));
    const int customer = int(toWhole(db.scalar("select min(CID) from Customer where Typ = 0")));
    const int supplier = int(toWhole(db.scalar("select min(SID) from Supplier where Typ = 0")));
    saveCustomerEntry(db, {customer, end, "Paid back", 300, 0, 1});
    saveSupplierEntry(db, {supplier, end, "Cash back", 250, 0, 1});
}

void tst_daysummary::figuresEqualBareSql_data()
{
    // Each row names its day by what happened on it.
    QTest::addColumn<QString>("which");
    QTest::newRow("a day with a sale return") << "select min(Dat) from InvR";
    QTest::newRow("a month's end: receipts and payments by hand")
        << "select max(Dat) from CustAcc where Loc = 0";
    QTest::newRow("a day with a purchase return") << "select max(Dat) from PRetM";
    QTest::newRow("the first of a month: rent and salaries") << "select '2022-02-01'";
    QTest::newRow("a day after the history") << "select '2022-03-10'";
}

void tst_daysummary::figuresEqualBareSql()
{
    QFETCH(QString, which);
    Database &db = m_shop->db();
    const QDate day = dayOf(db, qPrintable(which));
    QVERIFY(day.isValid());
    const DayFigures f = readDayFigures(db, day);
    QCOMPARE(f.day, day);

    // Sales and returns through the saved queries of their lines.
    for (const auto &[view, master] : {std::pair{"QInvoice", "InvM"}, {"QInvoiceR", "InvR"}}) {
        const Rows r = db.rows(QString("select count(distinct InvNo), sum(case when ITM = 0 then"
                                       " Qty else 0 end), sum(Qty * Sale), sum(Profit) from %1"
                                       " where Dat = ?")
                                   .arg(view),
                               {day});
        const bool sales = QLatin1String(view) == QLatin1String("QInvoice");
        QCOMPARE(sales ? f.sales.invoices : f.returns.returns, int(toWhole(r[0].value(0))));
        COMPARE_AMOUNT(sales ? f.sales.handsets : f.returns.handsets, toNumber(r[0].value(1)));
        COMPARE_AMOUNT(sales ? f.sales.total : f.returns.total, toNumber(r[0].value(2)));
        if (sales)
            COMPARE_AMOUNT(f.sales.profit, toNumber(r[0].value(3)));
        // Every document of the day has lines: none is left out of the count.
        QCOMPARE(int(toWhole(db.scalar(QString("select count(*) from %1 where Dat = ?").arg(master),
                                       {day}))),
                 sales ? f.sales.invoices : f.returns.returns);
    }

    // Cash: every movement of the day with its sign, as the cash book lists them.
    const Rows cash = db.rows(
        "select sum(case when m > 0 then m else 0 end), sum(case when m < 0 then -m else 0 end)"
        " from (select AmtDue as m from SuppAcc where Dat = ? and Loc = 0 and AmtDue > 0"
        " union all select -AmtPaid from SuppAcc where Dat = ? and Loc <= 1 and AmtPaid > 0"
        " union all select AmtPaid from SuppAcc where Dat = ? and Loc = 2 and AmtPaid > 0"
        " union all select AmtRec from CustAcc where Dat = ? and Loc <= 1 and AmtRec > 0"
        " union all select -AmtDue from CustAcc where Dat = ? and Loc = 0 and AmtDue > 0"
        " union all select -AmtRec from CustAcc where Dat = ? and Loc = 2 and AmtRec > 0"
        " union all select -e.Amount from Expenses e inner join ExpHead h on h.EHead = e.EHead"
        " where e.Dat = ?) moves",
        {day, day, day, day, day, day, day});
    COMPARE_AMOUNT(f.cash.in, toNumber(cash[0].value(0)));
    COMPARE_AMOUNT(f.cash.out, toNumber(cash[0].value(1)));

    // What parties owed at the end of the day, from their ledgers' rows up to it rather
    // than their stored balances.
    for (const auto &[party, ledger, key, paid] :
         {std::tuple{"Customer", "CustAcc", "CID", "AmtRec"},
          std::tuple{"Supplier", "SuppAcc", "SID", "AmtPaid"}}) {
        const double owed = toNumber(
            db.scalar(QString("select sum(b) from (select p.%3, sum(a.AmtDue - a.%4) as b from %1 p"
                              " inner join %2 a on a.%3 = p.%3 where p.Typ = 0 and a.Dat <= ?"
                              " group by p.%3) t where b > 0")
                          .arg(party, ledger, key, paid),
                      {day}));
        COMPARE_AMOUNT(QLatin1String(party) == QLatin1String("Customer") ? f.customersOwe
                                                                         : f.suppliersOwed,
                       owed);
    }

    // Stock in hand at the end of the day from the movements dated up to it, not the
    // stored quantities.
    const Rows stock =
        db.rows("select sum(case when d.ITM = 0 then q.NetQty else 0 end),"
                " sum(case when d.ITM = 0 then q.NetQty * d.Cost else 0 end),"
                " sum(case when d.ITM = 1 then q.NetQty else 0 end),"
                " sum(case when d.ITM = 1 then q.NetQty * d.Cost else 0 end)"
                " from (select RNDT, sum(Qty) as NetQty from ("
                " select l.RNDT, l.Qty from Purchase l, PurchM m where m.CRD = l.CRD and m.Dat <= ?"
                " union all select l.RNDT, -l.Qty from PReturn l, PRetM m where m.Crd = l.Crd and "
                "m.Dat <= ?"
                " union all select l.RNDT, -l.Qty from Invoice l, InvM m where m.InvNo = l.InvNo "
                "and m.Dat <= ?"
                " union all select l.RNDT, l.Qty from InvoiceR l, InvR m where m.InvNo = l.InvNo"
                " and m.Dat <= ?) upto group by RNDT) q inner join Devices d on d.RNDT = q.RNDT"
                " where q.NetQty > 0",
                {day, day, day, day});
    COMPARE_AMOUNT(f.stock.handsets, toNumber(stock[0].value(0)));
    COMPARE_AMOUNT(f.stock.handsetsCost, toNumber(stock[0].value(1)));
    COMPARE_AMOUNT(f.stock.accessories, toNumber(stock[0].value(2)));
    COMPARE_AMOUNT(f.stock.accessoriesCost, toNumber(stock[0].value(3)));
    QVERIFY(f.stock.handsets > 0);

    // The month's best-selling handset models.
    const Rows top =
        db.rows("select CmpName, MdName, sum(Qty), sum(Net) from QInvoice"
                " where Dat >= ? and Dat <= ? and ITM = 0 group by CMP, MDID, CmpName, MdName"
                " order by 3 desc, 4 desc, 2",
                {QDate(day.year(), day.month(), 1), day});
    QCOMPARE(f.topModels.size(), std::min(top.size(), size_t(TopModelCount)));
    for (size_t i = 0; i < f.topModels.size(); ++i) {
        QCOMPARE(f.topModels[i].company, toText(top[i].value(0)));
        QCOMPARE(f.topModels[i].model, toText(top[i].value(1)));
        COMPARE_AMOUNT(f.topModels[i].handsets, toNumber(top[i].value(2)));
        COMPARE_AMOUNT(f.topModels[i].total, toNumber(top[i].value(3)));
    }

    // Thirty days ending with the day, each day's sales on its own.
    QCOMPARE(int(f.lastDays.size()), SalesPlotDays);
    QCOMPARE(f.lastDays.back().day, day);
    for (int i = 0; i < SalesPlotDays; ++i) {
        const QDate d = day.addDays(i + 1 - SalesPlotDays);
        QCOMPARE(f.lastDays[size_t(i)].day, d);
        COMPARE_AMOUNT(f.lastDays[size_t(i)].total,
                       toNumber(db.scalar("select sum(Net) from QInvoice where Dat = ?", {d})));
    }
}

void tst_daysummary::reportRowsEqualBareSql()
{
    QFETCH(QString, which);
    Database &db = m_shop->db();
    const QDate day = dayOf(db, qPrintable(which));
    const ReportRequest request = daySummaryReport(db, day);
    QCOMPARE(request.layout, QStringLiteral("rptDaySummary"));
    QVERIFY(request.withHeading);

    // The report's rows: the invoices, then the returns, each with its lines' total and
    // the cash its ledger row took.
    const Rows printed = db.rows(request.query, request.values);
    const Rows expected = db.rows(
        "select m.InvNo, 1, sum(l.Net), a.AmtRec from InvM m inner join Invoice l on"
        " l.InvNo = m.InvNo inner join CustAcc a on a.RefNo = m.InvNo and a.Loc = 1"
        " where m.Dat = ? group by m.InvNo, a.AmtRec"
        " union all select m.InvNo, 2, sum(l.Net), a.AmtRec from InvR m inner join InvoiceR l on"
        " l.InvNo = m.InvNo inner join CustAcc a on a.RefNo = m.InvNo and a.Loc = 2"
        " where m.Dat = ? group by m.InvNo, a.AmtRec order by 2, 1",
        {day, day});
    QCOMPARE(printed.size(), expected.size());
    for (size_t i = 0; i < printed.size(); ++i) {
        QCOMPARE(toWhole(printed[i].value(0)), toWhole(expected[i].value(0)));
        QCOMPARE(toWhole(printed[i].value("Kind")), toWhole(expected[i].value(1)));
        COMPARE_AMOUNT(toNumber(printed[i].value("Total")), toNumber(expected[i].value(2)));
        COMPARE_AMOUNT(toNumber(printed[i].value("Cash")), toNumber(expected[i].value(3)));
    }

    // The figures it prints are the panel's, and the cash book summary of the day.
    const auto value = [&](const char *name) {
        for (const auto &[control, v] : request.set)
            if (control == QLatin1String(name))
                return v.toString();
        return QStringLiteral("(not set)");
    };
    const DayFigures f = readDayFigures(db, day);
    const QLocale english(QLocale::English);
    QCOMPARE(value("txtInvoices"), english.toString(double(f.sales.invoices), 'f', 0));
    QCOMPARE(value("txtSales"), english.toString(f.sales.total, 'f', 2));
    QCOMPARE(value("txtReturnTotal"), english.toString(f.returns.total, 'f', 2));
    QCOMPARE(value("txtCashIn"), english.toString(f.cash.in, 'f', 2));
    QCOMPARE(value("txtCustomersOwe"), english.toString(f.customersOwe, 'f', 2));
    QCOMPARE(value("txtStockCost"), english.toString(f.stock.cost(), 'f', 2));
    const CashBookSummary book = CashBook(db, {day, day}, {}).summary();
    QCOMPARE(value("txtCBSale"), english.toString(*book.sale, 'f', 2));
    QCOMPARE(value("txtCBNet"), english.toString(book.net() == 0 ? 0.0 : book.net(), 'f', 2));
    const bool none = printed.empty();
    for (const auto &[control, shown] : request.shown)
        if (control == QLatin1String("lblNothing"))
            QCOMPARE(shown, none);
}

QTEST_GUILESS_MAIN(tst_daysummary)
#include "tst_daysummary.moc"
