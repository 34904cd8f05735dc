// The cash book: which ledger rows and expenses it gathers, with which sign and kind,
// its totals by source and period, and a month of the demo history checked against
// sums made here with plain statements.
#include "CashFixture.h"

#include "accounts/CashBook.h"
#include "foundation/Routines.h"
#include "maintenance/DemoHistory.h"

using namespace celvano;
using namespace celvano::test;

namespace {

// The rows of a list as "Typ amount name" lines.
QStringList listed(Database &db, const BoundQuery &query, int typ, int amount, int name)
{
    QStringList lines;
    // A query without SQL stands for a list with nothing to show, as when its source is not
    // ticked. It is not run and counts as no rows.
    if (query.sql.isEmpty())
        return lines;
    // The three column numbers are positions in the query's result, so they must follow its select
    // order. A negative typ is for the expense list, which is read without a kind column: its
    // lines get a fixed "E".
    for (const Row &r : db.rows(query.sql, query.values))
        lines << QString("%1 %2 %3")
                     .arg(typ >= 0 ? toText(r.value(typ)) : QString("E"))
                     .arg(toNumber(r.value(amount)))
                     .arg(toText(r.value(name)));
    return lines;
}

// Turns the short words of the data rows into ticked sources, for example "sr exp" into sale
// recovery and expenses only.
CashBookSources only(const QString &which)
{
    // Default-made sources mean that everything is ticked; the tests that pass {} to the cash book
    // rest on the same default.
    if (which == "all")
        return {};
    // Empty parts are skipped so that "" gives no words at all and every source ends up unticked.
    const QStringList ticked = which.split(' ', Qt::SkipEmptyParts);
    // The values fill the members by position: the order here has to stay that of CashBookSources.
    return {ticked.contains("pp"), ticked.contains("sr"), ticked.contains("pret"),
            ticked.contains("sret"), ticked.contains("exp")};
}

} // namespace

// Each test posts its own documents into a fresh database, so none depends on another having run.
// The first three use the small fixture, whose amounts can be added by hand; the last repeats the
// check on a month of generated history.
class tst_cashbook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void movementsByKind();
    void totalsBySourceAndPeriod_data();
    void totalsBySourceAndPeriod();
    void reports();
    void demoMonthAgainstPlainSums();
};

void tst_cashbook::movementsByKind()
{
    TestDatabase t;
    Database &db = t.db();
    postOneOfEach(db);
    // From and to are the same day, and the day's rows are still found: both ends belong to the
    // period.
    const CashBook book(db, {cashDay, cashDay}, {});
    // Purchase side: kind, signed amount, and the name (the purchase's own on P2).
    QCOMPARE(listed(db, book.purchaseList(), 0, 7, 4),
             QStringList({"P -700 Ahmad Traders", "P -250 Ahmad Traders", "Adj 300 Ahmad Traders",
                          "PR 1500 Ahmad Traders"}));
    // Sale side: the invoice's row once, with the name typed on the invoice; the unpaid
    // 6,000 is no cash.
    QCOMPARE(listed(db, book.saleList(), 0, 7, 4),
             QStringList(
                 {"S 500 Sana", "S 4000 Sana Mobiles (typed)", "Adj -200 Sana", "SR -900 Sana"}));
    QCOMPARE(listed(db, book.expenseList(), -1, 4, 2), QStringList({"E -250 Rent"}));
    // The row at index 1 is the -250 payment, P2. Its date column comes out of the query already
    // written as text.
    const Row p2 = db.rows(book.purchaseList().sql, book.purchaseList().values).at(1);
    QCOMPARE(toText(p2.value(2)), QString("01-Apr-2026"));

    // The totals are the signed sums of the lists above: -700 - 250 + 300 + 1500 = 850 for
    // purchases, 500 + 4000 - 200 - 900 = 3400 for sales, and 850 + 3400 - 250 = 4000 net.
    const CashBookTotals totals = book.totals();
    QCOMPARE(totals.purchase, qint64(850));
    QCOMPARE(totals.sale, qint64(3400));
    QCOMPARE(totals.expenses, qint64(-250));
    QCOMPARE(totals.net(), qint64(4000));
}

