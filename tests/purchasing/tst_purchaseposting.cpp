// Saving a purchase: one transaction that writes the supplier, master, lines,
// devices, stock and ledger; paying it; bringing it back for correction.
#include "common/ShopFixture.h"

#include "foundation/Database.h"
#include "purchasing/PurchasePosting.h"

using namespace celvano;
using namespace celvano::test;

namespace {
// store(), the header's compN, loadPurchaseForEdit() and deletePurchaseLine() are all given this
// one name, which ties the lines on the screen to the header being saved.
const QString here = "[ POS1 ]";
// A fixed moment instead of the clock, so the editing test can expect exactly 1 March and 10:15:00
// back.
const QDateTime firstSave(QDate(2026, 3, 1), QTime(10, 15, 0));

// Fills every field the checks ask for, so a test changes only the one it is about. The blanks
// round the name matter: the tests expect the stored name without them. The payment is text, as
// typed.
PurchaseHeader header(const QString &code, const QString &payment = "0")
{
    PurchaseHeader h;
    h.supplierCode = code;
    h.name = " Ahmad Traders ";
    h.address = "Hall Road";
    h.cnic = "35202-1";
    h.contact = "0300";
    h.payment = payment;
    h.date = firstSave.date();
    h.userId = 2;
    h.compN = here;
    return h;
}
// SQL cannot bind a table name as a parameter, so it is joined into the text; pass only fixed
// names, as the calls here do.
int count(Database &db, const QString &table)
{
    return db.scalar("select count(*) from " + table).toInt();
}
// Reduces the posted tables to one line of text, so that two moments can be compared with a single
// QCOMPARE. It holds row counts and the total stock, not the contents of rows, and leaves out
// TempPurch, whose lines are expected to outlive a save.
QString snapshot(Database &db)
{
    QStringList parts;
    for (const char *table : {"Supplier", "PurchM", "Purchase", "Devices", "SuppAcc"})
        parts << QString("%1=%2").arg(table).arg(count(db, table));
    // With no devices the SQL sum is null, not 0; both snapshots pass it through the same
    // conversion, so they still compare equal.
    parts << "stock=" + QString::number(toNumber(db.scalar("select sum(Qty) from Devices")));
    return parts.join(' ');
}
} // namespace

// Each test opens its own TestDatabase and fills it from nothing, so the tests can run in any
// order and the first purchase saved gets number 1 unless rows are put in beforehand.
class tst_purchaseposting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void postsTheExamplePurchase();
    void generalSupplierPaysInFull();
    void newSupplierIsCreated();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void editingKeepsNumberDateAndLedgerRow();
    void linesOnScreenAreNotPostedTwice();
    void failureHalfWayLeavesNoTrace();
};

// Follows one purchase to the last figure: two handsets at 300 and ten accessories at 20 make 800,
// of which 500 is paid at once.
void tst_purchaseposting::postsTheExamplePurchase()
{
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    // The supplier is already known and already owed 100, so the save has to add to a balance and
    // replace the short name, not insert a new row.
    db.run("insert into Supplier (SID, SName, Typ, Balance) values (5, 'Ahmad', 0, 100)");
    db.run("insert into SuppAcc (SNO, SID, Dat, AmtDue, AmtPaid, RefNo, Loc) values (1, 5, "
           "'2026-01-01', 100, 0, 0, 0)");
    // Four of the accessory are in stock beforehand, so buying ten more must raise this row to 14
    // and not add a second one.
    db.run(
        "insert into Devices (RNDT, PName, ITM, Qty, CTID) values ('ACC1', 'Charger', 1, 4, 12)");
    db.run("insert into Purchase (CRD, SNO, RNDT, Qty) values (99, 1, 'ACC1', 4)");
    // The highest purchase number is now 99, which is why the save below must answer 100.
    db.run("insert into PurchM (CRD) values (99)");
    store(db, here, handset("356938035643809"));
    store(db, here, handset("356938035643817"));
    store(db, here, accessory("ACC1", 10));

    const PurchaseSaved saved = savePurchase(db, header("5", "500"), firstSave);
    QCOMPARE(saved.number, 100);
    QCOMPARE(saved.total, 800.0);
    QCOMPARE(db.scalar("select count(*) from PurchM where CRD = 100").toInt(), 1);
    // Sorting by SNO puts the accessory, stored last, at index 2; without the order the engine may
    // return the lines in any sequence.
    const Rows lines = db.rows("select SNO, Qty, ITM from Purchase where CRD = 100 order by SNO");
    QCOMPARE(int(lines.size()), 3);
    QCOMPARE(toNumber(lines[2].value(1)), 10.0);
    // ITM = 0 picks out the handsets, one row of quantity 1 for each; the accessory has ITM 1 and
    // is not counted.
    QCOMPARE(
        db.scalar("select count(*) from Devices where ITM = 0 and Qty = 1 and CTID = 12").toInt(),
        2);
    QCOMPARE(toNumber(db.scalar("select Qty from Devices where RNDT = 'ACC1'")), 14.0);
    QCOMPARE(toWhole(db.scalar("select CTID from Devices where RNDT = 'ACC1'")), 12); // not changed
    // The opening row put in above has RefNo 0 and Loc 0, so this condition finds only the row
    // written by the save.
    const Row ledger = db.rows("select AmtDue, AmtPaid, Details, BillTot, USRID from SuppAcc where "
                               "RefNo = 100 and Loc = 1")
                           .front();
    QCOMPARE(toNumber(ledger.value(0)), 800.0);
    QCOMPARE(toNumber(ledger.value(1)), 500.0);
    QCOMPARE(ledger.value(2).toString(), QString("Purchase card  # :100"));
    // 100 owed before, plus 800 due, less 500 paid.
    QCOMPARE(toWhole(db.scalar("select Balance from Supplier where SID = 5")),
             400); // raised by 300
    QCOMPARE(db.scalar("select SName from Supplier where SID = 5").toString(),
             QString("Ahmad Traders"));
    QCOMPARE(count(db, "TempPurch"), 3); // the lines stay on the screen

    // The amount replaces what was paid before and is not added to it: 100 + 800 - 800 leaves 100,
    // whereas paying 500 and 800 would leave -400.
    postPurchasePayment(db, 100, 5, "800");
    QCOMPARE(toWhole(db.scalar("select Balance from Supplier where SID = 5")), 100);
}

