// Saving an invoice: one transaction that writes the customer, master, lines,
// devices, stock and ledger; the amount received; correcting a saved invoice.
#include "common/ShopFixture.h"

#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "sales/InvoicePosting.h"

using namespace celvano;
using namespace celvano::test;

namespace {
const QString here = "[ POS1 ]";
const QString there = "[ POS2 ]";
// A fixed moment, so that the date and time stored in InvM can be compared with it.
const QDateTime firstSave(QDate(2026, 3, 5), QTime(11, 30, 0));

// A header with name, address, CNIC and contact filled in, so that a test spoils only what it is
// about. compN has to be the counter whose lines were entered, since the header tells the save
// whose lines to take.
InvoiceHeader header(const QString &code, int type, const QString &received = "0",
                     const QString &compN = here)
{
    InvoiceHeader h;
    h.customerCode = code;
    h.name = "Sana";
    h.address = "Model Town";
    h.cnic = "35202-9";
    h.contact = "0321";
    h.customerType = type;
    h.received = received;
    h.date = firstSave.date();
    h.userId = 3;
    h.compN = compN;
    return h;
}
// Looks in IME1 only. The charger is read by its RNDT instead.
double qtyOf(Database &db, const QString &imei)
{
    return toNumber(db.scalar("select Qty from Devices where IME1 = ?", {imei}));
}
// Row counts of four tables that a save writes to, and the total stock, in one text. Taken before
// and after a refused save, the two must be equal. It holds counts and a sum, so an amount changed
// inside an existing row does not show in it.
QString snapshot(Database &db)
{
    QStringList parts;
    // A table name cannot be bound as a parameter, so it is put into the statement as text; the
    // names come from this fixed list.
    for (const char *table : {"Customer", "InvM", "Invoice", "CustAcc"})
        parts << QString("%1=%2").arg(table).arg(
            db.scalar(QString("select count(*) from %1").arg(table)).toInt());
    parts << "stock=" + QString::number(toNumber(db.scalar("select sum(Qty) from Devices")));
    return parts.join(' ');
}
} // namespace

// Takes invoices from a counter's scratch lines into the saved tables and reads those tables back
// with plain selects. The usual course is a new TestDatabase, buyStock, sell for each line and
// saveInvoice with a header of the same counter. A rule that forbids the save arrives as
// RefusedError, a failing statement as DbError, and the tests of both compare snapshot before and
// after. Editing goes through loadInvoiceForEdit and a second saveInvoice.
class tst_invoiceposting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roadOfOneSale();
    void counterCustomerOwesNothing();
    void newCustomerGetsDefaults();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void editingRemovesALine();
    void handsetIsNotSoldTwice();
    void failureHalfWayLeavesNoTrace();
    void amountsAreReadWholeAndWithinTheBooks_data();
    void amountsAreReadWholeAndWithinTheBooks();
};

// Follows one sale through every table it touches: 150 for the handset and 3 x 25 for the chargers
// make 225. With 100 received, 125 stays on the customer's balance until the receipt at the end
// settles it.
void tst_invoiceposting::roadOfOneSale()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    // The customer starts with a balance of 0, so what it shows after the save comes from this
    // invoice alone.
    db.run("insert into Customer (CID, CName, Typ, Balance) values (4, 'Sana', 0, 0)");
    sell(db, here, "356938035643809", "1", "150");
    sell(db, here, "ACC1", "3", "25");
    InvoiceHeader h = header("4", 0, "100");
    h.prevBalance = 0;
    QVERIFY(!checkInvoiceBeforeSave(db, h, 1));
    const InvoiceSaved saved = saveInvoice(db, h, firstSave);
    QCOMPARE(saved.number, 1);
    QCOMPARE(saved.total, 225.0);

    const Row master =
        db.rows("select CID, BillTot, Rec, PrevBal, USRID from InvM where InvNo = 1").front();
    QCOMPARE(toNumber(master.value(1)), 225.0);
    QCOMPARE(toNumber(master.value(2)), 100.0);
    const Rows lines = db.rows("select SNO, Qty, Profit from Invoice where InvNo = 1 order by SNO");
    QCOMPARE(int(lines.size()), 2);
    QCOMPARE(toNumber(lines[0].value(2)), 30.0); // 150 - 120
    QCOMPARE(toNumber(lines[1].value(2)), 15.0); // 3 x (25 - 20)
    QCOMPARE(qtyOf(db, "356938035643809"), 0.0);
    // 3 of the 10 chargers bought are gone.
    QCOMPARE(toNumber(db.scalar("select Qty from Devices where RNDT = 'ACC1'")), 7.0);
    QCOMPARE(toNumber(db.scalar("select Sale from Devices where RNDT = 'ACC1'")),
             25.0); // follows the last sale
    const Row ledger =
        db.rows("select AmtDue, AmtRec, Details from CustAcc where RefNo = 1 and Loc = 1").front();
    QCOMPARE(toNumber(ledger.value(0)), 225.0);
    QCOMPARE(ledger.value(2).toString(), QString("Sale Inv # :1"));
    // 225 due less 100 received.
    QCOMPARE(toWhole(db.scalar("select Balance from Customer where CID = 4")), 125);

    // The amount takes the place of the 100 received so far and is not added to it: Rec becomes
    // 225, not 325, and the balance falls from 125 to 0.
    postInvoiceReceipt(db, 1, 4, "225");
    QCOMPARE(toNumber(db.scalar("select Rec from InvM where InvNo = 1")), 225.0);
    QCOMPARE(toNumber(db.scalar("select AmtRec from CustAcc where RefNo = 1")), 225.0);
    QCOMPARE(toWhole(db.scalar("select Balance from Customer where CID = 4")), 0);
}

