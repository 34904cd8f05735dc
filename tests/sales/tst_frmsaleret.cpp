// The sale return screen driven by the keyboard: a customer, a sold handset scanned
// back, Save; where the handset was sold shows under the entry row; a handset that
// went back to its supplier is refused.
#include "common/ShopFixture.h"

#include "common/ProgramDriver.h"
#include "common/ReturnFixture.h"
#include "foundation/Database.h"
#include "foundation/screens/ReportPreview.h"
#include "purchasing/PurchaseReturnPosting.h"
#include "sales/InvoicePosting.h"
#include "sales/screens/frmSaleRet.h"

#include <QLabel>
#include <QPushButton>

using namespace celvano;
using namespace celvano::test;

namespace {

// Drives the sale return screen by keyboard and checks the entry row, the note on where a handset
// was sold, the posted tables and the buttons that rights enable. Counter first builds a history:
// three handsets bought, two sold to customer 4 on one invoice, the other sent back to supplier 5.
// Lines entered on the screen gather in TempSR until Save posts them to InvR and InvoiceR, puts
// the stock back and lowers the customer's balance. The rights test sets the rights before opening
// the screen; the others let Counter open it.
const QString phones[] = {"356938035643809", "356938035643817", "356938035643825"};

// The tests pick a handset by its past: phones[0] was sold for 160, phones[2] for 170, and
// phones[1] went back to the supplier. ShopDatabase is the first base so that db exists when
// ScreenDriver receives it.
struct Counter : ShopDatabase, ScreenDriver<frmSaleRet>
{
    // `open`: as the toolbar opens it, with every right.
    explicit Counter(bool open = true) : ScreenDriver(db)
    {
        addMasters(db);
        // Two days back leaves room for the invoice one hour later and the purchase return two
        // hours later, so the history runs in order and ends before the test's own return.
        const QDateTime bought = QDateTime::currentDateTime().addDays(-2);
        saveTestPurchase(db,
                         {handset(phones[0], 120, 150), handset(phones[1], 120, 150),
                          handset(phones[2], 120, 150)},
                         bought, "[ STORE ]");
        db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Typ, Balance) "
               "values (4, 'Sana', 'Model Town', '35202-9', '0321', 0, 0)");
        db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Typ, Balance) "
               "values (6, 'Usman', 'Gulberg', '35202-7', '0333', 0, 0)");
        // Two handsets sold to Sana; the third went back to its supplier.
        sell(db, "[ STORE ]", phones[0], "1", "160");
        sell(db, "[ STORE ]", phones[2], "1", "170");
        InvoiceHeader h;
        h.customerCode = "4";
        h.name = "Sana";
        h.address = "Model Town";
        h.cnic = "35202-9";
        h.contact = "0321";
        h.compN = "[ STORE ]";
        // Posts the lines stored under the same [ STORE ] name as h.compN, so both sales land on
        // invoice 1, worth 160 + 170 = 330.
        saveInvoice(db, h, bought.addSecs(3600));
        // The line is stored first and then posted by postDocument under the same computer name.
        // This is what leaves phones[1] at Qty 0 without a sale.
        storeDeviceLine(db, purchaseReturnKind(), "[ STORE ]",
                        {1, codeOfImei(db, phones[1]), "1", "120"});
        postDocument(db, purchaseReturnKind(), returnHeader("5", "[ STORE ]"),
                     bought.addSecs(7200));
        // With open false the caller can still change the rights before the screen is created.
        if (open)
            QVERIFY(openScreen("frmSaleRet"));
    }
    // Counts only lines entered on the screen as [ POS1 ]; the history above was stored under [
    // STORE ].
    int lines()
    {
        return db.scalar("select count(*) from TempSR where CompN = '[ POS1 ]'").toInt();
    }
    QLabel *note() { return w<QLabel>("lblPicked"); }
    // The text of the newest print preview; empty when none opened.
    QString printed() const
    {
        const auto previews = program.main->findChildren<ReportPreview *>();
        return previews.isEmpty() ? QString() : previews.last()->document().textDump();
    }
};

} // namespace

class tst_frmsaleret : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void returnByKeyboard();
    void refusesWhatWentToTheSupplier();
    void warnsOfAnotherBuyer();
    void rights_data();
    void rights();
};

