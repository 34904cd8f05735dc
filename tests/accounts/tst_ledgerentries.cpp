// Manual ledger entries: what they do to a party's ledger and balance.
#include "common/TestDatabase.h"

#include <QTest>

#include <limits>

#include "accounts/LedgerEntries.h"
#include "foundation/Database.h"
#include "foundation/Refusal.h"

using namespace celvano;
using namespace celvano::test;

// Saves entries straight through saveCustomerEntry and saveSupplierEntry, with no screen involved,
// and then reads the ledger and party tables back to see what was written. Each test function
// opens its own TestDatabase and inserts the parties it needs, so no rows pass from one case to
// the next. The first test follows an entry from insert to change, carrying the id and version
// returned by one save into the next. The two data-driven tests offer entries that must raise
// RefusedError and check that row counts and stored balances have not moved.
class tst_ledgerentries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void manualEntries();
    void amountsBeyondTheBooksAreRefused_data();
    void amountsBeyondTheBooksAreRefused();
    void entriesTheBooksCannotTakeAreRefused_data();
    void entriesTheBooksCannotTakeAreRefused();
};

void tst_ledgerentries::manualEntries()
{
    TestDatabase t;
    Database &db = t.db();
    db.run("insert into Customer (CID, CName, Typ, Balance) values (4, 'Sana', 0, 0)");
    LedgerEntry charge{4, QDate(2026, 3, 1), "Opening", 2000, 0, 1};
    QCOMPARE(saveCustomerEntry(db, charge).balance, 2000);
    LedgerEntry receipt{4, QDate(2026, 3, 2), "Cash", 0, 500, 1};
    const SavedEntry saved = saveCustomerEntry(db, receipt);
    QCOMPARE(saved.balance, 1500);
    QCOMPARE(saved.sno, 2);
    QCOMPARE(saved.version, 0);
    // Values are read by their position in this select, so a change to the column list shifts the
    // indexes below. SNO alone picks the row because only one customer has entries here.
    const Row row =
        db.rows("select AmtRec, AmtDue, Loc, RefNo, BillTot, Balance from CustAcc where SNO = 2")
            .front();
    QCOMPARE(toNumber(row.value(0)), 500.0);
    QCOMPARE(toWhole(row.value(2)), 0);
    QCOMPARE(toWhole(row.value(5)), 1500);
    // Changing the entry as it was saved changes that entry and keeps its date.
    receipt.lowers = 700;
    receipt.date = QDate(2026, 5, 5);
    // The id and version turn the next save into a change of the stored row. Without them the same
    // struct would be saved as a further entry, as it was the first time.
    receipt.entryId = saved.entryId;
    receipt.version = saved.version;
    const SavedEntry changed = saveCustomerEntry(db, receipt);
    // The new amount replaces the old one: 2000 - 700 = 1300, not 1500 - 700.
    QCOMPARE(changed.balance, 1300);
    QCOMPARE(changed.sno, 2);
    QCOMPARE(changed.entryId, saved.entryId);
    QCOMPARE(changed.version, 1);
    QCOMPARE(toDate(db.scalar("select Dat from CustAcc where SNO = 2")), QDate(2026, 3, 2));
    QCOMPARE(db.scalar("select count(*) from CustAcc").toInt(), 2);

    db.run("insert into Supplier (SID, SName, Typ, Balance) values (5, 'S', 0, 0)");
    // A payment with nothing owed takes the balance below zero, so a negative balance is valid
    // even though negative amounts are refused.
    QCOMPARE(saveSupplierEntry(db, {5, QDate(2026, 3, 1), "Paid", 0, 300, 1}).balance, -300);
}

void tst_ledgerentries::amountsBeyondTheBooksAreRefused_data()
{
    QTest::addColumn<double>("raises");
    QTest::addColumn<double>("lowers");
    QTest::newRow("twenty digits due") << 1e20 << 0.0;
    QTest::newRow("twenty digits received") << 0.0 << 1e20;
    QTest::newRow("a balance beyond the books") << 6e11 << 0.0; // on top of 6e11 owed
}