// A customer of type 1 pays the whole 150 at once, so the ledger entry has the same amount due and
// received and neither balance moves from 0.
void tst_invoiceposting::counterCustomerOwesNothing()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    db.run("insert into Customer (CID, CName, Typ, Balance) values (1, 'General', 1, 0)");
    sell(db, here, "356938035643809", "1", "150");
    saveInvoice(db, header("1", 1, "150"), firstSave);
    const Row ledger = db.rows("select AmtDue, AmtRec, Balance from CustAcc").front();
    QCOMPARE(toNumber(ledger.value(0)), toNumber(ledger.value(1)));
    QCOMPARE(toWhole(ledger.value(2)), 0);
    QCOMPARE(toWhole(db.scalar("select Balance from Customer where CID = 1")), 0);
}

// Code 31 is not in Customer yet and the header carries type -99. The save has to create the
// customer with type 0 and fill the empty address, CNIC and contact with defaults. The check
// beforehand lets the empty fields pass here, while for type 0 it asks for CNIC and address.
void tst_invoiceposting::newCustomerGetsDefaults()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    sell(db, here, "ACC1", "1", "30");
    InvoiceHeader h = header("31", -99);
    h.address = h.cnic = h.contact = "";
    QVERIFY(!checkInvoiceBeforeSave(db, h, 1));
    saveInvoice(db, h, firstSave);
    const Row c =
        db.rows("select Address, CNIC, Contact, Typ, Balance from Customer where CID = 31").front();
    QCOMPARE(c.value(0).toString(), QString("Local"));
    QCOMPARE(c.value(1).toString(), QString("000"));
    QCOMPARE(c.value(2).toString(), QString("000"));
    QCOMPARE(toWhole(c.value(3)), 0);
    // One charger at 30 and the default of 0 received: all of it is owed.
    QCOMPARE(toWhole(c.value(4)), 30);
}

// The field column holds a header field and its new value with a colon between them, so "code:"
// empties the code and "code:A1" sets it to A1. "nolines" leaves the scratch lines empty, and an
// empty text changes nothing. Save state 2 is answered as already saved, whatever the entry holds;
// with 1 the entry itself is checked.
void tst_invoiceposting::checksBeforeSaving_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("saveState");
    QTest::addColumn<QString>("text");
    QTest::newRow("no lines") << "nolines" << 1 << "No record to save.";
    QTest::newRow("saved") << "" << 2 << "Record already saved.";
    QTest::newRow("code") << "code:" << 1 << "Enter Customer Code please.";
    QTest::newRow("code letters") << "code:A1" << 1 << "Enter correct Code please.";
    QTest::newRow("name") << "name:" << 1 << "Enter Customer Name, please.";
    QTest::newRow("regular without CNIC") << "cnic:" << 1 << "Enter Customer CNIC, please.";
    QTest::newRow("regular without address")
        << "address: " << 1 << "Enter Customer Address, please.";
}

