// The purchase return screen driven by the keyboard: a supplier, handsets scanned from
// stock, Save; and the refusals of the entry row.
#include "common/ShopFixture.h"

#include "common/ProgramDriver.h"
#include "foundation/Database.h"
#include "foundation/screens/ReportPreview.h"
#include "purchasing/screens/frmStockRet.h"

#include <QLabel>
#include <QPushButton>

using namespace celvano;
using namespace celvano::test;

namespace {

// ShopDatabase comes first among the bases because ScreenDriver is built with db, which must exist
// by then. Each test makes its own Counter and so starts from the same masters and the same
// purchase.
struct Counter : ShopDatabase, ScreenDriver<frmStockRet>
{
    // `open`: as the toolbar opens it, with every right.
    explicit Counter(bool open = true) : ScreenDriver(db)
    {
        addMasters(db);
        // The masters go in before the purchase that refers to them. The figures the tests start
        // from come out of this setup: supplier 5 is owed 800, handset 1 is in stock at cost 300
        // and ten chargers are in hand.
        saveTestPurchase(db, examplePurchase(), QDateTime::currentDateTime().addDays(-1));
        if (open)
            QVERIFY(openScreen("frmStockRet"));
    }
    int lines()
    {
        // Unsaved lines sit in TempPR under their counter's name, so lines of another counter are
        // left out of the count.
        return db.scalar("select count(*) from TempPR where CompN = '[ POS1 ]'").toInt();
    }
    // The text of the newest print preview; empty when none opened.
    QString printed() const
    {
        const auto previews = program.main->findChildren<ReportPreview *>();
        return previews.isEmpty() ? QString() : previews.last()->document().textDump();
    }
    double stockOf(const QString &imei)
    {
        return toNumber(db.scalar("select Qty from Devices where IME1 = ?", {imei}));
    }
};

} // namespace

class tst_frmstockret : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void returnByKeyboard();
    void entryRefusals();
    void rights_data();
    void rights();
};

// Follows one return from the first key to the reloaded record. The handset was bought at 300 and
// goes back at 250, so the two prices can be told apart: the balance falls by 250, from 800 to
// 550, while the device keeps its cost of 300.
void tst_frmstockret::returnByKeyboard()
{
    Counter c;
    QCOMPARE(c.screen->windowTitle(), QString("Stock Return"));
    c.type(c.w("Text1"), "5");
    QCOMPARE(c.w("Text2")->text(), QString("Ahmad Traders"));
    QCOMPARE(c.w<QLabel>("lblBalance")->text(), QString("800"));
    QCOMPARE(c.focus(), c.w("Text18"));
    c.type(testImei(1));
    // A handset skips the quantity box: 1 is filled in and the focus goes straight to the price.
    QCOMPARE(c.focus(), c.w("Text16"));
    QCOMPARE(c.w("Text16")->text(), QString("300")); // the cost is proposed
    QCOMPARE(c.w("Text19")->text(), QString("1"));
    c.type("250");
    QCOMPARE(c.lines(), 1);
    QCOMPARE(c.focus(), c.w("Text18"));
    // The typed 250 replaces the proposed 300, and with quantity 1 it is also the net.
    QCOMPARE(c.w<QLabel>("LbNet")->text(), QString("250"));

    // Printed only once saved.
    auto *print = c.w<QPushButton>("cmdPrint");
    QVERIFY(tabTo(print));
    QTest::keyClick(print, Qt::Key_Return);
    QCOMPARE(c.boxes.last().text, QString("Save the Return and then try print."));
    QCOMPARE(c.printed(), QString());

    auto *save = c.w<QPushButton>("cmdSave");
    QVERIFY(tabTo(save));
    // The answer is set before the key press because the question opens and closes inside that
    // keyClick.
    c.boxes.answer(true);
    QTest::keyClick(save, Qt::Key_Return);
    // The save raises two boxes in a row, the question and then the result, so the question is the
    // last but one.
    QCOMPARE(c.boxes.messages().at(c.boxes.count() - 2).text,
             QString("Do you want to save this PReturn?"));
    QCOMPARE(c.boxes.last().text, QString("Record Saved"));
    QCOMPARE(c.screen->saveState(), 2);
    QCOMPARE(c.db.scalar("select count(*) from PRetM").toInt(), 1);
    QCOMPARE(toNumber(c.db.scalar("select Sale from PReturn")), 250.0);
    QCOMPARE(c.stockOf(testImei(1)), 0.0);
    QCOMPARE(toWhole(c.db.scalar("select Balance from Supplier where SID = 5")), 550);
    QCOMPARE(c.w<QLabel>("lblBalance")->text(), QString("550"));
    QCOMPARE(c.w<QLabel>("lblBalanceCaption")->text(), QString("New Balance"));
    // The cost stored for the handset stays.
    QCOMPARE(toNumber(c.db.scalar("select Cost from Devices where IME1 = ?", {testImei(1)})),
             300.0);

    // Saved again without a change: refused.
    QTest::keyClick(save, Qt::Key_Return);
    QCOMPARE(c.boxes.last().text, QString("Record already saved."));
    QVERIFY(tabTo(print));
    QTest::keyClick(print, Qt::Key_Return);
    for (const QString &expected :
         QStringList{"PURCHASE RETURN", "PR #", "Ahmad Traders", testImei(1), "250"})
        QVERIFY2(c.printed().contains(expected), qPrintable(expected + " in " + c.printed()));
    // A saved return comes back for correction.
    c.screen->EditPR(1);
    // The count must be 1, not 2: loading the return may not double its line in TempPR.
    QCOMPARE(c.lines(), 1);
    QCOMPARE(c.w("Text2")->text(), QString("Ahmad Traders"));
    QCOMPARE(c.focus(), c.w("Text18"));
}