// Takes one handset through scan, store, save and print. The price offered is the 160 it was sold
// for, not the 150 it was priced at when bought.
void tst_frmsaleret::returnByKeyboard()
{
    Counter c;
    QCOMPARE(toWhole(c.db.scalar("select Balance from Customer where CID = 4")), 330);
    c.type(c.w("Text1"), "4");
    QCOMPARE(c.focus(), c.w("Text18"));
    c.type(phones[0]);
    QCOMPARE(c.focus(), c.w("Text16"));
    QCOMPARE(c.w("Text16")->text(), QString("160")); // its last sale price
    QVERIFY(c.note()->isVisibleTo(c.screen));
    QVERIFY2(c.note()->text().startsWith("Sold on Invoice # 1 of "), qPrintable(c.note()->text()));
    QVERIFY(c.note()->text().contains("to 4 Sana for 160"));
    QVERIFY(!c.note()->text().contains("Not bought"));
    QTest::keyClick(c.focus(), Qt::Key_Return);
    QCOMPARE(c.lines(), 1);
    // The note belongs to the handset in the entry row, so it goes away once the line is stored.
    QVERIFY(!c.note()->isVisibleTo(c.screen));

    auto *save = c.w<QPushButton>("cmdSave");
    // Save is reached by Tab instead of setFocus, which also proves that the keyboard alone can
    // get there.
    QVERIFY(tabTo(save));
    c.boxes.answer(true);
    QTest::keyClick(save, Qt::Key_Return);
    // Saving raises two boxes, the question and then the result, so the question is the last but
    // one.
    QCOMPARE(c.boxes.messages().at(c.boxes.count() - 2).text,
             QString("Do you want to save this InvoiceR?"));
    QCOMPARE(c.boxes.last().text, QString("Record Saved"));
    QCOMPARE(c.db.scalar("select count(*) from InvR").toInt(), 1);
    QCOMPARE(c.db.scalar("select count(*) from InvoiceR").toInt(), 1);
    QCOMPARE(toNumber(c.db.scalar("select Qty from Devices where IME1 = ?", {phones[0]})), 1.0);
    // 330 owed less the 160 returned leaves 170, and the screen's own label must agree with the
    // table.
    QCOMPARE(toWhole(c.db.scalar("select Balance from Customer where CID = 4")), 170);
    QCOMPARE(c.w<QLabel>("lblBalance")->text(), QString("170"));
    auto *print = c.w<QPushButton>("cmdPrint");
    QVERIFY(tabTo(print));
    QTest::keyClick(print, Qt::Key_Return);
    for (const QString &expected :
         QStringList{"SALE RETURN", "Sana", "35202-9 (0321)", phones[0], "160"})
        QVERIFY2(c.printed().contains(expected), qPrintable(expected + " in " + c.printed()));
}

// The refused scan must leave nothing behind: the focus is back on the scan box, Text17 is empty
// and no line is stored. Save then has nothing to post, so InvR, CustAcc and the handset's Qty of
// 0 stay as they were.
void tst_frmsaleret::refusesWhatWentToTheSupplier()
{
    Counter c;
    c.type(c.w("Text1"), "4");
    c.type(phones[1]);
    QVERIFY2(c.boxes.last().text.contains("Purchase Return # 1"), qPrintable(c.boxes.last().text));
    QCOMPARE(c.focus(), c.w("Text18"));
    QCOMPARE(c.w("Text17")->text(), QString());
    QCOMPARE(c.lines(), 0);
    auto *save = c.w<QPushButton>("cmdSave");
    QVERIFY(tabTo(save));
    QTest::keyClick(save, Qt::Key_Return);
    QCOMPARE(c.boxes.last().text, QString("No record to save."));
    QCOMPARE(c.db.scalar("select count(*) from InvR").toInt(), 0);
    QCOMPARE(c.db.scalar("select count(*) from CustAcc where Loc = 2").toInt(), 0);
    QCOMPARE(toNumber(c.db.scalar("select Qty from Devices where IME1 = ?", {phones[1]})), 0.0);
}

// Customer 6 brings back a handset that customer 4 bought. The note names the real buyer and price
// and adds the warning.
void tst_frmsaleret::warnsOfAnotherBuyer()
{
    Counter c;
    c.type(c.w("Text1"), "6");
    c.type(phones[2]);
    QVERIFY(c.note()->isVisibleTo(c.screen));
    QVERIFY2(c.note()->text().contains("to 4 Sana for 170. Not bought by this customer."),
             qPrintable(c.note()->text()));
    // Information only: the line is taken.
    QTest::keyClick(c.focus(), Qt::Key_Return);
    QCOMPARE(c.lines(), 1);
}

// The last column lists the buttons expected to be enabled, by name and separated by spaces. The
// save right governs cmdSave, and the reports right governs cmdPrint and cmdView together. The
// rows also open the screen by two ways, the menu and the dashboard button.
void tst_frmsaleret::rights_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("reports");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("menu, save and reports")
        << "Stock/Sale Return" << true << true << "cmdSave cmdPrint cmdView";
    QTest::newRow("dashboard, reports only")
        << "cmdSaleReturn" << false << true << "cmdPrint cmdView";
    QTest::newRow("menu, save only") << "Stock/Sale Return" << true << false << "cmdSave";
}

void tst_frmsaleret::rights()
{
    QFETCH(QString, how);
    QFETCH(bool, save);
    QFETCH(bool, reports);
    QFETCH(QString, enabled);
    Counter c(false);
    // Only the first and last rights vary between rows; the two in the middle stay true. They are
    // set before the screen opens, so it comes up with them in force.
    c.state.SectionRights[SaleSection] = {save, true, true, reports};
    QCOMPARE(enabledButtons(c.program.openFromMainWindow(how, "frmSaleRet")), enabled);
}

QTEST_MAIN(tst_frmsaleret)
#include "tst_frmsaleret.moc"