void tst_invoiceposting::checksBeforeSaving()
{
    QFETCH(QString, field);
    QFETCH(int, saveState);
    QFETCH(QString, text);
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    if (field != "nolines")
        sell(db, here, "ACC1", "1", "30");
    // Type 0 is the kind of customer for whom the check demands CNIC and address.
    InvoiceHeader h = header("4", 0);
    // Everything after the first colon. Without a colon it is empty, and then none of the
    // conditions below uses it.
    const QString value = field.section(':', 1);
    if (field.startsWith("code:"))
        h.customerCode = value;
    if (field.startsWith("name:"))
        h.name = value;
    if (field.startsWith("cnic:"))
        h.cnic = value;
    // The data row gives a single blank, which has to count as no address.
    if (field.startsWith("address:"))
        h.address = value;
    const Check check = checkInvoiceBeforeSave(db, h, saveState);
    QVERIFY(check);
    QCOMPARE(check->text, text);
}

// Saves two handsets, takes one off and saves again under the same number. Afterwards lines,
// ledger and stock must look as if only the second handset had been sold, while the date, time and
// previous balance of the first save stay.
void tst_invoiceposting::editingRemovesALine()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    db.run("insert into Customer (CID, CName, Typ, Balance) values (4, 'Sana', 0, 0)");
    sell(db, here, "356938035643809", "1", "150");
    sell(db, here, "356938035643817", "1", "160");
    InvoiceHeader h = header("4", 0, "50");
    // A figure of the header only: the Customer row has a balance of 0. The 30 must come back when
    // the invoice is loaded and still be in InvM after the correction.
    h.prevBalance = 30;
    const int number = saveInvoice(db, h, firstSave).number;

    LoadedInvoice loaded = loadInvoiceForEdit(db, number, here);
    QVERIFY(loaded.found);
    QCOMPARE(loaded.time, QString("11:30:00"));
    QCOMPARE(loaded.header.prevBalance, 30.0);
    QCOMPARE(loaded.header.customerType, 0);
    QCOMPARE(loaded.amountReceived, 50.0);
    deleteInvoiceLine(db, here, 1);
    // The loaded amount is in amountReceived as a number. The save reads the text in the header,
    // so it is set here.
    loaded.header.received = "50";
    // Two days later on purpose: if the second save wrote its own date, the comparison with
    // firstSave below would fail.
    saveInvoice(db, loaded.header, firstSave.addDays(2));

    QCOMPARE(db.scalar("select count(*) from Invoice where InvNo = ?", {number}).toInt(), 1);
    const Rows ledger = db.rows("select AmtDue from CustAcc where RefNo = ? and Loc = 1", {number});
    // The correction replaces the ledger entry. A second entry, or one still at 310, would charge
    // the customer for the returned handset.
    QCOMPARE(int(ledger.size()), 1);
    QCOMPARE(toNumber(ledger[0].value(0)), 160.0);
    const Row master =
        db.rows("select Dat, STime, PrevBal from InvM where InvNo = ?", {number}).front();
    QCOMPARE(toDate(master.value(0)), firstSave.date());
    // The first eight characters are hours, minutes and seconds; whatever the database puts after
    // them is cut off.
    QCOMPARE(toText(master.value(1)).left(8), QString("11:30:00"));
    QCOMPARE(toNumber(master.value(2)), 30.0);
    QCOMPARE(qtyOf(db, "356938035643809"), 1.0); // back in stock
    QCOMPARE(qtyOf(db, "356938035643817"), 0.0);
    // 160 - 50 = 110. The previous balance of 30 is not added, and nothing is left of the first
    // save's 310 - 50 = 260.
    QCOMPARE(toWhole(db.scalar("select Balance from Customer where CID = 4")), 110);
}

void tst_invoiceposting::handsetIsNotSoldTwice()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    // The lines stay on the screen after a save; a line added and Save again must
    // not sell the first handset a second time.
    sell(db, here, "356938035643809", "1", "150");
    saveInvoice(db, header("1", 1, "150"), firstSave);
    sell(db, here, "ACC1", "1", "30");
    // Taken after the first save, so it includes invoice 1. The second save must add nothing to
    // it.
    QString before = snapshot(db);
    try {
        // 180 pays for both lines, 150 + 30, so the amount received gives no cause for a refusal.
        saveInvoice(db, header("1", 1, "180"), firstSave);
        // Reached only when the save went through; QFAIL then ends the test.
        QFAIL("the handset was sold twice");
    } catch (const RefusedError &e) {
        QVERIFY2(e.refusal.text.contains("no longer in stock: it was sold on invoice 1"),
                 qPrintable(e.refusal.text));
    }
    QCOMPARE(snapshot(db), before);

    // Two counters with the same handset on their lines: the second save is refused.
    sell(db, there, "356938035643817", "1", "150");
    // The first handset is still on this counter's lines. Left there, it would cause the refusal
    // again, and the handset both counters hold would not be tested.
    clearInvoiceLines(db, here);
    // The search still finds the handset although the other counter has it on a line: stock goes
    // down when an invoice is saved, not when a line is entered.
    storeInvoiceLine(db, here, entryFor(searchStock(db, "356938035643817").front(), 1, "1", "155"));
    saveInvoice(db, header("1", 1, "150", there), firstSave);
    // The save of the other counter has just changed the tables, so the state to compare with is
    // taken anew.
    before = snapshot(db);
    QVERIFY_THROWS_EXCEPTION(RefusedError, saveInvoice(db, header("1", 1, "155"), firstSave));
    QCOMPARE(snapshot(db), before);
}

