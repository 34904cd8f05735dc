// The invoice screen's lines: the stock search, the checks on a picked device and
// on storing a line.
#include "common/ShopFixture.h"

#include "foundation/Database.h"

using namespace celvano;
using namespace celvano::test;

namespace {
// CompN values of two counters. Scratch lines in TempInv belong to the counter whose CompN they
// carry, so a test can fill one counter and look at what the other sees.
const QString here = "[ POS1 ]";
const QString there = "[ POS2 ]";
} // namespace

// Tests the way from the stock search to a stored invoice line. Tests that need stock build their
// own TestDatabase and fill it with buyStock, then pass a hit of searchStock through
// checkPickedDevice or entryFor to storeInvoiceLine. entryChecks and questions need no database,
// because the functions they call judge an InvoiceEntry on its own. No state passes from one test
// to the next, but within a test the steps build on each other, so their order matters.
class tst_invoicelines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchFindsStockOnly();
    void pickChecks();
    void entryChecks_data();
    void entryChecks();
    void questions();
    void storeAndDelete();
    void storedAmountsAreReadWhole_data();
    void storedAmountsAreReadWhole();
};

void tst_invoicelines::searchFindsStockOnly()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    // The blanks around the number belong to the test: the search has to ignore them and still
    // find the handset.
    auto hits = searchStock(db, " 356938035643817 ");
    QCOMPARE(int(hits.size()), 1);
    QCOMPARE(hits[0].modelName, QString("3310"));
    QCOMPARE(hits[0].qty, 1.0);
    QCOMPARE(hits[0].sale, 150.0);
    QCOMPARE(int(searchStock(db, "mobile").size()), 2); // part of the name, any letter case
    QCOMPARE(int(searchStock(db, "ACC1").size()), 1);
    // Only the quantity changes and the row stays in Devices, so an empty result below means that
    // the search looks at Qty.
    db.run("update Devices set Qty = 0 where IME1 = '356938035643817'");
    QVERIFY(searchStock(db, "356938035643817").empty());
    // Put straight into a quoted SQL literal, this text would end the quote and add a condition
    // true for every row. An empty result shows that it is searched for as plain text.
    QVERIFY(searchStock(db, "x' or '1'='1").empty());
    // A scanned number that is also part of a name: the exact IMEI wins.
    db.run("update Devices set PName = 'Charger 356938035643809' where RNDT = 'ACC1'");
    // Both handsets are in stock again and their IMEIs start with 35693803. Were part of an IMEI
    // enough for a match, the search for these digits would give 3 hits, not 1.
    db.run("update Devices set Qty = 1 where IME1 = '356938035643817'");
    QCOMPARE(int(searchStock(db, "356938035643809").size()), 1);
    QCOMPARE(int(searchStock(db, "35693803").size()), 1); // no exact match: the name is searched
    QCOMPARE(searchStock(db, "35693803").front().code, QString("ACC1"));
}

// The answer depends on which counter already holds the item and on the last argument. With true a
// line of the other counter is enough to refuse, with false it is not.
void tst_invoicelines::pickChecks()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    const PickedItem phone = searchStock(db, "356938035643809").front();
    const PickedItem charger = searchStock(db, "ACC1").front();
    QCOMPARE(checkPickedDevice(db, here, phone, true).outcome, PickCheck::Take);

    storeInvoiceLine(db, there, entryFor(phone, 1, "1", "150"));
    PickCheck onOther = checkPickedDevice(db, here, phone, true);
    QCOMPARE(onOther.outcome, PickCheck::Refuse);
    QCOMPARE(onOther.message.text, QString("This Item is already entered. Cannot enter again."));
    QCOMPARE(checkPickedDevice(db, here, phone, false).outcome,
             PickCheck::Take); // from the list: this computer only

    // The charger is now on the lines of the asking counter itself, and the answer is a question
    // instead of a refusal.
    storeInvoiceLine(db, here, entryFor(charger, 1, "2", "30"));
    PickCheck again = checkPickedDevice(db, here, charger, false);
    QCOMPARE(again.outcome, PickCheck::Ask);
    QCOMPARE(again.message.text,
             QString("This Item is already entered. Do you want to enter again."));

    // Found while it is out of stock (a sale return's search finds such handsets).
    db.run("update Devices set Qty = 0 where RNDT = ?", {phone.code});
    // searchStock leaves out a device at Qty 0, and front() on its empty list would be undefined.
    // findStock with false as its last argument still returns the device.
    const PickedItem soldOut = pickedItem(findStock(db, phone.code, false).front());
    PickCheck gone = checkPickedDevice(db, here, soldOut, true);
    QCOMPARE(gone.message.text,
             QString("This mobile device is not present is stock. Cannot sale it."));
    QCOMPARE(gone.message.title, QString("Not Present"));
}

// Each row names the field to spoil, the message expected for it and the control that should get
// the focus.
void tst_invoicelines::entryChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    QTest::newRow("company") << "companyName"
                             << "Complete the entry please."
                             << "Text7";
    QTest::newRow("sale empty") << "sale"
                                << "Complete the entry please."
                                << "Text16";
    QTest::newRow("name") << "productName"
                          << "Enter Item Name Please."
                          << "Text18";
    QTest::newRow("code") << "code"
                          << "Enter Itemcode Please."
                          << "Text17";
    QTest::newRow("quantity") << "quantity"
                              << "Enter Quantity Please."
                              << "Text19";
}

