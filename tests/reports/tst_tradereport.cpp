// The purchase and sale line reports: which lines each kind and criterion lists, in
// which order and with which signs, their totals, the number range proposed, and a
// month of the demo history checked against sums made here with plain statements.
#include "TradeFixture.h"

#include "maintenance/DemoHistory.h"
#include "reports/TradeReport.h"

using namespace celvano;
using namespace celvano::test;

namespace {

// "kind=both date=12..20 company=4 party=9 no=1..1" as criteria; the texts are left out.
TradeCriteria parse(const QString &spec)
{
    // Keys missing from the text keep the defaults of TradeCriteria. Rows without a date rely on
    // those defaults not shutting out the March lines.
    TradeCriteria c;
    for (const QString &part : spec.split(' ', Qt::SkipEmptyParts)) {
        const QString key = part.section('=', 0, 0), value = part.section('=', 1);
        // "12..20" gives 12 and 20. A value without dots, such as "4", gives 4 and 0, because the
        // second section is empty. That is enough for company and party, but a single day or
        // number must be written as a range, as in "no=2..2".
        const qint64 first = value.section("..", 0, 0).toLongLong();
        const qint64 last = value.section("..", 1).toLongLong();
        // "both" has no branch of its own: it is what remains after the four named kinds, so any
        // other word also means sales with returns.
        if (key == "kind")
            c.kind = value == "purchase"  ? TradeKind::Purchase
                     : value == "preturn" ? TradeKind::PurchaseReturn
                     : value == "sale"    ? TradeKind::Sale
                     : value == "sreturn" ? TradeKind::SaleReturn
                                          : TradeKind::SaleAndReturn;
        else if (key == "date") {
            c.from = march(int(first));
            c.to = march(int(last));
        } else if (key == "company")
            c.company = first;
        else if (key == "party")
            c.party = first;
        else if (key == "no") {
            c.fromNumber = first;
            c.toNumber = last;
        }
    }
    return c;
}

QString number(const QVariant &value)
{
    // Format 'f' with no decimals keeps large amounts out of exponent form and rounds fractions
    // away, so the expected lines hold whole numbers.
    return QString::number(toNumber(value), 'f', 0);
}

} // namespace

// These tests run the queries of TradeReport and compare rows and sums without drawing anything.
// Expected values are spelled out as text, apart from the demo month, where they are computed from
// the tables.
class tst_tradereport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void numberRange_data();
    void numberRange();
    void listCodes_data();
    void listCodes();
    void demoMonthAgainstPlainSums();
};

void tst_tradereport::lines_data()
{
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QStringList>("expected"); // date number company name price qty net [profit]
    QTest::addColumn<QString>("totals");       // quantity net profit

    // The fields follow the order given at the column above, so this is 10 pieces at 20, net 200.
    // Sharing the strings between rows shows which lines a criterion keeps and which it drops.
    const QString charger = "01-Mar-2026 1 Nokia Charger 20 10 200";
    const QString handsetA = "01-Mar-2026 1 Nokia Mobile Device 23000 1 23000";
    const QString handsetB = "01-Mar-2026 1 Nokia Mobile Device 300 1 300";
    const QString handsetC = "05-Mar-2026 2 Samsung Mobile Device 15000 1 15000";
    // Nothing ticked: every line, by date, number and item name.
    QTest::newRow("purchases") << "kind=purchase"
                               << QStringList{charger, handsetA, handsetB, handsetC}
                               << "13 38500 0";
    // 280 is what the supplier gave back, and it matches none of the purchase prices above.
    QTest::newRow("purchase returns at their return price")
        << "kind=preturn" << QStringList{"10-Mar-2026 1 Nokia Mobile Device 280 1 280"}
        << "1 280 0";
    QTest::newRow("one company") << "kind=purchase company=4" << QStringList{handsetC}
                                 << "1 15000 0";
    // 10 + 1 + 1 = 12 pieces and 200 + 23000 + 300 = 23500; the Samsung handset came from another
    // supplier.
    QTest::newRow("one supplier") << "kind=purchase party=5"
                                  << QStringList{charger, handsetA, handsetB} << "12 23500 0";
    QTest::newRow("card range") << "kind=purchase no=2..2" << QStringList{handsetC} << "1 15000 0";
    // From and to are the same day, so leaving out either end would list nothing.
    QTest::newRow("both days included")
        << "kind=purchase date=1..1" << QStringList{charger, handsetA, handsetB} << "12 23500 0";
    // With no lines the totals are still zeros, not missing values.
    QTest::newRow("nothing in the period") << "kind=purchase date=2..4" << QStringList{} << "0 0 0";

    // Sale lines end with the profit: 3 chargers sold at 30 and bought at 20 give 3 x 10 = 30.
    const QString chargers = "12-Mar-2026 1 Nokia Charger 30 3 90 30";
    const QString soldA = "12-Mar-2026 1 Nokia Mobile Device 25000 1 25000 2000";
    const QString soldC = "15-Mar-2026 2 Samsung Mobile Device 16500 1 16500 1500";
    QTest::newRow("sales") << "kind=sale" << QStringList{chargers, soldA, soldC} << "5 41590 3530";
    QTest::newRow("returns alone are positive")
        << "kind=sreturn" << QStringList{"20-Mar-2026 1 Nokia Mobile Device 25000 1 25000 2000"}
        << "1 25000 2000";
    // A return counts against the sales, its profit too.
    const QString backA = "20-Mar-2026 1 Nokia Mobile Device -25000 -1 -25000 -2000";
    // The return is taken off each total: 5 - 1 = 4 pieces, 41590 - 25000 = 16590 net, 3530 - 2000
    // = 1530 profit.
    QTest::newRow("sale and return nets")
        << "kind=both" << QStringList{chargers, soldA, soldC, backA} << "4 16590 1530";
    // The handset sold and brought back cancels out, leaving the chargers: 3 pieces, 90 net, 30
    // profit. All three lines are still listed.
    QTest::newRow("one customer") << "kind=both party=4" << QStringList{chargers, soldA, backA}
                                  << "3 90 30";
    // Invoices and returns are numbered separately, and the range applies to both: invoice 1 and
    // return 1 stay, invoice 2 goes.
    QTest::newRow("invoice range over both")
        << "kind=both no=1..1" << QStringList{chargers, soldA, backA} << "3 90 30";
    // The sale itself lies a day before the period, so the return stands alone and the totals go
    // below zero.
    QTest::newRow("company and period")
        << "kind=both company=3 date=13..31" << QStringList{backA} << "-1 -25000 -2000";
}

