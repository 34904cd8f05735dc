// The present stock: the plain list on the layout the invoice printer option chooses,
// and the stock by category and company with its totals.
#include "TradeFixture.h"
#include "common/ReportTestSupport.h"
#include "common/SampleHeading.h"

#include "foundation/Settings.h"
#include "foundation/report/ReportEngine.h"
#include "reports/PresentStock.h"

using namespace celvano;
using namespace celvano::test;

namespace {

// Buys and sells a small stock in a fresh database and checks what the two stock reports make of
// it. The report by category is read both as plain query rows, through stockLines, and as a filled
// document; the plain list is checked as a document, and both are also printed by the admin
// program. Each test fills its own database with stockUp, then changes the printer option or model
// name it needs, and only then builds the report, since the layout and the rows come from what the
// database holds at that moment.
const ReportHeading ShopHeading = sampleHeading();

// Nokia 3310 handsets bought at `costs`, the first of them sold; ten chargers (three
// sold); and a cover in the category "Covers", sold, so that the category is empty.
void stockUp(Database &db, const QList<int> &costs)
{
    addMasters(db);
    db.run("insert into Category (CTID, CatName) values (13, 'Covers')");
    db.run("insert into Customer (CID, CName, Typ, Balance) values (4, 'Sana', 0, 0)");
    std::vector<PurchaseEntry> lines;
    // Handset i gets testImei(i + 1) and a sale price 1000 above its cost: {99, 20000} gives
    // testImei(1) at 99 and testImei(2) at 20000, to be sold at 21000.
    for (int i = 0; i < costs.size(); ++i)
        lines.push_back(handset(testImei(i + 1), costs[i], costs[i] + 1000));
    lines.push_back(accessory("CHARGER", 10, 20, 30));
    PurchaseEntry cover = accessory("COVER", 1, 50, 80);
    cover.itemName = "Cover";
    // The number before the name is that of the Covers row inserted above; the two have to agree.
    cover.categoryText = "13     Covers";
    lines.push_back(cover);
    buy(db, 5, lines, 1);
    // testImei(1) is sold whatever `costs` holds, so the list needs at least one cost. The
    // purchase has to come first, because it brings in the items named here. Seven chargers stay
    // in stock (10 - 3) and no cover.
    sellTo(db, 4, {{testImei(1), "1", "99000"}, {"CHARGER", "3", "30"}, {"COVER", "1", "80"}}, 2);
}

QStringList stockLines(Database &db)
{
    const ReportRequest request = categoryStockReport();
    QStringList lines;
    // The query's columns are read by position: 5 is the category, 0 the item's name, 1 the
    // quantity, 2 the cost and 3 the value. Reordering them in the report's query breaks the
    // expectations here. Seven chargers at 20 become "Phones | Nokia Charger | 7 x 20 = 140".
    for (const Row &row : db.rows(request.query, request.values))
        lines << QStringLiteral("%1 | %2 | %3 x %4 = %5")
                     .arg(toText(row.value(5)), toText(row.value(0)),
                          QString::number(toNumber(row.value(1))),
                          QString::number(toNumber(row.value(2))),
                          QString::number(toNumber(row.value(3))));
    return lines;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and "_data" added, so the
// two have to be renamed together.
class tst_presentstock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void categoryLines_data();
    void categoryLines();
    void categoryTotals();
    void categoryNames_data();
    void categoryNames();
    void plainLayout_data();
    void plainLayout();
    void adminPrint_data();
    void adminPrint();
};

void tst_presentstock::categoryLines_data()
{
    QTest::addColumn<QList<int>>("costs"); // the first handset is sold
    QTest::addColumn<QStringList>("expected");
    const QString chargers = "Phones | Nokia Charger | 7 x 20 = 140";
    QTest::newRow("two costs, two lines")
        << QList<int>{99, 20000, 21000}
        << QStringList{"Phones | Nokia 3310 | 1 x 20000 = 20000",
                       "Phones | Nokia 3310 | 1 x 21000 = 21000", chargers};
    // Handsets of one model and one cost are added up: 2 x 20000 = 40000.
    QTest::newRow("one cost, one line")
        << QList<int>{99, 20000, 20000}
        << QStringList{"Phones | Nokia 3310 | 2 x 20000 = 40000", chargers};
    // The sold handset cost the same as one still in stock. Were it counted, the first line would
    // read 2 x 20000 = 40000.
    QTest::newRow("the sold handset's cost is no line")
        << QList<int>{20000, 20000, 21000}
        << QStringList{"Phones | Nokia 3310 | 1 x 20000 = 20000",
                       "Phones | Nokia 3310 | 1 x 21000 = 21000", chargers};
}

void tst_presentstock::categoryLines()
{
    QFETCH(QList<int>, costs);
    QFETCH(QStringList, expected);
    ShopDatabase s;
    stockUp(s.db, costs);
    QCOMPARE(stockLines(s.db), expected);
}

void tst_presentstock::categoryNames_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("printed");
    QTest::newRow("model alone") << "3310"
                                 << "Nokia 3310";
    QTest::newRow("model with the company") << "Nokia 3310"
                                            << "Nokia 3310";
    QTest::newRow("company in other case") << "NOKIA 3310"
                                           << "NOKIA 3310";
    QTest::newRow("company's name alone") << "Nokia"
                                          << "Nokia";
    // The company's name counts as present only when it is a whole word, so "Nokiax 1" still gets
    // "Nokia" in front.
    QTest::newRow("a longer word") << "Nokiax 1"
                                   << "Nokia Nokiax 1";
}

