// Emptying groups of data: what each group takes, and all or nothing.
#include "common/TestDatabase.h"
#include "maintenance/DataClear.h"

#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {
using G = ClearGroup;

// The order here is part of the tests: emptied() walks this list, so an expected list must name
// its tables in the same order to compare equal. fill() adds nothing to Info, yet the "nothing"
// row expects no empty table, so a new TestDatabase must already hold a row there.
const QStringList tables{"Customer", "Supplier", "DevModels", "Devices", "Bank",     "BStat",
                         "ExpHead",  "Expenses", "Company",   "CustAcc", "SuppAcc",  "InvM",
                         "Invoice",  "InvR",     "InvoiceR",  "PurchM",  "Purchase", "PRetM",
                         "PReturn",  "Category", "USR",       "Info"};

// One row in every table the emptying may touch, and in some it never does.
void fill(Database &db)
{
    // Master rows go in before the rows that carry their keys (CID 1, SID 1, BID 1, RNDT 'A1'), so
    // each reference has its row when it is inserted.
    db.run("insert into Customer (CID, CName) values (1, 'C')");
    db.run("insert into Supplier (SID, SName) values (1, 'S')");
    db.run("insert into DevModels (MdID, MdName) values (1, 'M')");
    db.run("insert into Devices (RNDT, PName) values ('A1', 'D')");
    db.run("insert into Bank (BID, Name) values (1, 'B')");
    db.run("insert into BStat (Nbr, BID) values (1, 1)");
    db.run("insert into ExpHead (EHead, HName) values (1, 'E')");
    db.run("insert into Expenses (SNO, EHead) values (1, 1)");
    db.run("insert into Company (CMP, CName) values (1, 'Co')");
    db.run("insert into CustAcc (SNO, CID) values (1, 1)");
    db.run("insert into SuppAcc (SNO, SID) values (1, 1)");
    db.run("insert into InvM (InvNo, CID) values (1, 1)");
    db.run("insert into Invoice (InvNo, SNO, RNDT) values (1, 1, 'A1')");
    db.run("insert into InvR (InvNo, CID) values (1, 1)");
    db.run("insert into InvoiceR (InvNo, SNO, RNDT) values (1, 1, 'A1')");
    db.run("insert into PurchM (CRD, SID) values (1, 1)");
    db.run("insert into Purchase (CRD, SNO, RNDT) values (1, 1, 'A1')");
    db.run("insert into PRetM (Crd, SID) values (1, 1)");
    db.run("insert into PReturn (Crd, SNO, RNDT) values (1, 1, 'A1')");
    // Category and USR are in no expected list. A group that reached them would add a name to the
    // result and fail its row.
    db.run("insert into Category (CTID, CatName) values (1, 'Cat')");
    db.run("insert into USR (UsrID, Login) values (1, 'U')");
}

// Returns the tables without rows, in the order of `tables`. It reads the whole list, so it shows
// a table emptied by mistake as well as one that was missed.
QStringList emptied(Database &db)
{
    QStringList out;
    for (const QString &table : tables)
        if (db.scalar("select count(*) from " + table).toInt() == 0)
            out << table;
    return out;
}

// The choice is indexed by the group's number and starts all false, so only the named groups are
// ticked. It does not add the groups that a leading group locks: chosen({G::Customer}) leaves
// SaleRecord false, and a test that wants both must name both.
ClearChoice chosen(std::initializer_list<G> groups)
{
    ClearChoice choice{};
    for (G g : groups)
        choice[size_t(g)] = true;
    return choice;
}
} // namespace

// QTest keeps column values in QVariant, which needs the type registered for addColumn and QFETCH.
Q_DECLARE_METATYPE(ClearChoice)

class tst_dataclear : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void groupsEmptyTheirTables_data();
    void groupsEmptyTheirTables();
    void aFailureDeletesNothing();
    void leadingGroupsLockTheirs();
};