void tst_tradereport::lines()
{
    QFETCH(QString, criteria);
    QFETCH(QStringList, expected);
    QFETCH(QString, totals);
    TestDatabase t;
    Database &db = t.db();
    tradeOneMonth(db);
    const TradeCriteria c = parse(criteria);
    const TradeReport report(db, sideOf(c.kind));
    const bool sale = sideOf(c.kind) == TradeSide::Sale;

    const BoundQuery list = report.list(c);
    QStringList got;
    // Cells are read by position, so a change to the column order of the query must be followed
    // here. Column 3 is not compared, and column 8, the profit, is read for sales alone.
    for (const Row &r : db.rows(list.sql, list.values)) {
        QString line =
            QString("%1 %2 %3 %4 %5 %6 %7")
                .arg(toText(r.value(0)), number(r.value(1)), toText(r.value(2)), toText(r.value(4)),
                     number(r.value(5)), number(r.value(6)), number(r.value(7)));
        if (sale)
            line += ' ' + number(r.value(8));
        got << line;
    }
    // The lists are compared in order, so this checks the sorting as well as the choice of lines.
    QCOMPARE(got, expected);
    const TradeTotals sums = report.totals(c);
    // arg() writes a double with six significant digits at most, so totals of a million or more
    // would turn into exponent form and no longer match.
    QCOMPARE(QString("%1 %2 %3").arg(sums.quantity).arg(sums.net).arg(sums.profit), totals);

    // The report reads the same lines, with the document type on the sale side.
    const ReportRequest request = report.report(c, true);
    const Rows printed = db.rows(request.query, request.values);
    QCOMPARE(int(printed.size()), int(expected.size()));
    // Returns listed alone have positive quantities, so there the kind decides that each line is
    // "R". In the mixed list a negative quantity marks the return, such as -1 on 20 March, and the
    // rest are "S".
    if (sale)
        for (const Row &r : printed)
            QCOMPARE(toText(r.value(9)), c.kind == TradeKind::SaleReturn || toNumber(r.value(6)) < 0
                                             ? QString("R")
                                             : QString("S"));
}

void tst_tradereport::numberRange_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("documents");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("range");
    // The range ends at the highest number and starts 100 below it, but never under 1: 350 gives
    // 250, 102 gives 2, 101 gives 1, and 40 stays at 1. With no documents it is "1 0", an empty
    // range.
    QTest::newRow("350 purchases") << "PurchM" << 350 << int(TradeKind::Purchase) << "250 350";
    QTest::newRow("40 purchases") << "PurchM" << 40 << int(TradeKind::Purchase) << "1 40";
    QTest::newRow("101 purchase returns")
        << "PRetM" << 101 << int(TradeKind::PurchaseReturn) << "1 101";
    QTest::newRow("none") << "PurchM" << 0 << int(TradeKind::Purchase) << "1 0";
    QTest::newRow("102 invoices") << "InvM" << 102 << int(TradeKind::Sale) << "2 102";
    // Sales with returns propose the returns' numbers.
    QTest::newRow("returns with sales") << "InvR" << 7 << int(TradeKind::SaleAndReturn) << "1 7";
    // Invoices are stored but returns are asked for, so the seven invoice numbers must not count.
    QTest::newRow("invoices, returns chosen") << "InvM" << 7 << int(TradeKind::SaleReturn) << "1 0";
}