// A line names the company once, whether or not the model's name starts with it.
void tst_presentstock::categoryNames()
{
    QFETCH(QString, model);
    QFETCH(QString, printed);
    ShopDatabase s;
    stockUp(s.db, {99, 20000});
    // Renamed after the purchase, so the line has to take the name from the model as it is now.
    s.db.run("update DevModels set MdName = ? where MdID = 7", {model});
    // The filter keeps the handset's line and drops the charger's (7 x 20). Comparing with a list
    // of one also proves that there is no second handset line.
    QCOMPARE(stockLines(s.db).filter(" x 20000 "),
             QStringList{"Phones | " + printed + " | 1 x 20000 = 20000"});
}

void tst_presentstock::categoryTotals()
{
    ShopDatabase s;
    // Nokia is left with two handsets and seven chargers: 9 pieces, 40000 + 140 = 40,140. The
    // Samsung bought below adds one piece at 15,000, so the category and the report come to
    // 55,140.
    stockUp(s.db, {99, 20000, 20000});
    s.db.run("insert into Company (CMP, CName) values (4, 'Samsung')");
    s.db.run("insert into DevModels (MdID, MdName, Cmp) values (8, 'A10', 4)");
    buy(s.db, 5, {samsung(testImei(50), 15000, 16000)}, 3);
    Report report = fillReport(categoryStockReport(), s.db, ShopHeading);
    // A fixed print date keeps the text the same on whatever day the test runs.
    report.setPrintDate(march(4));
    const QString text = ReportDocument(report).textDump();
    QVERIFY(matchesGolden(QStringLiteral("rptPStockCatComp"), text));
    // Each company's and the category's totals, and the report's; "Covers" is empty.
    for (const QString &part :
         QStringList{"CategoryHeader.Text5: Phones", "CompanyHeader.Text7: Nokia",
                     "CompanyFooter.Function4: 9", "CompanyFooter.Function5: 40,140",
                     "CompanyHeader.Text7: Samsung", "Section1.Text1: Samsung A10",
                     "CompanyFooter.Function5: 15,000", "CategoryFooter.Text6: Phones",
                     "CategoryFooter.Function2: 10", "CategoryFooter.Function3: 55,140",
                     "Section5.Function1: 55,140", "Section4.Lbcomp: Al-Madina Mobile Zone",
                     "Section4.Label1: Stock Report"})
        QVERIFY2(text.contains(part), qPrintable(part + " missing in:\n" + text));
    // The category still exists in the database, but its only item is sold, so it gets no header
    // or footer.
    QVERIFY(!text.contains("Covers"));
}

void tst_presentstock::plainLayout_data()
{
    QTest::addColumn<QString>("option"); // Info row 8, Vallu2
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    const QStringList stock{"Prresent Stock Position", testImei(2), "TOTALS:"};
    // Function3 adds up sale prices, 21000 + 7 x 30 = 21,210; Function2 adds up costs, 20000 + 7 x
    // 20 = 20,140.
    QTest::newRow("full page") << "0"
                               << "rptPresentStock"
                               << stock + QStringList{"S.Total", "Section5.Function3: 21,210.00",
                                                      "Section5.Function2: 20,140.00"}
                               << QStringList{testImei(1)};
    // The narrow layout prints costs alone: neither the sale total's heading nor the handset's
    // sale price of 21,000 may appear.
    QTest::newRow("thermal") << "1"
                             << "rptPresentStockTh"
                             << stock + QStringList{"C.Total", "Section5.Function2: 20,140.00",
                                                    "Section1.Text6: 3310"}
                             << QStringList{testImei(1), "S.Total", "21,000"};
}

void tst_presentstock::plainLayout()
{
    QFETCH(QString, option);
    QFETCH(QString, layout);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    ShopDatabase s;
    stockUp(s.db, {99, 20000});
    // Has to be stored before presentStockReport is called, which picks the layout from it.
    SettingsStore(s.db).setVallu2(InvoiceSizeRow, option);
    const ReportRequest request = presentStockReport(s.db);
    QCOMPARE(request.layout, layout);
    QVERIFY(request.withHeading);
    Report report = fillReport(request, s.db, ShopHeading);
    report.setPrintDate(march(4));
    const QString text = ReportDocument(report).textDump();
    QVERIFY(matchesGolden(layout, text));
    QVERIFY(text.contains("Lbcomp: Al-Madina Mobile Zone"));
    // An empty result means that all expected texts were found and none of the absent ones.
    const QString wrong = textMismatch(text, expected, absent);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_presentstock::adminPrint_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("layout");
    QTest::newRow("plain, full page") << "rptPresentStock"
                                      << "0"
                                      << "rptPresentStock";
    QTest::newRow("plain, thermal printer") << "rptPresentStock"
                                            << "1"
                                            << "rptPresentStockTh";
    // The printer option is set to thermal here too, yet the report by category keeps its one
    // layout.
    QTest::newRow("by category") << "rptPStockCatComp"
                                 << "1"
                                 << "rptPStockCatComp";
}

void tst_presentstock::adminPrint()
{
    QFETCH(QString, report);
    QFETCH(QString, option);
    QFETCH(QString, layout);
    if (TestDatabase::onPostgres())
        QSKIP("celvano-admin is run on an SQLite file here");
    // The admin program is handed the path of the database file, so this test takes a
    // TestDatabase, whose spec gives that path.
    TestDatabase t;
    stockUp(t.db(), {99, 20000});
    SettingsStore(t.db()).setVallu2(InvoiceSizeRow, option);
    const PrintedPdf printed = adminPrintText({report}, t.spec().path);
    QCOMPARE(printed.run.exitCode, 0);
    // The message names the layout really used, which shows that asking for rptPresentStock can
    // end in rptPresentStockTh.
    QVERIFY2(printed.run.out.contains("Wrote 1 page of " + layout + " to"),
             qPrintable(printed.run.said()));
}

QTEST_MAIN(tst_presentstock)
#include "tst_presentstock.moc"