// A supplier of Typ 1 never runs up a debt here: although the payment says 0, the ledger row shows
// the full amount as paid and the balance stays 0.
void tst_purchaseposting::generalSupplierPaysInFull()
{
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    db.run("insert into Supplier (SID, SName, Typ, Balance) values (1, 'General', 1, 0)");
    store(db, here, handset("356938035643809"));
    savePurchase(db, header("1", "0"), firstSave); // the payment box was not followed
    const Row ledger =
        db.rows("select AmtDue, AmtPaid, Balance from SuppAcc where RefNo = 1").front();
    QCOMPARE(toNumber(ledger.value(0)), toNumber(ledger.value(1)));
    QCOMPARE(toWhole(ledger.value(2)), 0);
    QCOMPARE(toWhole(db.scalar("select Balance from Supplier where SID = 1")), 0);
}

// No supplier 25 is put in beforehand, so the save itself must write the row from the header. Two
// accessories at 20 with nothing paid leave 40 owed.
void tst_purchaseposting::newSupplierIsCreated()
{
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    store(db, here, accessory("ACC9", 2));
    savePurchase(db, header("25"), firstSave);
    const Row s =
        db.rows("select SName, Address, CNIC, Contact, Typ, Balance from Supplier where SID = 25")
            .front();
    QCOMPARE(s.value(0).toString(), QString("Ahmad Traders"));
    QCOMPARE(s.value(3).toString(), QString("0300"));
    QCOMPARE(toWhole(s.value(4)), 0);
    QCOMPARE(toWhole(s.value(5)), 40);
}

// A field of the form "name:value" overwrites that part of a good header; "nolines" leaves the
// screen without lines, and an empty field changes nothing, so only the save state can cause the
// refusal. The CNIC row holds one blank, which must count as missing.
void tst_purchaseposting::checksBeforeSaving_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("saveState");
    QTest::addColumn<QString>("text");
    QTest::newRow("no lines") << "nolines" << 1 << "No record to save.";
    QTest::newRow("saved") << "" << 2 << "Record already saved.";
    QTest::newRow("no code") << "code:" << 1 << "Enter Supplier Code please.";
    QTest::newRow("code not numeric") << "code:5a" << 1 << "Enter correct Code please.";
    QTest::newRow("no name") << "name:" << 1 << "Enter Supplier Name, please.";
    QTest::newRow("no CNIC") << "cnic: " << 1 << "Enter Supplier CNIC, please.";
    QTest::newRow("no contact") << "contact:" << 1 << "Enter Supplier Contact, please.";
}

void tst_purchaseposting::checksBeforeSaving()
{
    QFETCH(QString, field);
    QFETCH(int, saveState);
    QFETCH(QString, text);
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    if (field != "nolines")
        store(db, here, accessory("ACC1", 1));
    PurchaseHeader h = header("1");
    // Takes everything after the first colon: "code:5a" gives "5a" and "name:" gives an empty
    // text. Without a colon the result is empty too, but then no branch below uses it.
    const QString value = field.section(':', 1);
    if (field.startsWith("code:"))
        h.supplierCode = value;
    if (field.startsWith("name:"))
        h.name = value;
    if (field.startsWith("cnic:"))
        h.cnic = value;
    if (field.startsWith("contact:"))
        h.contact = value;
    const Check check = checkPurchaseBeforeSave(db, h, saveState);
    // Has to come before the text is read: QVERIFY leaves the test when there is no refusal, so an
    // empty check is not dereferenced.
    QVERIFY(check);
    QCOMPARE(check->text, text);
}