void tst_tradereport::numberRange()
{
    QFETCH(QString, table);
    QFETCH(int, documents);
    QFETCH(int, kind);
    QFETCH(QString, range);
    TestDatabase t;
    Database &db = t.db();
    {
        // One transaction covers all the inserts, and the block closes it and the statement before
        // the range is read.
        Transaction tx(db);
        const QString column = table == "PurchM" ? "CRD" : table == "PRetM" ? "Crd" : "InvNo";
        // Placeholders stand for values only, so the table and column names, which come from the
        // data rows, are joined into the text.
        Statement add(db, "insert into " + table + " (" + column + ") values (?)");
        for (int n = 1; n <= documents; ++n)
            add.run({n});
        tx.commit();
    }
    const TradeKind k = TradeKind(kind);
    const NumberRange got = TradeReport(db, sideOf(k)).numberRange(k);
    QCOMPARE(QString("%1 %2").arg(got.from).arg(got.to), range);
}

void tst_tradereport::listCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("code"); // -1: none
    QTest::newRow("short") << "3     Nokia" << qint64(3);
    // Past four digits the code is still whole.
    QTest::newRow("five digits") << "12345     Bilal" << qint64(12345);
    QTest::newRow("no number") << "Nokia" << qint64(-1);
}

void tst_tradereport::listCodes()
{
    QFETCH(QString, text);
    QFETCH(qint64, code);
    // value_or turns a missing code into the -1 of the data rows, so -1 cannot be used there as a
    // real code.
    QCOMPARE(TradeReport::codeOfListText(text).value_or(-1), code);
}

void tst_tradereport::demoMonthAgainstPlainSums()
{
    TestDatabase t;
    Database &db = t.db();
    DemoOptions options;
    options.months = 2;
    options.handsetsPerMonth = 120;
    makeDemoHistory(db, options);
    const QDate from(2022, 2, 1), to(2022, 2, 28);

    // Plain sums over the line tables and their headers alone.
    const auto sums = [&](const char *lines, const char *master) {
        // The header is joined for its date and nothing else. Leaving out items and companies
        // makes these sums independent of the joins they are used to check.
        const Rows rows = db.rows(QString("select count(*), sum(l.Qty), sum(l.Net), sum(l.Profit)"
                                          " from %1 l inner join %2 m on m.InvNo = l.InvNo"
                                          " where m.Dat >= ? and m.Dat <= ?")
                                      .arg(lines, master),
                                  {from, to});
        return std::array<double, 4>{
            toNumber(rows.front().value(0)), toNumber(rows.front().value(1)),
            toNumber(rows.front().value(2)), toNumber(rows.front().value(3))};
    };
    const auto sold = sums("Invoice", "InvM");
    const auto back = sums("InvoiceR", "InvR");
    // Without lines on both sides the comparisons below could pass by comparing zeros.
    QVERIFY(sold[0] > 0 && back[0] > 0);

    // The sign is the weight of the returns in the expected sums: -1 takes them off, 0 leaves them
    // out for sales alone.
    for (const auto &[kind, sign] :
         {std::pair{TradeKind::SaleAndReturn, -1}, std::pair{TradeKind::Sale, 0}}) {
        TradeCriteria c;
        c.kind = kind;
        c.from = from;
        c.to = to;
        const TradeReport report(db, TradeSide::Sale);
        const TradeTotals totals = report.totals(c);
        QCOMPARE(totals.quantity, sold[1] + sign * back[1]);
        // Amounts are compared in whole hundredths, since adding the same fractions in a different
        // order can change the last digits of a double.
        QCOMPARE(qRound64(totals.net * 100), qRound64((sold[2] + sign * back[2]) * 100));
        QCOMPARE(qRound64(totals.profit * 100), qRound64((sold[3] + sign * back[3]) * 100));
        // Every line is listed, none lost to the joins with items and companies.
        const BoundQuery list = report.list(c);
        // Returns lower the sums but add to the number of lines, so their count is added whenever
        // the sign is not 0.
        QCOMPARE(double(db.rows(list.sql, list.values).size()), sold[0] + (sign ? back[0] : 0));
    }
}

// No report is drawn here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_tradereport)
#include "tst_tradereport.moc"
