// A saved purchase looked at again and printed: the view's look-ups, the voucher
// rptStockIn filled from the stored purchase, the purchase screen's Print, and
// celvano-admin print purchase N as a user runs it.
#include "common/ShopFixture.h"

#include "common/AdminRunner.h"
#include "common/ReportTestSupport.h"
#include "common/ReturnFixture.h"
#include "foundation/Database.h"
#include "foundation/Dialect.h"
#include "foundation/report/ReportEngine.h"
#include "purchasing/PurchaseReturnPosting.h"
#include "purchasing/PurchaseVoucher.h"
#include "returns/ReturnLines.h"

#include <QTemporaryDir>

using namespace celvano;
using namespace celvano::test;

namespace {
// Purchases are saved at this fixed moment, so the dates and times on the vouchers are the same in
// every run.
const QDateTime saved(QDate(2026, 3, 1), QTime(10, 15, 0));

ReportHeading shopHeading()
{
    return {"Zamzam Mobile Centre", "Plot 7, Saddar Road, Rawalpindi", "051-5550123", {}};
}

// Picks the values of the detail lines and the totals out of the text dump and joins them with
// bars, so a test can state the figures in one string without the layout's positions.
QString detailLines(const ReportDocument &document)
{
    QStringList lines;
    for (const QString &line : document.textDump().split('\n'))
        if (line.contains("Section1.") || line.contains("Section5.Function"))
            lines << line.section(": ", 1);
    return lines.join('|');
}
} // namespace

// Qt Test runs screenPrint() and adminPrint() once for each row of the _data function of the same
// name; every run gets a new TestDatabase.
class tst_purchasevoucher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void viewShowsTheStoredPurchase();
    void voucherOfTheExamplePurchase();
    void screenPrint_data();
    void screenPrint();
    void adminPrint_data();
    void adminPrint();
};

void tst_purchasevoucher::viewShowsTheStoredPurchase()
{
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    // With nothing saved the last number is 0, and 0 must not be found as a purchase either.
    QCOMPARE(lastPurchaseNumber(db), 0);
    QVERIFY(!readStoredPurchase(db, 0).found);
    // An earlier purchase of another handset makes the example number 2, so a look-up that ignored
    // the number would show the wrong lines.
    saveTestPurchase(db, {handset(testImei(9))}, saved.addDays(-1));
    const int number = saveTestPurchase(db, examplePurchase(), saved);
    QCOMPARE(number, 2);
    QCOMPARE(lastPurchaseNumber(db), 2);

    const StoredPurchase p = readStoredPurchase(db, number);
    QVERIFY(p.found);
    const QStringList header{p.supplierCode, p.name, p.address, p.cnic, p.contact, p.date, p.time};
    QCOMPARE(
        header.join('|'),
        QString(
            "5|Ahmad Traders|Hall Road, Lahore|35202-1234567-1|0300-1112223|01-Mar-2026|10:15:00"));
    QVERIFY(!readStoredPurchase(db, 3).found);

    // The grid's headings, as it names the query's columns, read the same on both engines.
    const Rows rows = db.rows(purchaseViewQuery(), {number});
    QStringList headings;
    // The engines may report column names differently, as PostgreSQL folds unquoted names to lower
    // case; displayName() gives the text the grid shows.
    for (int c = 0; c < rows.at(0).count(); ++c)
        headings << Dialect::displayName(rows.at(0).fieldName(c));
    QCOMPARE(headings.join(','),
             QString("SNO,Device Name,Company,Device Model,IME1,IME2,Qty,Cost,Net"));
    QCOMPARE(int(rows.size()), 3);
    // Columns count from 0 in the order of the headings above: 4 is IME1 and 2 is Company.
    QCOMPARE(rows.at(1).value(4).toString(), testImei(2));
    QCOMPARE(rows.at(2).value(2).toString(), QString("Nokia"));
    QCOMPARE(purchaseViewTotal(db, number), 800.0);
    // A number without lines totals 0 and is not an error.
    QCOMPARE(purchaseViewTotal(db, 3), 0.0);
}

// The charger has no IMEI, so its detail line has one value fewer than a handset's. The totals are
// 1 + 1 + 10 = 12 pieces and 300 + 300 + 200 = 800.
void tst_purchasevoucher::voucherOfTheExamplePurchase()
{
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    const int number = saveTestPurchase(db, examplePurchase(), saved);
    const std::optional<ReportRequest> request = storedPurchaseVoucher(db, number, true);
    QVERIFY(request);
    const ReportDocument document(fillReport(*request, db, shopHeading()));
    QCOMPARE(document.pageCount(), 1);
    // Three lines in S.No. order, then Items: 3, a quantity of 12 and the amount.
    QCOMPARE(detailLines(document), QString("1|Mobile Device|3310|%1|1|300|300|"
                                            "2|Mobile Device|3310|%2|1|300|300|"
                                            "3|Charger|3310|10|20|200|3|12|800")
                                        .arg(testImei(1), testImei(2)));
    // Covers the whole page, while the check above states the main figures by itself and so still
    // holds when the golden text is replaced.
    QVERIFY(matchesGolden("rptStockIn", document.textDump()));
    QVERIFY(!storedPurchaseVoucher(db, number + 1, true));

    // The first handset goes back to the supplier: the return's voucher.
    storeDeviceLine(db, purchaseReturnKind(), "[ STORE ]",
                    {1, codeOfImei(db, testImei(1)), "1", "300"});
    // Comes to 3 March, 16:35:34: two days, six hours and 1234 seconds (20 min 34 s) after the
    // purchase. This gives the return an afternoon time with seconds that are not zero.
    const int back = postDocument(db, purchaseReturnKind(), returnHeader("5", "[ STORE ]"),
                                  saved.addDays(2).addSecs(6 * 3600 + 1234))
                         .number;
    const std::optional<ReportRequest> voucher =
        storedReturnVoucher(db, purchaseReturn(), back, true);
    QVERIFY(voucher);
    QVERIFY(matchesGolden("rptPReturn",
                          ReportDocument(fillReport(*voucher, db, shopHeading())).textDump()));
}