void tst_cashbook::totalsBySourceAndPeriod_data()
{
    QTest::addColumn<QString>("sources");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QList<int>>("totals");    // purchase, sale, expenses, net
    QTest::addColumn<QList<int>>("listSizes"); // purchase, sale, expenses
    QTest::newRow("all") << "all" << cashDay << cashDay << QList<int>{850, 3400, -250, 4000}
                         << QList<int>{4, 4, 1};
    // Adjustments go with the payments and not with the returns: -700 - 250 + 300 = -650 in three
    // rows.
    QTest::newRow("purchase payments")
        << "pp" << cashDay << cashDay << QList<int>{-650, 0, 0, -650} << QList<int>{3, 0, 0};
    // Likewise on the sale side, 500 + 4000 - 200 = 4300; the return of 900 has a source of its
    // own.
    QTest::newRow("sale recovery")
        << "sr" << cashDay << cashDay << QList<int>{0, 4300, 0, 4300} << QList<int>{0, 3, 0};
    QTest::newRow("purchase return")
        << "pret" << cashDay << cashDay << QList<int>{1500, 0, 0, 1500} << QList<int>{1, 0, 0};
    QTest::newRow("sale return") << "sret" << cashDay << cashDay << QList<int>{0, -900, 0, -900}
                                 << QList<int>{0, 1, 0};
    QTest::newRow("expenses") << "exp" << cashDay << cashDay << QList<int>{0, 0, -250, -250}
                              << QList<int>{0, 0, 1};
    QTest::newRow("nothing ticked")
        << "" << cashDay << cashDay << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 0};
    // A period that ends before it starts is no error: it gives zero totals and empty lists.
    QTest::newRow("from after to")
        << "all" << cashDay.addDays(1) << cashDay << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 0};
    QTest::newRow("the day before") << "all" << cashDay.addDays(-1) << cashDay.addDays(-1)
                                    << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 0};
    // The purchase of the month before paid nothing: the wider period adds no row.
    QTest::newRow("two months") << "all" << QDate(2026, 3, 1) << QDate(2026, 4, 30)
                                << QList<int>{850, 3400, -250, 4000} << QList<int>{4, 4, 1};
}

void tst_cashbook::totalsBySourceAndPeriod()
{
    QFETCH(QString, sources);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<int>, totals);
    QFETCH(QList<int>, listSizes);
    TestDatabase t;
    Database &db = t.db();
    postOneOfEach(db);
    const CashBook book(db, {from, to}, only(sources));
    const CashBookTotals got = book.totals();
    // The totals are 64-bit; they are narrowed to int only to compare them with the data row in
    // one go, which the fixture's small amounts allow.
    QCOMPARE(QList<int>({int(got.purchase), int(got.sale), int(got.expenses), int(got.net())}),
             totals);
    QCOMPARE(QList<int>({int(listed(db, book.purchaseList(), 0, 7, 4).size()),
                         int(listed(db, book.saleList(), 0, 7, 4).size()),
                         int(listed(db, book.expenseList(), -1, 4, 2).size())}),
             listSizes);
    // Each list's amounts add up to its total (the expense list to the expense total).
    double sale = 0;
    // The amount is the second word of a line. The kind before it has no blank, and blanks in the
    // name after it do no harm.
    for (const QString &line : listed(db, book.saleList(), 0, 7, 4))
        sale += line.section(' ', 1, 1).toDouble();
    QCOMPARE(sale, double(got.sale));
    // The detailed report is missing only when no source is ticked. A period without rows still
    // gives a report, as the rows "from after to" and "the day before" show.
    QCOMPARE(book.detailReport().has_value(), !sources.isEmpty());
}

void tst_cashbook::reports()
{
    TestDatabase t;
    Database &db = t.db();
    postOneOfEach(db);
    // Flattens the texts a report sets on its labels into "Name=text" lines, in the order they are
    // set.
    const auto values = [](const ReportRequest &r) {
        QStringList out;
        for (const auto &[name, value] : r.set)
            out << name + "=" + value.toString();
        return out;
    };
    // The period is the whole of April, yet the totals are those of the single day, as the fixture
    // has no other cash in the month.
    const CashBook all(db, {cashDay, cashDay.addDays(29)}, {});
    // Label14 is the net of the five lines above it: -650 + 4,300 + 1,500 - 900 - 250 = 4,000.
    QCOMPARE(values(all.summaryReport()),
             QStringList({"Label1=From Date : 01-Apr-2026  To : 30-Apr-2026", "Label8=-650.00",
                          "Label9=4,300.00", "Label10=1,500.00", "Label11=-900.00",
                          "Label12=-250.00", "Label14=4,000.00"}));
    // The summary's figures are set on labels, so its query has to give exactly one row, whatever
    // the period holds.
    QCOMPARE(db.rows(all.summaryReport().query).size(), size_t(1));

    // The detailed report's rows, in the order of the sources, with their kinds.
    const ReportRequest detail = *all.detailReport();
    QStringList kinds;
    double sum = 0;
    for (const Row &r : db.rows(detail.query, detail.values)) {
        kinds << toText(r.value(5)) + " " + QString::number(toNumber(r.value(6)));
        sum += toNumber(r.value(6));
        QCOMPARE(toDate(r.value(1)), cashDay);
    }
    // This report spells the kinds out where the lists use short ones: "Purchase" for P,
    // "P.Return" for PR.
    QCOMPARE(kinds,
             QStringList({"Purchase -700", "Purchase -250", "Adj 300", "Sale 500", "Sale 4000",
                          "Adj -200", "P.Return 1500", "S.Return -900", "Expense -250"}));
    QCOMPARE(sum, 4000.0);
    QVERIFY(values(detail).contains("Label11=Type : Purchase , Sale , P. Return , Sale Return "
                                    ", Expense "));

    // Without purchases the type line starts with a comma; unticked sources show "-".
    const CashBook some(db, {cashDay, cashDay}, only("sr exp"));
    // The net with these two sources is 4,300 - 250 = 4,050, checked as Label23 below.
    const QStringList set = values(*some.detailReport());
    QVERIFY(set.contains("Label11=Type : , Sale , Expense "));
    QVERIFY(set.contains("Label17=-"));
    QVERIFY(set.contains("Label19=-"));
    QVERIFY(set.contains("Label23=4,050.00"));
    QCOMPARE(CashBook::nothingToPrint().text, QString("No record to print."));
}

