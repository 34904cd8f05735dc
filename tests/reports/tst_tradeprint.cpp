// The purchase and sale reports and the day-end report as printed: what each draws
// (golden text), and celvano-admin print purchase-report / sale-report with their options.
#include "TradeFixture.h"
#include "common/ReportTestSupport.h"

#include "foundation/report/ReportEngine.h"
#include "reports/DaySummary.h"
#include "reports/TradeReport.h"

using namespace celvano;
using namespace celvano::test;

namespace {

// golden() passes this heading to fillReport for the day-end report and the trade reports alike,
// and it ends up in the golden text. Changing a word here means renewing the stored text of all
// three rows.
const ReportHeading ShopHeading{QStringLiteral("Al-Madina Mobile Zone"),
                                QStringLiteral("Shop 14, Hall Road, Lahore"),
                                QStringLiteral("0300-1234567"), QString()};

} // namespace

// The golden test builds and lays out the reports inside this process, while the two admin tests
// run celvano-admin on the test database and look at its exit code, messages and PDF text. Each
// data row makes its own TestDatabase, so rows do not depend on each other or on their order.
class tst_tradeprint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void golden_data();
    void golden();
    void adminPrint_data();
    void adminPrint();
    void adminRefusals_data();
    void adminRefusals();
};

void tst_tradeprint::golden_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("everyCriterion");
    // The two trade rows split the criteria between them: this one fills in company, party and
    // number range, the sale row leaves them all empty, so both ways of wording the criteria are
    // drawn.
    QTest::newRow("rptPurchRep") << "rptPurchRep" << int(TradeKind::PurchaseReturn) << true;
    QTest::newRow("rptSaleRep") << "rptSaleRep" << int(TradeKind::SaleAndReturn) << false;
    // The day-end report of a past day of the month (kind and criteria unused).
    QTest::newRow("rptDaySummary") << "rptDaySummary" << 0 << false;
}

void tst_tradeprint::golden()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, everyCriterion);
    TestDatabase t;
    Database &db = t.db();
    tradeOneMonth(db);
    // This branch returns before the kind is cast, so the 0 in its data row never acts as a
    // TradeKind.
    if (name == QLatin1String("rptDaySummary")) {
        Report report = fillReport(daySummaryReport(db, march(12)), db, ShopHeading);
        // A fixed print date keeps the golden text the same on whatever day the test runs.
        report.setPrintDate(QDate(2026, 4, 2));
        QVERIFY(matchesGoldenReport(name, ReportDocument(report)));
        return;
    }
    TradeOptions options{march(1), march(31), {}, {}, {}, {}, {}};
    if (everyCriterion) {
        options.company = "3";
        options.party = "5";
        options.fromNumber = "1";
        options.toNumber = "9";
    }
    const TradeSide side = sideOf(TradeKind(kind));
    TradeCriteria criteria = tradeCriteria(db, side, options);
    // The options leave the kind empty, so it is set on the finished criteria. It has to agree
    // with the side used above, which is why both come from the same data value.
    criteria.kind = TradeKind(kind);
    Report report = fillReport(TradeReport(db, side).report(criteria, true), db, ShopHeading);
    report.setPrintDate(QDate(2026, 4, 2));
    const ReportDocument document(report);
    QVERIFY(matchesGoldenReport(name, document));
}

void tst_tradeprint::adminPrint_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    const QStringList month = {"--from", "2026-03-01", "--to", "2026-03-31"};
    // The totals are sales less returns: 41,590 - 25,000 = 16,590 net and 3,530 - 2,000 = 1,530
    // profit.
    QTest::newRow("sales with returns")
        << QStringList{"sale-report"} + month
        << QStringList{"Sale Report",
                       "Sale Type: Sale and Return",
                       "From Date:01-Mar-2026 To Date: 31-Mar-2026,",
                       "Customer : All",
                       "Company : All,",
                       "Invoice # All",
                       "-25,000.00",
                       "TOTALS:",
                       "16,590.00",
                       "1,530.00"}
        << QStringList{"Sale Return Report"};
    // "25,000.00" is also found inside "-25,000.00", so it takes the absent entry to prove that
    // returns listed alone are positive. 16,500.00 belongs to a sale and must not slip in.
    QTest::newRow("one customer's returns")
        << QStringList{"sale-report", "--kind", "return", "--customer", "4"} + month
        << QStringList{"Sale Return Report", "Sale Type: Return", "Customer : 4", "Sana",
                       "25,000.00",          "2,000.00"}
        << QStringList{"-25,000.00", "16,500.00"};
    QTest::newRow("purchases") << QStringList{"purchase-report"} + month
                               << QStringList{"Purchase Report", "Supplier : All", "Card # All",
                                              "15,000.00", "38,500.00"}
                               << QStringList{"Purchase Return Report"};
    // The expected words have to match the printed layout letter for letter, "Supplire" and "Crd"
    // included.
    QTest::newRow("returns by every criterion")
        << QStringList{"purchase-report", "--kind", "return",  "--supplier", "5", "--company", "3",
                       "--from-no",       "1",      "--to-no", "9"} +
               month
        << QStringList{"Purchase Return Report", "Supplire : 5 Ahmad Traders", "Company : 3 Nokia,",
                       "From Crd :1 To : 9", "280.00"}
        << QStringList{"23000.00"};
}

void tst_tradeprint::adminPrint()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    // The PDF is compared as extracted text, so without this program there would be nothing to
    // compare. Checking first also spares building the database.
    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestDatabase t;
    tradeOneMonth(t.db());
    // The tool gets the path of the database just filled, so t must outlive this call.
    const PrintedPdf printed = adminPrintText(arguments, t.spec().path);
    QCOMPARE(printed.run.exitCode, 0);
    QVERIFY2(printed.run.out.contains("Wrote 1 page"), qPrintable(printed.run.said()));
    // An empty result means that all expected texts were found and no absent one was; otherwise it
    // says what differs and becomes the failure message.
    const QString wrong = textMismatch(printed.text, expected, absent);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_tradeprint::adminRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    const QStringList month = {"--from", "2026-03-01", "--to", "2026-03-31"};
    // "both" is a kind of the sale report, and purchase-report turns it down instead of falling
    // back to a default.
    QTest::newRow("a kind of the other report")
        << QStringList{"purchase-report", "--kind", "both"} + month
        << "--kind is purchase or return.";
    // The whole text must be a number: "4x" is not read as customer 4.
    QTest::newRow("a code that is no number")
        << QStringList{"sale-report", "--customer", "4x"} + month << "--customer needs a number.";
    // Giving one end of the number range makes the other compulsory.
    QTest::newRow("half a range") << QStringList{"sale-report", "--from-no", "3"} + month
                                  << "--to-no needs a number.";
    QTest::newRow("no period") << QStringList{"sale-report"}
                               << "--from needs a date as yyyy-MM-dd.";
}

void tst_tradeprint::adminRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    // No trade is entered here, because these refusals depend on the arguments alone.
    TestDatabase t;
    const PrintedPdf printed = adminPrintText(arguments, t.spec().path);
    QCOMPARE(printed.run.exitCode, 1);
    QVERIFY2(printed.run.err.contains(said), qPrintable(printed.run.said()));
    QVERIFY(printed.text.isEmpty());
}

// Laying out reports in this process needs a GUI application, not just a core one.
QTEST_MAIN(tst_tradeprint)
#include "tst_tradeprint.moc"
