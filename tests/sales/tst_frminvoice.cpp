// The sale invoice screen driven by the keyboard: a scanner finds handsets by IMEI,
// Enter prices and stores them, Save posts the invoice.
#include "common/ShopFixture.h"

#include "common/ProgramDriver.h"

#include "foundation/Database.h"
#include "sales/screens/frmInvoice.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace celvano;
using namespace celvano::test;

namespace {

// Drives the sale invoice screen with key presses against a small shop database and checks both
// what the screen shows and what reaches the tables. Each test builds its own Counter, which
// stocks three handsets and an accessory, adds two customers and opens the screen. The usual path
// is customer code, scan, Enter to store a line in TempInv, then Save, which posts to InvM,
// Invoice and CustAcc. The customer comes first, because entering one puts the focus on the scan
// box.
const QString phones[] = {"356938035643809", "356938035643817", "356938035643825"};

// ShopDatabase stands first among the bases because bases are constructed in that order, and
// ScreenDriver's constructor is handed db, which must exist by then.
struct Counter : ShopDatabase, ScreenDriver<frmInvoice>
{
    Counter() : ScreenDriver(db)
    {
        addMasters(db);
        // The stock is bought under [ STORE ], while the screen sells as [ POS1 ]. A handset costs
        // 120 and is priced at 150; ten ACC1 cost 20 each and are priced at 30. The amounts
        // expected in the tests follow from these figures.
        saveTestPurchase(db,
                         {handset(phones[0], 120, 150), handset(phones[1], 120, 150),
                          handset(phones[2], 120, 150), accessory("ACC1", 10, 20, 30)},
                         QDateTime::currentDateTime(), "[ STORE ]");
        // Customer 1 has Typ 1 and pays the total at the counter; customer 4 below has Typ 0 and
        // can owe. Both start at balance 0.
        db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Typ, Balance) "
               "values (1, 'General', 'Local', '000', '000', 1, 0)");
        db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Typ, Balance) "
               "values (4, 'Sana', 'Model Town', '35202-9', '0321', 0, 0)");
        QVERIFY(openScreen("frmInvoice"));
    }
    // Counts the lines entered but not yet posted, so a refused entry shows as an unchanged count.
    int lines()
    {
        return t.db().scalar("select count(*) from TempInv where CompN = '[ POS1 ]'").toInt();
    }
    // Insists that the focus has moved on to Text18, because a scan that follows is typed into
    // whatever box has the focus.
    void customer(const QString &code)
    {
        w("Text1")->setFocus();
        type(code);
        QCOMPARE(focus(), w("Text18"));
    }
};

} // namespace

class tst_frminvoice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scanStoresAndRefusesTheSameHandset();
    void lossAndInHandQuestions();
    void counterCustomerPaysTotal();
    void threeHandsetSaleByKeyboard();
    void homeLeadsToTheAmountReceived();
    void scanReadsTheHandsetOnce();
};

// The scan fills the row and leaves the focus on the price, where Enter stores the line. A second
// scan of the same IMEI must end in the message, with the count still at 1.
void tst_frminvoice::scanStoresAndRefusesTheSameHandset()
{
    Counter c;
    c.customer("4");
    c.type(phones[0]);
    QCOMPARE(c.focus(), c.w("Text16"));
    QCOMPARE(c.w("Text9")->text(), QString("3310"));
    QCOMPARE(c.w("Text11")->text(), phones[0]);
    QCOMPARE(c.w("Text16")->text(), QString("150"));
    QCOMPARE(c.w<QLabel>("Label15")->text(), QString("C : 120"));
    QTest::keyClick(c.focus(), Qt::Key_Return);
    QCOMPARE(c.lines(), 1);
    QCOMPARE(c.focus(), c.w("Text18"));
    c.type(phones[0]);
    QCOMPARE(c.boxes.last().text, QString("This Item is already entered. Cannot enter again."));
    QCOMPARE(c.lines(), 1);
}

// Both checks run on Enter in the price box before the line is stored, so the count stays at 0
// until quantity and price pass.
void tst_frminvoice::lossAndInHandQuestions()
{
    Counter c;
    c.customer("4");
    c.type("ACC1");
    QCOMPARE(c.focus(), c.w("Text19"));
    c.type("2");
    // Two sold at 15 against a cost of 20 lose 2 x 5 = 10, the amount the question names.
    c.w("Text16")->setText("15");
    QTest::keyClick(c.w("Text16"), Qt::Key_Return);
    QCOMPARE(c.boxes.last().text, QString("You have loss of Rs. 10. Do you want to proceed?"));
    QCOMPARE(c.lines(), 0); // No was the default
    // More than the stock holds is refused, as the save would refuse it.
    c.w("Text19")->setText("12");
    // 30 is above the cost of 20, so no loss question comes up and the stock check decides: 12
    // asked, 10 held.
    c.w("Text16")->setText("30");
    QTest::keyClick(c.w("Text16"), Qt::Key_Return);
    QCOMPARE(c.boxes.messages().last().text, QString("Inhand quantity is : 10"));
    QCOMPARE(c.lines(), 0);
    QCOMPARE(c.focus(), c.w("Text19"));
    // Ten is exactly what the stock holds, and the limit itself is accepted.
    c.w("Text19")->setText("10");
    QTest::keyClick(c.w("Text16"), Qt::Key_Return);
    QCOMPARE(c.lines(), 1);
}