// Qt Test pairs this with groupsEmptyTheirTables by the _data ending and runs that test once for
// each row added here.
void tst_dataclear::groupsEmptyTheirTables_data()
{
    QTest::addColumn<ClearChoice>("choice");
    QTest::addColumn<QStringList>("expected");
    // This row also checks fill(): a listed table left without a row would appear as emptied here.
    QTest::newRow("nothing") << chosen({}) << QStringList();
    // The sale returns (InvR, InvoiceR) go with the customer accounts, while the sales themselves
    // go with the sale record.
    QTest::newRow("customer accounts")
        << chosen({G::CustomerAccounts}) << QStringList{"CustAcc", "InvR", "InvoiceR"};
    QTest::newRow("sale record") << chosen({G::SaleRecord}) << QStringList{"InvM", "Invoice"};
    QTest::newRow("purchase record")
        << chosen({G::PurchaseRecord}) << QStringList{"PurchM", "Purchase", "PRetM", "PReturn"};
    QTest::newRow("devices") << chosen({G::Devices}) << QStringList{"DevModels", "Devices"};
    QTest::newRow("other tables") << chosen({G::OtherTables})
                                  << QStringList{"Bank", "BStat", "ExpHead", "Expenses", "Company"};
    // The result is the customer's own table plus those of the two rows above: 1 + 2 + 3 = 6
    // tables. Supplier and purchase tables must stay.
    QTest::newRow("customer with what it locks")
        << chosen({G::Customer, G::SaleRecord, G::CustomerAccounts})
        << QStringList{"Customer", "CustAcc", "InvM", "Invoice", "InvR", "InvoiceR"};
}

void tst_dataclear::groupsEmptyTheirTables()
{
    QFETCH(ClearChoice, choice);
    QFETCH(QStringList, expected);
    // A new database for each row, so what one row deletes cannot make the next one pass.
    TestDatabase t;
    fill(t.db());
    emptyDatabase(t.db(), choice);
    QCOMPARE(emptied(t.db()), expected);
}

// Makes the emptying fail part of the way through, then checks that the deletions already done
// were taken back.
void tst_dataclear::aFailureDeletesNothing()
{
    TestDatabase t;
    fill(t.db());
    // A table the purchase record needs is gone: its deletion fails after the
    // customers, suppliers and ledgers were already deleted in the same run.
    // (PostgreSQL keeps the views that read it unless they go with it.)
    t.db().run(t.db().engine() == Engine::Postgres ? "drop table PReturn cascade"
                                                   : "drop table PReturn");
    QVERIFY_THROWS_EXCEPTION(
        DbError, emptyDatabase(
                     t.db(), chosen({G::Customer, G::Supplier, G::SaleRecord, G::PurchaseRecord})));
    // fill() put one row in each of these, so a count of 1 means the deletion was undone and 0
    // that it was kept. On PostgreSQL the counts also need the failed transaction to be ended,
    // since it refuses further statements until then.
    for (const QString &table : {"Customer", "Supplier", "InvM", "PurchM", "SuppAcc"})
        QCOMPARE(t.db().scalar(QString("select count(*) from %1").arg(table)).toInt(), 1);
}

// Tests the locking rule by itself, without a database or a screen.
void tst_dataclear::leadingGroupsLockTheirs()
{
    // Customer and Devices both need Sale Record: it stays locked while either is ticked.
    QVERIFY(isLocked(chosen({G::Customer, G::Devices}), G::SaleRecord));
    // One leading group is enough to lock; the other need not be ticked.
    QVERIFY(isLocked(chosen({G::Customer}), G::SaleRecord));
    QVERIFY(isLocked(chosen({G::Devices}), G::PurchaseRecord));
    // Customer reaches the sale side only, so the purchase record stays free.
    QVERIFY(!isLocked(chosen({G::Customer}), G::PurchaseRecord));
    // A group ticked for its own sake does not lock itself, or it could not be unticked again.
    QVERIFY(!isLocked(chosen({G::SaleRecord}), G::SaleRecord));
}

QTEST_GUILESS_MAIN(tst_dataclear)
#include "tst_dataclear.moc"