// Print has three outcomes: a refusal with a message, nothing at all when the screen is empty, or
// a voucher. State 0 prints only if lines are there, which is the case of a purchase loaded for
// correction.
void tst_purchasevoucher::screenPrint_data()
{
    QTest::addColumn<int>("saveState");
    QTest::addColumn<bool>("linesOnScreen");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("prints");
    QTest::newRow("lines stored, not saved")
        << 1 << true << "Save the invoice and then try print." << false;
    QTest::newRow("nothing on the screen") << 0 << false << "" << false;
    QTest::newRow("saved") << 2 << true << "" << true;
    QTest::newRow("loaded for correction") << 0 << true << "" << true;
}

void tst_purchasevoucher::screenPrint()
{
    QFETCH(int, saveState);
    QFETCH(bool, linesOnScreen);
    QFETCH(QString, refusal);
    QFETCH(bool, prints);
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    const QString here = "[ POS1 ]";
    const int number = saveTestPurchase(db, examplePurchase(), saved);
    // Loading the saved purchase is what puts lines on the screen; otherwise TempPurch is expected
    // to have none for this computer.
    if (linesOnScreen)
        QVERIFY(loadPurchaseForEdit(db, number, here).found);

    // Address, CNIC and contact are shorter than the stored ones, so the voucher shows which
    // source it used. The last text, left empty, is not typed on the screen.
    const VoucherTexts typed{"Ahmad Traders", "Hall Road", "35202-1", "0300", "1",
                             "01-Mar-2026",   {}};
    const ScreenVoucher voucher = screenPurchaseVoucher(db, here, saveState, typed, number, false);
    QCOMPARE(voucher.refusal ? voucher.refusal->text : QString(), refusal);
    if (voucher.refusal) {
        QCOMPARE(voucher.refusal->title, QString("Print"));
        QCOMPARE(voucher.refusal->icon, MessageIcon::Error);
    }
    // Checked apart from the refusal, because the empty screen gives neither a refusal nor a
    // request.
    QCOMPARE(bool(voucher.request), prints);
    if (!prints)
        return;
    // The screen's texts, and the time of the first save from the stored purchase.
    const Report filled = fillReport(*voucher.request, db, shopHeading());
    // The typed texts hold no time, so this can only come from the stored purchase.
    QCOMPARE(filled.control("Label17").value.toString(), QString("10:15:00 AM"));
    QCOMPARE(filled.control("Label14").value.toString(), QString("35202-1 (0300)"));
    QCOMPARE(filled.control("Lbcomp").value.toString(), QString()); // the screen's flag is off
    QCOMPARE(filled.data().rowCount(), 3);
}

// Only purchase 1 is saved, so 2 is a proper number that finds nothing. "1;drop" must be turned
// down as a whole and not read as 1.
void tst_purchasevoucher::adminPrint_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::newRow("saved purchase") << QStringList{"1"} << 0 << "Wrote 1 page of rptStockIn";
    QTest::newRow("no number") << QStringList{} << 1 << "needs the number of a saved purchase";
    QTest::newRow("not a number") << QStringList{"1;drop"} << 1
                                  << "needs the number of a saved purchase";
    QTest::newRow("no such purchase") << QStringList{"2"} << 1 << "There is no purchase 2.";
}

void tst_purchasevoucher::adminPrint()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    // QSKIP leaves the function, so nothing below runs for that row. The tool is given the path of
    // a database file, which a PostgreSQL test database does not offer.
    if (TestDatabase::onPostgres())
        QSKIP("celvano-admin print is run here on an SQLite file");
    if (!haveTool("pdftotext"))
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    // The tool takes the heading from the Info table, where the screen tests pass shopHeading(),
    // so the shop's name has to be stored first.
    db.run("update Info set Vallu = ? where Nbr = 1", {QString("Zamzam Mobile Centre")});
    db.run("update Info set Vallu2 = '1' where Nbr = 2"); // the purchase screen's heading flag
    saveTestPurchase(db, examplePurchase(), saved);

    // The folder is deleted with this object, so the PDF must be read before the test returns.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("purchase.pdf");
    const AdminRun run = runAdmin(QStringList{"print", "purchase"} + arguments +
                                  QStringList{"--database", t.spec().path, "--pdf", pdf});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.said().contains(output), qPrintable(run.said()));
    if (exitCode != 0) {
        // A refused print must not leave even an empty file behind.
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    const QString text = pdfText(pdf);
    // Looks for each text anywhere on the page, so moving a label in the layout does not break the
    // test. Name, address, CNIC and contact are expected as stored with the example purchase.
    for (const QString &expected :
         {QString("Zamzam Mobile Centre"), QString("STOCK IN"), QString("Ahmad Traders"),
          QString("Hall Road, Lahore"), QString("35202-1234567-1 (0300-1112223)"),
          QString("01-Mar-2026"), QString("10:15:00 AM"), testImei(1), testImei(2),
          QString("Charger"), QString("Items:"), QString("800")})
        QVERIFY2(text.contains(expected), qPrintable(expected + " not in:\n" + text));
}

QTEST_MAIN(tst_purchasevoucher)
#include "tst_purchasevoucher.moc"