void tst_cashbook::demoMonthAgainstPlainSums()
{
    TestDatabase t;
    Database &db = t.db();
    // Two months with 120 handsets each are meant to give February payments, dues and returns on
    // both sides; the check after the sums stops the test if one of the five it names is missing,
    // since zeros would agree with anything.
    DemoOptions options;
    options.months = 2;
    options.handsetsPerMonth = 120;
    makeDemoHistory(db, options);
    const QDate from(2022, 2, 1), to(2022, 2, 28);

    // Plain sums: every ledger row of the month read once and sorted here by hand.
    double suppPaid = 0, suppDue = 0, suppRet = 0, custRec = 0, custDue = 0, custRet = 0;
    for (const Row &r : db.rows("select Loc, AmtDue, AmtPaid from SuppAcc"
                                " where Dat between ? and ?",
                                {from, to})) {
        // A row with Loc 2 counts as a return by its paid amount. In the other rows only a paid
        // amount above zero counts as a payment.
        const int loc = int(toWhole(r.value(0)));
        const double due = toNumber(r.value(1)), paid = toNumber(r.value(2));
        if (loc == 2)
            suppRet += paid;
        else if (paid > 0)
            suppPaid += paid;
        // This is a separate test, not an else: a Loc 0 row with both a due and a paid amount adds
        // to both sums.
        if (loc == 0 && due > 0)
            suppDue += due;
    }
    // The customer ledger is sorted by the same rules, with AmtRec in the place of AmtPaid.
    for (const Row &r : db.rows("select Loc, AmtDue, AmtRec from CustAcc"
                                " where Dat between ? and ?",
                                {from, to})) {
        const int loc = int(toWhole(r.value(0)));
        const double due = toNumber(r.value(1)), rec = toNumber(r.value(2));
        if (loc == 2)
            custRet += rec;
        else if (rec > 0)
            custRec += rec;
        if (loc == 0 && due > 0)
            custDue += due;
    }
    // An expense whose head is not in ExpHead is no part of the cash book, so the plain sum leaves
    // it out too.
    const double spent =
        toNumber(db.scalar("select sum(Amount) from Expenses where Dat between ? and ? and EHead in"
                           " (select EHead from ExpHead)",
                           {from, to}));
    // Rounds halves to the even neighbour, 2.5 to 2 and 3.5 to 4, and gives the 64-bit type the
    // totals have.
    const auto whole = [](double v) { return qint64(roundHalfEven(v)); };
    // Each sum is rounded before they are added, as the total has to match to the unit. Rounding
    // once at the end could differ: 10.4 + 10.4 is 20.8 and gives 21, while 10 + 10 gives 20.
    const qint64 purchase = whole(-suppPaid) + whole(suppDue) + whole(suppRet);
    const qint64 sale = whole(custRec) - whole(custDue) + whole(-custRet);
    const qint64 expenses = whole(-spent);
    // The month has all three sides.
    QVERIFY(suppPaid > 0 && custRec > 0 && spent > 0 && suppRet > 0 && custRet > 0);

    const CashBook book(db, {from, to}, {});
    const CashBookTotals totals = book.totals();
    QCOMPARE(totals.purchase, purchase);
    QCOMPARE(totals.sale, sale);
    QCOMPARE(totals.expenses, expenses);
    QCOMPARE(totals.net(), purchase + sale + expenses);

    // The lists hold the same money: every demo document is dated as its ledger row.
    double listedMoney = 0;
    // Purchase and sale lists both have their signed amount in column 7; the expense list has it
    // in column 4, hence its own loop.
    for (const BoundQuery &q : {book.purchaseList(), book.saleList()})
        for (const Row &r : db.rows(q.sql, q.values))
            listedMoney += toNumber(r.value(7));
    for (const Row &r : db.rows(book.expenseList().sql, book.expenseList().values))
        listedMoney += toNumber(r.value(4));
    // The list rows are added unrounded, so here both sides are rounded once, at the end, and not
    // by source as above.
    QCOMPARE(whole(listedMoney),
             whole(-suppPaid + suppDue + suppRet + custRec - custDue - custRet - spent));
}

// No widget or font is needed, so the test runs on a plain core application without a display.
QTEST_GUILESS_MAIN(tst_cashbook)
#include "tst_cashbook.moc"
