// Manual ledger entries: what they do to a party's ledger and balance.
#include "common/TestDatabase.h"

#include <QTest>

#include "accounts/LedgerEntries.h"
#include "foundation/Database.h"
#include "foundation/Refusal.h"

using namespace celvano;
using namespace celvano::test;

class tst_ledgerentries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void manualEntries();
    void amountsBeyondTheBooksAreRefused_data();
    void amountsBeyondTheBooksAreRefused();
};

void tst_ledgerentries::manualEntries()
{
    TestDatabase t;
    Database &db = t.db();
    db.run("insert into Customer (CID, CName, Typ, Balance) values (4, 'Sana', 0, 0)");
    LedgerEntry charge{4, 1, QDate(2026, 3, 1), "Opening", 2000, 0, 1};
    QCOMPARE(saveCustomerEntry(db, charge), 2000);
    LedgerEntry receipt{4, 2, QDate(2026, 3, 2), "Cash", 0, 500, 1};
    QCOMPARE(saveCustomerEntry(db, receipt), 1500);
    const Row row =
        db.rows("select AmtRec, AmtDue, Loc, RefNo, BillTot, Balance from CustAcc where SNO = 2")
            .front();
    QCOMPARE(toNumber(row.value(0)), 500.0);
    QCOMPARE(toWhole(row.value(2)), 0);
    QCOMPARE(toWhole(row.value(5)), 1500);
    // Saving the same number again changes that entry and keeps its date.
    receipt.lowers = 700;
    receipt.date = QDate(2026, 5, 5);
    QCOMPARE(saveCustomerEntry(db, receipt), 1300);
    QCOMPARE(toDate(db.scalar("select Dat from CustAcc where SNO = 2")), QDate(2026, 3, 2));

    db.run("insert into Supplier (SID, SName, Typ, Balance) values (5, 'S', 0, 0)");
    QCOMPARE(saveSupplierEntry(db, {5, 1, QDate(2026, 3, 1), "Paid", 0, 300, 1}), -300);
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
    QCOMPARE(saveCustomerEntry(db, {4, 1, QDate(2026, 3, 1), "Opening", 6e11, 0, 1}), qint64(6e11));
    QVERIFY_THROWS_EXCEPTION(
        RefusedError, saveCustomerEntry(db, {4, 2, QDate(2026, 3, 2), "More", raises, lowers, 1}));
    QCOMPARE(db.scalar("select count(*) from CustAcc").toInt(), 1);
    QCOMPARE(toWhole(db.scalar("select Balance from Customer")), qint64(6e11));
}

QTEST_GUILESS_MAIN(tst_ledgerentries)
#include "tst_ledgerentries.moc"