// For this customer the amount received follows the total: one handset makes it 150, a typed 9
// changes nothing, and LbNBal shows 0.
void tst_frminvoice::counterCustomerPaysTotal()
{
    Counter c;
    c.customer("1");
    QCOMPARE(c.w("Text2")->text(), QString("General"));
    c.type(phones[1]);
    QTest::keyClick(c.focus(), Qt::Key_Return);
    QCOMPARE(c.w("LbRec")->text(), QString("150"));
    c.w("LbRec")->setFocus();
    QTest::keyClicks(c.w("LbRec"), "9");
    QCOMPARE(c.w("LbRec")->text(), QString("150"));
    QCOMPARE(c.w<QLabel>("LbNBal")->text(), QString("0"));
}

void tst_frminvoice::threeHandsetSaleByKeyboard()
{
    Counter c;
    c.customer("4");
    for (const QString &imei : phones) {
        c.type(imei);                               // search: fills the row, focus on the price
        QTest::keyClick(c.focus(), Qt::Key_Return); // store at the shown price
    }
    QCOMPARE(c.lines(), 3);
    QCOMPARE(c.w<QLabel>("LbNet")->text(), QString("450"));
    auto *save = c.w<QPushButton>("cmdSave");
    save->setFocus();
    // Set before the key press, since the question is asked and answered while keyClick is still
    // running.
    c.boxes.answer(true);
    QTest::keyClick(save, Qt::Key_Return);
    QCOMPARE(c.boxes.last().text, QString("Record Saved"));
    QCOMPARE(c.screen->saveState(), 2);
    Database &db = c.t.db();
    QCOMPARE(db.scalar("select count(*) from InvM").toInt(), 1);
    QCOMPARE(db.scalar("select count(*) from Invoice").toInt(), 3);
    QCOMPARE(db.scalar("select count(*) from CustAcc where CID = 4 and Loc = 1").toInt(), 1);
    // A sold handset keeps its Devices row with Qty brought down to 0, so three rows match.
    QCOMPARE(db.scalar("select count(*) from Devices where ITM = 0 and Qty = 0").toInt(), 3);
    QCOMPARE(toWhole(db.scalar("select Balance from Customer where CID = 4")), 450);
    QCOMPARE(c.focus(), c.w("LbRec"));
    // Nothing was received at Save, so the whole 450 was owed; 200 taken afterwards leaves 250.
    c.w("LbRec")->setText("200");
    QTest::keyClick(c.focus(), Qt::Key_Return);
    QCOMPARE(c.boxes.last().text, QString("Recovery Saved."));
    QCOMPARE(toWhole(db.scalar("select Balance from Customer where CID = 4")), 250);
}

void tst_frminvoice::homeLeadsToTheAmountReceived()
{
    Counter c;
    c.customer("4");
    auto *search = c.w("Text18");
    QTest::keyClicks(search, "Nokia");
    // In text, Home first takes the caret to the start; there, Home goes to the amount.
    QTest::keyClick(search, Qt::Key_Home);
    QCOMPARE(c.focus(), search);
    QCOMPARE(search->cursorPosition(), 0);
    QTest::keyClick(search, Qt::Key_Home);
    QCOMPARE(c.focus(), c.w("LbRec"));
    // The 0 is selected, so the first digit typed replaces it.
    QCOMPARE(c.w("LbRec")->selectedText(), QString("0"));
    // From a button as well.
    auto *save = c.w<QPushButton>("cmdSave");
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Home);
    QCOMPARE(c.focus(), c.w("LbRec"));
}

QTEST_MAIN(tst_frminvoice)
// The handset a scan finds is read once and carried to its line; the save reads it once
// more, inside its transaction, where the stock is checked again. Writing the stock (its
// update and recount) is not a read.
void tst_frminvoice::scanReadsTheHandsetOnce()
{
    Counter c;
    c.customer("4");
    QStringList reads;
    bool inTransaction = false;
    // Set after the customer is entered, so reads made by that step are not counted.
    c.db.setStatementListener([&](const QString &sql) {
        const QString text = sql.trimmed().toLower();
        if (text.startsWith("select") &&
            (text.contains("devices") || text.contains("qdevdetail"))) {
            reads << sql;
            // Keeps the state at the latest matching read; the size checks require exactly one per
            // phase, so it speaks for that one.
            inTransaction = c.db.transactionDepth() > 0;
        }
    });
    c.type(phones[0]);
    QCOMPARE(c.focus(), c.w("Text16"));
    QTest::keyClick(c.focus(), Qt::Key_Return);
    QCOMPARE(c.lines(), 1);
    QVERIFY2(reads.size() == 1, qPrintable(reads.join("\n")));
    QVERIFY(!inTransaction);

    reads.clear();
    c.boxes.answer(true);
    c.w<QPushButton>("cmdSave")->click();
    QCOMPARE(c.screen->saveState(), 2);
    QVERIFY2(reads.size() == 1, qPrintable(reads.join("\n")));
    QVERIFY(inTransaction);
    // reads and inTransaction are destroyed before c, which was declared earlier. With the
    // listener removed, statements run while c is torn down cannot touch them.
    c.db.setStatementListener({});
}

#include "tst_frminvoice.moc"