void tst_frmstockret::entryRefusals()
{
    Counter c;
    c.type(c.w("Text1"), "5");
    c.type(testImei(1));
    c.type("300");
    c.type(testImei(1));
    QCOMPARE(c.boxes.last().text, QString("This Item is already entered. Cannot enter again."));
    QCOMPARE(c.lines(), 1);
    // Twelve chargers where ten are in hand.
    c.type(c.w("Text18"), "CHARGER");
    // Unlike a handset, an accessory stops at the quantity box before the price.
    QCOMPARE(c.focus(), c.w("Text19"));
    c.type("12");
    // The quantity box lets 12 pass although ten are in hand; the refusal comes once the price is
    // entered.
    QCOMPARE(c.focus(), c.w("Text16"));
    c.type("20");
    QCOMPARE(c.boxes.last().text, QString("Inhand quantity is : 10"));
    QCOMPARE(c.lines(), 1);
    // Clear while unsaved asks, and No keeps the lines.
    auto *clear = c.w<QPushButton>("cmdClear");
    QVERIFY(tabTo(clear));
    QTest::keyClick(clear, Qt::Key_Return);
    QCOMPARE(c.boxes.last().text, QString("This record is not saved. Do you want to clear it?"));
    QCOMPARE(c.lines(), 1);
}

void tst_frmstockret::rights_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("reports");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("menu, save and reports")
        << "Stock/Purchase Return" << true << true << "cmdSave cmdPrint cmdView";
    QTest::newRow("menu, reports only")
        << "Stock/Purchase Return" << false << true << "cmdPrint cmdView";
    QTest::newRow("dashboard, save only") << "cmdStockReturn" << true << false << "cmdSave";
}

void tst_frmstockret::rights()
{
    QFETCH(QString, how);
    QFETCH(bool, save);
    QFETCH(bool, reports);
    QFETCH(QString, enabled);
    // The screen stays closed here, because the rights must be set before the main window opens
    // it.
    Counter c(false);
    // The first and last flags vary with the row; the two between them stay on, so the expected
    // buttons depend on save and reports alone.
    c.state.SectionRights[PurchaseSection] = {save, true, true, reports};
    QCOMPARE(enabledButtons(c.program.openFromMainWindow(how, "frmStockRet")), enabled);
}

QTEST_MAIN(tst_frmstockret)
#include "tst_frmstockret.moc"