// Starts from a complete entry and spoils a single field, so the message and focus compared at the
// end belong to that field.
void tst_invoicelines::entryChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    PickedItem hit;
    hit.code = "A1";
    hit.name = "Mobile Device";
    hit.companyName = "Nokia";
    hit.modelName = "3310";
    InvoiceEntry e = entryFor(hit, 1, "1", "150");
    // A blank instead of an empty text: a company name made of blanks counts as missing.
    if (field == "companyName")
        e.companyName = " ";
    if (field == "sale")
        e.sale = "";
    if (field == "productName")
        e.productName = "";
    if (field == "code")
        e.code = "";
    // Zero gets the message for a missing quantity.
    if (field == "quantity")
        e.quantity = "0";
    const Check check = checkInvoiceEntry(e);
    // QVERIFY leaves the test when there is no message, so the two lines below read through check
    // only when it holds one.
    QVERIFY(check);
    QCOMPARE(check->text, text);
    QCOMPARE(check->focus, focus);
}

void tst_invoicelines::questions()
{
    InvoiceEntry e;
    e.code = "ACC";
    e.inHand = 3; // the stock when the item was picked
    e.quantity = "2";
    e.cost = "120";
    e.sale = "115";
    // (120 - 115) x 2 pieces = 10.
    QCOMPARE(*lossQuestion(e), QString("You have loss of Rs. 10. Do you want to proceed?"));
    e.sale = "120";
    // Selling at cost is no loss, so no question is asked.
    QVERIFY(!lossQuestion(e));
    e.sale = "0";
    QCOMPARE(checkSalePrice(e)->text, QString("Enter Sale price, please."));

    e.quantity = "5";
    QCOMPARE(checkInHand(e, false, 0)->text, QString("Inhand quantity is : 3"));
    // 3 in hand and the 2 taken before make 5, just what is asked for.
    QVERIFY(!checkInHand(e, true, 2)); // a corrected invoice already took 2 of them
    e.quantity = "3";
    // Selling the whole stock is allowed: 3 asked, 3 in hand.
    QVERIFY(!checkInHand(e, false, 0));
}

void tst_invoicelines::storeAndDelete()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    sell(db, here, "356938035643809", "1", "150");
    sell(db, here, "ACC1", "3", "30");
    sell(db, here, "ACC1", "2", "35");
    sell(db, here, "356938035643817", "1", "160");
    // The two charger sales stay separate lines, each with its own price: 3 x 30 = 90 and 2 x 35 =
    // 70, in all 470.
    QCOMPARE(invoiceTotals(db, here).net, 150.0 + 90 + 70 + 160);
    deleteInvoiceLine(db, here, 2);
    QStringList lines;
    for (const Row &r :
         db.rows("select SNO, Qty from TempInv where CompN = ? order by SNO", {here}))
        lines << QString("%1:%2").arg(toWhole(r.value(0))).arg(toNumber(r.value(1)));
    QCOMPARE(lines.join(' '), QString("1:1 2:2 3:1"));
    QCOMPARE(nextInvoiceSNo(db, here), 4);
}

void tst_invoicelines::storedAmountsAreReadWhole_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refused"); // the refusal's start; empty: stored
    QTest::newRow("sale price as stored") << "sale"
                                          << "150"
                                          << "";
    QTest::newRow("sale price as an exponent") << "sale"
                                               << "1e20"
                                               << "S.Price \"1e20\" is not a number.";
    QTest::newRow("sale price with letters") << "sale"
                                             << "15x"
                                             << "S.Price \"15x\" is not a number.";
    QTest::newRow("quantity as an exponent") << "quantity"
                                             << "2e3"
                                             << "Qty \"2e3\" is not a number.";
    QTest::newRow("cost with a separator") << "cost"
                                           << "1,200"
                                           << "Cost \"1,200\" is not a number.";
    // Unlike the texts above, this one is a number, so the refusal is about its size. Only the
    // start of the message is given here.
    QTest::newRow("sale price beyond the books")
        << "sale"
        << "99999999999999"
        << "S.Price of 99999999999999 is beyond the largest amount";
}

// Whatever path brought the entry, the scratch line holds its amounts as typed or
// none: "1e20" is not stored as a price of 1.
void tst_invoicelines::storedAmountsAreReadWhole()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, refused);
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    // The entry is good as built, with quantity 2 and sale price 150. The data row then replaces
    // one of its amounts.
    InvoiceEntry e = entryFor(searchStock(db, "ACC1").front(), 1, "2", "150");
    (field == "sale" ? e.sale : field == "cost" ? e.cost : e.quantity) = text;
    QString refusal;
    try {
        storeInvoiceLine(db, here, e);
    } catch (const RefusedError &r) {
        refusal = r.refusal.text;
    }
    // In the row that is stored, refused is empty and left(0) is empty as well, so there it is the
    // stored line read further down that decides.
    QCOMPARE(refusal.left(refused.size()), refused);
    if (!refused.isEmpty()) {
        QCOMPARE(invoiceTotals(db, here).lines, 0);
        return;
    }
    const Row line = db.rows("select Qty, Sale, Cost from TempInv where CompN = ?", {here}).front();
    QCOMPARE(toNumber(line.value(0)), 2.0);
    QCOMPARE(toNumber(line.value(1)), 150.0);
    // No cost was typed in that row: the 20 came with the picked charger.
    QCOMPARE(toNumber(line.value(2)), 20.0);
}

// The guiless main starts a QCoreApplication, enough for tests that show no window. The moc file
// is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_invoicelines)
#include "tst_invoicelines.moc"