// An entry the whole-number balance columns could not hold is refused, and the
// ledger stays as it was.
void tst_ledgerentries::amountsBeyondTheBooksAreRefused()
{
    QFETCH(double, raises);
    QFETCH(double, lowers);
    TestDatabase t;
    Database &db = t.db();
    db.run("insert into Customer (CID, CName, Typ, Balance) values (4, 'Sana', 0, 0)");
    // 6e11 is accepted by itself. The third data row is therefore refused for the sum, 6e11 + 6e11
    // = 1.2e12, and not for its own amount.
    QCOMPARE(saveCustomerEntry(db, {4, QDate(2026, 3, 1), "Opening", 6e11, 0, 1}).balance,
             qint64(6e11));
    QVERIFY_THROWS_EXCEPTION(
        RefusedError, saveCustomerEntry(db, {4, QDate(2026, 3, 2), "More", raises, lowers, 1}));
    QCOMPARE(db.scalar("select count(*) from CustAcc").toInt(), 1);
    QCOMPARE(toWhole(db.scalar("select Balance from Customer")), qint64(6e11));
}

void tst_ledgerentries::entriesTheBooksCannotTakeAreRefused_data()
{
    QTest::addColumn<bool>("customer");
    QTest::addColumn<int>("party");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("raises");
    QTest::addColumn<double>("lowers");
    QTest::addColumn<QString>("message");
    const QDate day(2026, 3, 2);
    // NaN compares false with every number, so a check such as "amount < 0" would let it through;
    // it needs rows of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString notAnAmount = "is not an amount the books take";
    const QString outsideTheDates = "is outside the dates the books take";
    QTest::newRow("negative receipt") << true << 4 << day << 0.0 << -1000.0 << notAnAmount;
    QTest::newRow("negative charge") << true << 4 << day << -1000.0 << 0.0 << notAnAmount;
    QTest::newRow("negative payment") << false << 4 << day << 0.0 << -1000.0 << notAnAmount;
    QTest::newRow("NaN received") << true << 4 << day << 0.0 << nan << notAnAmount;
    QTest::newRow("NaN owed") << false << 4 << day << nan << 0.0 << notAnAmount;
    QTest::newRow("no such customer")
        << true << 9 << day << 0.0 << 500.0 << "There is no customer of code 9";
    QTest::newRow("no such supplier")
        << false << 9 << day << 0.0 << 500.0 << "There is no supplier of code 9";
    // The last day of 1899 and the first day of 2201 lie just outside the accepted range, one
    // tried on each ledger.
    QTest::newRow("dated before the books")
        << true << 4 << QDate(1899, 12, 31) << 0.0 << 500.0 << outsideTheDates;
    QTest::newRow("dated after the books")
        << false << 4 << QDate(2201, 1, 1) << 0.0 << 500.0 << outsideTheDates;
}

// Whatever path brings an entry, the save itself refuses what the books cannot take,
// and the ledgers stay as they were.
void tst_ledgerentries::entriesTheBooksCannotTakeAreRefused()
{
    QFETCH(bool, customer);
    QFETCH(int, party);
    QFETCH(QDate, date);
    QFETCH(double, raises);
    QFETCH(double, lowers);
    QFETCH(QString, message);
    TestDatabase t;
    Database &db = t.db();
    db.run("insert into Customer (CID, CName, Typ, Balance) values (4, 'Sana', 0, 0)");
    // Both parties have code 4, so only the customer flag decides which ledger an entry goes to,
    // and code 9 exists on neither side.
    db.run("insert into Supplier (SID, SName, Typ, Balance) values (4, 'Sana', 0, 0)");
    saveCustomerEntry(db, {4, QDate(2026, 3, 1), "Opening", 2000, 0, 1});
    saveSupplierEntry(db, {4, QDate(2026, 3, 1), "Opening", 2000, 0, 1});
    const LedgerEntry entry{party, date, "Cash", raises, lowers, 1};
    // The exception is caught by hand because its message is compared too, to show that the entry
    // was refused for the expected reason.
    try {
        customer ? saveCustomerEntry(db, entry) : saveSupplierEntry(db, entry);
        QFAIL("the entry was saved");
    } catch (const RefusedError &refused) {
        QVERIFY2(refused.refusal.text.contains(message), qPrintable(refused.refusal.text));
    }
    // Both ledgers are counted whichever one the entry was meant for, so a row written to the
    // wrong side would show up as well.
    for (const char *ledger : {"CustAcc", "SuppAcc"})
        QCOMPARE(db.scalar(QString("select count(*) from %1").arg(ledger)).toInt(), 1);
    QCOMPARE(toWhole(db.scalar("select Balance from Customer where CID = 4")), 2000);
    QCOMPARE(toWhole(db.scalar("select Balance from Supplier where SID = 4")), 2000);
}

QTEST_GUILESS_MAIN(tst_ledgerentries)
#include "tst_ledgerentries.moc"