// A trigger makes the ledger insert fail in the middle of a save. Whatever was written before it
// has to be undone, so counts and stock must be those from before the save.
void tst_invoiceposting::failureHalfWayLeavesNoTrace()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    sell(db, here, "356938035643809", "1", "150");
    // PostgreSQL wants a function for the trigger to execute, SQLite takes the statement inside
    // the trigger itself. Both raise an error at the first insert into CustAcc.
    if (TestDatabase::onPostgres()) {
        db.run("create function refuse_ledger() returns trigger language plpgsql as "
               "$$ begin raise exception 'injected failure'; end $$");
        db.run("create trigger refuse_ledger before insert on CustAcc for each row execute "
               "function refuse_ledger()");
    } else {
        db.run("create trigger refuse_ledger before insert on CustAcc begin select raise(abort, "
               "'injected failure'); end");
    }
    const QString before = snapshot(db);
    // Customer 9 does not exist, so the save has a new customer to write too and the snapshot
    // would show one left behind. The failure has to arrive as DbError, not as a refusal.
    QVERIFY_THROWS_EXCEPTION(DbError, saveInvoice(db, header("9", -99), firstSave));
    QCOMPARE(snapshot(db), before);
    QCOMPARE(qtyOf(db, "356938035643809"), 1.0);
}

void tst_invoiceposting::amountsAreReadWholeAndWithinTheBooks_data()
{
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("refused"); // the refusal's title; empty: saved
    QTest::newRow("whole") << "150"
                           << "1000"
                           << "";
    QTest::newRow("received with a thousands separator") << "150"
                                                         << "1,000"
                                                         << "Invalid Number";
    QTest::newRow("received as an exponent") << "150"
                                             << "1e20"
                                             << "Invalid Number";
    QTest::newRow("received with letters") << "150"
                                           << "12abc"
                                           << "Invalid Number";
    // This is a number, but too large a one, and gets a title of its own.
    QTest::newRow("sale price beyond the books") << "999999999999999999999"
                                                 << "0"
                                                 << "Amount Too Large";
    // Sale prices are whole amounts: a fraction is refused like a text that is no number, not
    // rounded.
    QTest::newRow("a fraction of a sale price") << "150.5"
                                                << "0"
                                                << "Invalid Number";
}

// Whatever path brought the line, the save reads the amounts whole and keeps them
// within what the books take: nothing is written otherwise.
void tst_invoiceposting::amountsAreReadWholeAndWithinTheBooks()
{
    QFETCH(QString, sale);
    QFETCH(QString, received);
    QFETCH(QString, refused);
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    db.run("insert into Customer (CID, CName, Typ, Balance) values (4, 'Sana', 0, 0)");
    sell(db, here, "356938035643809", "1", "150");
    // The line is stored with a good price and then changed directly in TempInv, past the checks
    // of storeInvoiceLine, so the refusal has to come from saveInvoice. With a quantity of 1 the
    // net equals the price.
    db.run("update TempInv set Sale = ?, Net = ?", {sale.toDouble(), sale.toDouble()});
    const QString before = snapshot(db);
    // Stays empty when the save succeeds, which is what the first data row expects.
    QString title;
    try {
        saveInvoice(db, header("4", 0, received), firstSave);
    } catch (const RefusedError &e) {
        title = e.refusal.title;
    }
    QCOMPARE(title, refused);
    if (!refused.isEmpty())
        QCOMPARE(snapshot(db), before);
    // The books must add up after a refusal as well as after a save.
    QCOMPARE(recomputeEverything(db), QStringList());
}

QTEST_GUILESS_MAIN(tst_invoiceposting)
#include "tst_invoiceposting.moc"