// Saves 800 with 100 paid, takes a handset off and saves again three days later. The second save
// must replace the first in every table, not add to it.
void tst_purchaseposting::editingKeepsNumberDateAndLedgerRow()
{
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    store(db, here, handset("356938035643809"));
    store(db, here, handset("356938035643817"));
    store(db, here, accessory("ACC1", 10));
    const int number = savePurchase(db, header("5", "100"), firstSave).number;

    // The header that comes back, not a fresh one from header(), goes into the second save; a
    // fresh header would ask for a new purchase, which linesOnScreenAreNotPostedTwice() shows
    // being refused.
    LoadedPurchase loaded = loadPurchaseForEdit(db, number, here);
    QVERIFY(loaded.found);
    QCOMPARE(loaded.header.name, QString("Ahmad Traders"));
    QCOMPARE(loaded.amountPaid, 100.0);
    // One past the three lines loaded, so a line added next cannot take a used number.
    QCOMPARE(loaded.nextSNo, 4);
    QCOMPARE(count(db, "TempPurch"), 3);
    deletePurchaseLine(db, here, 2);
    loaded.header.payment = "100";
    savePurchase(db, loaded.header, firstSave.addDays(3));

    QCOMPARE(db.scalar("select count(*) from Purchase where CRD = ?", {number}).toInt(), 2);
    QCOMPARE(count(db, "PurchM"), 1);
    const Row master = db.rows("select Dat, STime from PurchM").front();
    // The second save is passed 4 March, yet the master must keep the day and time of the first.
    QCOMPARE(toDate(master.value(0)), firstSave.date());
    // Only hh:mm:ss is compared; anything the stored time carries after that is ignored.
    QCOMPARE(toText(master.value(1)).left(8), QString("10:15:00"));
    QCOMPARE(count(db, "SuppAcc"), 1);
    QCOMPARE(
        toNumber(db.scalar("select AmtDue from SuppAcc where RefNo = ? and Loc = 1", {number})),
        500.0);
    // The handset taken off the purchase is no longer in stock.
    QCOMPARE(toNumber(db.scalar("select sum(Qty) from Devices where ITM = 0")), 1.0);
    // The corrected total is 300 + 200 = 500, and 100 is paid. Had the first posting not been
    // taken back, its 700 would still be included.
    QCOMPARE(toWhole(db.scalar("select Balance from Supplier where SID = 5")), 400);

    // Asking for a purchase that does not exist still clears the lines on the screen.
    QVERIFY(!loadPurchaseForEdit(db, 77, here).found);
    QCOMPARE(count(db, "TempPurch"), 0);
}

// A save leaves its lines in TempPurch, so saving again with a new header offers the same handset
// a second time. The whole save must be refused, including the accessory that was not posted
// before.
void tst_purchaseposting::linesOnScreenAreNotPostedTwice()
{
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    store(db, here, handset("356938035643809"));
    savePurchase(db, header("5"), firstSave);
    store(db, here, accessory("ACC1", 3)); // one more line after the save, then Save again
    const QString before = snapshot(db);
    try {
        savePurchase(db, header("5"), firstSave);
        // QFAIL returns from the test, so the snapshot comparison below is reached only after the
        // refusal was caught.
        QFAIL("the handset was posted twice");
    } catch (const RefusedError &e) {
        QVERIFY2(e.refusal.text.contains("already on purchase 1"), qPrintable(e.refusal.text));
    }
    QCOMPARE(snapshot(db), before);
}

void tst_purchaseposting::failureHalfWayLeavesNoTrace()
{
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    store(db, here, handset("356938035643809"));
    store(db, here, accessory("ACC1", 10));
    // The ledger row is written late in the save: make it fail there.
    if (TestDatabase::onPostgres()) {
        // A PostgreSQL trigger can only call a function, so the function must exist first.
        db.run("create function refuse_ledger() returns trigger language plpgsql as "
               "$$ begin raise exception 'injected failure'; end $$");
        db.run("create trigger refuse_ledger before insert on SuppAcc for each row execute "
               "function refuse_ledger()");
    } else {
        // In SQLite raise(abort) undoes only the failing statement and keeps the transaction open,
        // so the earlier writes disappear only if the save rolls them back.
        db.run("create trigger refuse_ledger before insert on SuppAcc begin select raise(abort, "
               "'injected failure'); end");
    }
    const QString before = snapshot(db);
    try {
        // Supplier 25 is new, so the rollback has to remove a supplier row as well as the
        // purchase.
        savePurchase(db, header("25", "10"), firstSave);
        QFAIL("the save went through");
    } catch (const DbError &e) {
        QVERIFY2(e.text().contains("injected failure"), qPrintable(e.text()));
    }
    QCOMPARE(snapshot(db), before);
    // The snapshot leaves these lines out, so they are checked here: both remain and the save can
    // be tried again.
    QCOMPARE(count(db, "TempPurch"), 2);
    // A transaction left open would swallow the next save into itself.
    QCOMPARE(db.transactionDepth(), 0);
}

QTEST_GUILESS_MAIN(tst_purchaseposting)
#include "tst_purchaseposting.moc"
