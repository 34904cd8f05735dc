// The account screens' logic: manual entries as the screens enter them, which ledger
// rows can be loaded, and the statement over a period.
#include "common/TestDatabase.h"

#include <QTest>

#include "accounts/PartyAccounts.h"
#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "foundation/Refusal.h"

using namespace celvano;
using namespace celvano::test;

// Runs the manual entry functions for customers and suppliers alike, with PartySide registered as
// a metatype so that it can be a test data column. sideOf supplies the table and column names of a
// kind, and partyOwing2000 gives each test a fresh party 4 with one opening entry. The tests then
// save, load and change entries through saveManualEntry and manualEntry, and compare the result
// with the ledger rows and the party's stored balance. Two tests open a second connection to the
// same database to play another counter. The last one builds a statement and checks it against
// sums taken directly from the ledger.
Q_DECLARE_METATYPE(celvano::PartySide)

namespace {
// Names that differ between the two kinds of party. They are joined into the SQL text because a
// bound value cannot stand for a table or column. The lowers member is the ledger column whose
// amounts reduce the balance.
struct Side
{
    QString ledger, party, lowers, parties;
};
Side sideOf(PartySide kind)
{
    if (kind == PartySide::Customer)
        return {"CustAcc", "CID", "AmtRec", "Customer"};
    return {"SuppAcc", "SID", "AmtPaid", "Supplier"};
}

// Party 4 of that kind with one manual entry that puts its balance at 2000.
void partyOwing2000(Database &db, PartySide kind, const QDate &date = QDate(2026, 3, 1))
{
    // The party row starts with Balance 0, and the 2000 comes from saving the opening entry, so
    // ledger and party agree from the start. Inserting the party with 2000 directly would leave a
    // balance that no ledger row explains.
    const Side s = sideOf(kind);
    db.run("insert into " + s.parties + " (" + s.party + ", " +
           (kind == PartySide::Customer ? "CName" : "SName") +
           ", Address, Typ, Balance) values (4, 'Sana Traders', 'Mall Road', 0, 0)");
    ManualEntry opening;
    opening.sno = 1;
    opening.details = "Opening";
    // A customer's charge is "Payments"; what the shop owes a supplier is "Recovery".
    (kind == PartySide::Customer ? opening.payments : opening.recovery) = 2000;
    saveManualEntry(db, kind, 4, opening, date, 1);
}

// Reads the balance kept on the party's own row, not the one on its last ledger row. The tests
// compare it separately because a save has to keep both in step.
qint64 storedBalance(Database &db, PartySide kind)
{
    const Side s = sideOf(kind);
    return toWhole(db.scalar("select Balance from " + s.parties + " where " + s.party + " = 4"));
}
} // namespace

class tst_partyaccounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newEntry_data();
    void newEntry();
    void editingAnOldEntryKeepsItsDate_data();
    void editingAnOldEntryKeepsItsDate();
    void documentRowsAreNotManualEntries();
    void twoCountersTakingReceiptsKeepBoth_data();
    void twoCountersTakingReceiptsKeepBoth();
    void changeOfAnEntryChangedMeanwhileIsRefused_data();
    void changeOfAnEntryChangedMeanwhileIsRefused();
    void statementPeriod_data();
    void statementPeriod();
};

void tst_partyaccounts::newEntry_data()
{
    // Each balance starts from the opening 2000. The same screen column works in opposite
    // directions: recovery of 500 takes a customer to 1500, while recovery of 400 takes a supplier
    // to 2400.
    QTest::addColumn<PartySide>("kind");
    QTest::addColumn<double>("recovery");
    QTest::addColumn<double>("payments");
    QTest::addColumn<double>("amtDue");
    QTest::addColumn<double>("lowers"); // AmtRec / AmtPaid
    QTest::addColumn<qint64>("balance");
    QTest::newRow("receipt from a customer")
        << PartySide::Customer << 500.0 << 0.0 << 0.0 << 500.0 << qint64(1500);
    QTest::newRow("charge to a customer")
        << PartySide::Customer << 0.0 << 300.0 << 300.0 << 0.0 << qint64(2300);
    QTest::newRow("payment to a supplier")
        << PartySide::Supplier << 0.0 << 700.0 << 0.0 << 700.0 << qint64(1300);
    QTest::newRow("owed to a supplier")
        << PartySide::Supplier << 400.0 << 0.0 << 400.0 << 0.0 << qint64(2400);
}

void tst_partyaccounts::newEntry()
{
    QFETCH(PartySide, kind);
    QFETCH(double, recovery);
    QFETCH(double, payments);
    QFETCH(double, amtDue);
    QFETCH(double, lowers);
    QFETCH(qint64, balance);
    TestDatabase t;
    Database &db = t.db();
    partyOwing2000(db, kind);
    // What the screen shows as New Bal before anything is saved.
    QCOMPARE(qint64(balanceAfter(kind, 2000, recovery, payments)), balance);

    const qint64 sno = nextEntryNumber(db, kind, 4);
    QCOMPARE(sno, qint64(2));
    const QDate today(2026, 4, 9);
    // No entry id is given, so this is a new entry. The blanks around "Cash" are there to be
    // trimmed; the stored details are compared without them below.
    const SavedEntry saved =
        saveManualEntry(db, kind, 4, {sno, " Cash ", recovery, payments}, today, 1);
    QCOMPARE(saved.balance, balance);
    QCOMPARE(saved.sno, sno);
    const Side s = sideOf(kind);
    const Row row = db.rows("select AmtDue, " + s.lowers +
                            ", Loc, RefNo, BillTot, Dat, Balance, Details from " + s.ledger +
                            " where " + s.party + " = 4 and SNO = 2")
                        .front();
    QCOMPARE(toNumber(row.value(0)), amtDue);
    QCOMPARE(toNumber(row.value(1)), lowers);
    // Loc, RefNo and BillTot are zero on a manual row. The document rows inserted by other tests
    // here carry a non-zero Loc and RefNo.
    QCOMPARE(toWhole(row.value(2)), 0);
    QCOMPARE(toWhole(row.value(3)), 0);
    QCOMPARE(toNumber(row.value(4)), 0.0);
    QCOMPARE(toDate(row.value(5)), today);
    QCOMPARE(toWhole(row.value(6)), balance);
    QCOMPARE(toText(row.value(7)), QString("Cash"));
    QCOMPARE(storedBalance(db, kind), balance);

    // Loaded back, the entry shows the amounts it was saved with; saved again unchanged,
    // it stays as it was.
    const std::optional<ManualEntry> loaded = manualEntry(db, kind, 4, 2);
    QVERIFY(loaded);
    QCOMPARE(loaded->recovery, recovery);
    QCOMPARE(loaded->payments, payments);
    QCOMPARE(qint64(loaded->balance), balance);
    // Negated amounts take the entry back out of its own balance: for the 500 receipt, 1500 goes
    // back to 2000. This gives the balance before the entry.
    QCOMPARE(qint64(balanceAfter(kind, loaded->balance, -recovery, -payments)), qint64(2000));
    QCOMPARE(loaded->entryId, saved.entryId);
    // The loaded entry brings its id along, so saving it changes the row in place. The count of 2
    // below shows that no third row was added.
    QCOMPARE(saveManualEntry(db, kind, 4, *loaded, today.addDays(3), 1).balance, balance);
    QCOMPARE(db.scalar("select count(*) from " + s.ledger).toInt(), 2);
}

void tst_partyaccounts::editingAnOldEntryKeepsItsDate_data()
{
    QTest::addColumn<PartySide>("kind");
    QTest::newRow("customer") << PartySide::Customer;
    QTest::newRow("supplier") << PartySide::Supplier;
}

void tst_partyaccounts::editingAnOldEntryKeepsItsDate()
{
    QFETCH(PartySide, kind);
    TestDatabase t;
    Database &db = t.db();
    partyOwing2000(db, kind, QDate(2026, 3, 1));
    const bool customer = kind == PartySide::Customer;
    // Last month: 500 settled; this month: 300 more.
    saveManualEntry(db, kind, 4, {2, "Cash", customer ? 500.0 : 0.0, customer ? 0.0 : 500.0},
                    QDate(2026, 3, 10), 1);
    saveManualEntry(db, kind, 4, {3, "More", customer ? 0.0 : 300.0, customer ? 300.0 : 0.0},
                    QDate(2026, 4, 2), 1);
    // 2000 - 500 + 300 = 1800, for both kinds, since the amounts are put in the column that has
    // the same effect on that side.
    QCOMPARE(storedBalance(db, kind), 1800);

    // The settled amount was 800: the entry, loaded from the ledger and changed, keeps
    // its date; the later balance follows.
    std::optional<ManualEntry> settled = manualEntry(db, kind, 4, 2);
    QVERIFY(settled);
    (customer ? settled->recovery : settled->payments) = 800;
    // The result is the party's balance after the whole ledger, 2000 - 800 + 300 = 1500, not the
    // 1200 that stands on the changed row. The date passed here must not reach the row.
    QCOMPARE(saveManualEntry(db, kind, 4, *settled, QDate(2026, 4, 20), 1).balance, qint64(1500));
    const Side s = sideOf(kind);
    // Ordered by entry number, so rows[1] is the changed entry 2 and rows[2] is the later one,
    // whose balance had to be worked out again.
    const Rows rows = db.rows("select SNO, Dat, Balance from " + s.ledger + " where " + s.party +
                              " = 4 order by SNO");
    QCOMPARE(int(rows.size()), 3);
    QCOMPARE(toDate(rows[1].value(1)), QDate(2026, 3, 10));
    QCOMPARE(toWhole(rows[1].value(2)), 1200);
    QCOMPARE(toWhole(rows[2].value(2)), 1500);
    QCOMPARE(storedBalance(db, kind), 1500);
}

void tst_partyaccounts::documentRowsAreNotManualEntries()
{
    TestDatabase t;
    Database &db = t.db();
    partyOwing2000(db, PartySide::Customer);
    // An invoice and a return that another computer posted.
    db.run("insert into CustAcc (SNO, CID, Dat, Details, BillTot, AmtDue, AmtRec, RefNo, Loc)"
           " values (2, 4, ?, 'Invoice # :7', 900, 900, 0, 7, 1),"
           " (3, 4, ?, 'Sale Return Invoice # :1', 0, 0, 150, 1, 2)",
           {QDate(2026, 3, 2), QDate(2026, 3, 3)});
    // The rows above were inserted without a Balance and without going through a save, so the
    // ledger must be recalculated before its balances mean anything.
    int n = 1;
    RecalcCustomerLedger(db, n, 4);
    QVERIFY(manualEntry(db, PartySide::Customer, 4, 1));
    QVERIFY(!manualEntry(db, PartySide::Customer, 4, 2));
    QVERIFY(!manualEntry(db, PartySide::Customer, 4, 3));
    // There is no entry 9. A missing number gives the same empty result as a document row, so a
    // caller cannot tell the two apart from this result alone.
    QVERIFY(!manualEntry(db, PartySide::Customer, 4, 9));

    // A number a document took meanwhile is not written over: the entry takes the next.
    saveManualEntry(db, PartySide::Customer, 4, {2, "Cash", 100, 0}, QDate(2026, 3, 4), 1);
    // Entry 2 is the invoice. If the save had reused that number as a change, BillTot would no
    // longer be 900 or the count would have stayed at 3.
    QCOMPARE(db.scalar("select BillTot from CustAcc where RefNo = 7 and Loc = 1").toInt(), 900);
    QCOMPARE(db.scalar("select count(*) from CustAcc").toInt(), 4);
    QCOMPARE(storedBalance(db, PartySide::Customer), 2000 + 900 - 150 - 100);
}

void tst_partyaccounts::twoCountersTakingReceiptsKeepBoth_data()
{
    QTest::addColumn<PartySide>("kind");
    QTest::newRow("customer") << PartySide::Customer;
    QTest::newRow("supplier") << PartySide::Supplier;
}

// Counters A and B take money from the same party: both screens propose entry 2; B
// saves 2000 first, then A saves 1000. Both are kept and the balance counts both.
void tst_partyaccounts::twoCountersTakingReceiptsKeepBoth()
{
    QFETCH(PartySide, kind);
    TestDatabase t;
    Database &db = t.db();
    const std::unique_ptr<Database> other = t.openAnother();
    partyOwing2000(db, kind);
    // No where clause is needed while the opening entry is the only row. It is raised to 5000 so
    // that both receipts fit, and the recalculation carries the new amount into the balances.
    db.run("update " + sideOf(kind).ledger + " set AmtDue = 5000");
    int first = 1;
    kind == PartySide::Customer ? RecalcCustomerLedger(db, first, 4)
                                : RecalcSupplierLedger(db, first, 4);
    const QDate today(2026, 4, 9);
    const bool customer = kind == PartySide::Customer;
    // Builds an entry numbered 2 with the amount in the column that lowers this kind's balance:
    // recovery for a customer, payments for a supplier.
    const auto taken = [&](double amount) {
        return ManualEntry{2, "Cash", customer ? amount : 0.0, customer ? 0.0 : amount};
    };
    const qint64 shownHere = nextEntryNumber(db, kind, 4);
    // Both connections must be offered the same number before either one saves; otherwise the
    // clash this test is about would not happen.
    QCOMPARE(nextEntryNumber(*other, kind, 4), shownHere);
    const SavedEntry theirs = saveManualEntry(*other, kind, 4, taken(2000), today, 2);
    QCOMPARE(theirs.sno, shownHere);
    const ManualEntry mine = taken(1000);
    QCOMPARE(mine.sno, shownHere);
    const SavedEntry saved = saveManualEntry(db, kind, 4, mine, today, 1);
    // Number 2 is taken by now, so the entry moves on to 3. It has no entry id, which is why the
    // save adds a row and does not take it for a change of the other counter's entry.
    QCOMPARE(saved.sno, shownHere + 1);
    QCOMPARE(saved.balance, qint64(2000)); // 5000 - 2000 - 1000
    const Side s = sideOf(kind);
    QCOMPARE(db.scalar("select count(*) from " + s.ledger).toInt(), 3);
    // 2000 + 1000 = 3000. The opening row adds nothing to this column, so a lost receipt would
    // show here even if the balance happened to look right.
    QCOMPARE(toNumber(db.scalar("select sum(" + s.lowers + ") from " + s.ledger)), 3000.0);
    QCOMPARE(storedBalance(db, kind), 2000);
}

void tst_partyaccounts::changeOfAnEntryChangedMeanwhileIsRefused_data()
{
    QTest::addColumn<PartySide>("kind");
    QTest::addColumn<bool>("deleted"); // else changed
    QTest::newRow("customer's entry changed") << PartySide::Customer << false;
    QTest::newRow("supplier's entry changed") << PartySide::Supplier << false;
    QTest::newRow("customer's entry deleted") << PartySide::Customer << true;
}

// Counters A and B load the same entry; B changes it (or it is deleted) first. A's
// change is refused and writes nothing; the ledger keeps B's.
void tst_partyaccounts::changeOfAnEntryChangedMeanwhileIsRefused()
{
    QFETCH(PartySide, kind);
    QFETCH(bool, deleted);
    TestDatabase t;
    Database &db = t.db();
    const std::unique_ptr<Database> other = t.openAnother();
    partyOwing2000(db, kind);
    const bool customer = kind == PartySide::Customer;
    saveManualEntry(db, kind, 4, {2, "Cash", customer ? 500.0 : 0.0, customer ? 0.0 : 500.0},
                    QDate(2026, 3, 10), 1);
    // Both copies are loaded before either is saved, so they hold the same state of the row.
    // Loading mine after the other save would make it up to date, and its change would be
    // accepted.
    std::optional<ManualEntry> mine = manualEntry(db, kind, 4, 2);
    std::optional<ManualEntry> theirs = manualEntry(*other, kind, 4, 2);
    QVERIFY(mine && theirs);
    const Side s = sideOf(kind);
    if (deleted) {
        other->run("delete from " + s.ledger + " where SNO = 2");
        int first = 1;
        // This recalculates a customer's ledger, which fits because the one data row with deleted
        // set is a customer. A supplier row with deleted set would need RecalcSupplierLedger here.
        RecalcCustomerLedger(*other, first, 4);
    } else {
        (customer ? theirs->recovery : theirs->payments) = 700;
        QCOMPARE(saveManualEntry(*other, kind, 4, *theirs, QDate(2026, 4, 1), 2).balance, 1300);
    }
    // Taken after the other counter's work, so it is 1300 after a change and 2000 after a
    // deletion. The refused save must leave exactly this.
    const qint64 before = storedBalance(db, kind);
    (customer ? mine->recovery : mine->payments) = 900;
    try {
        saveManualEntry(db, kind, 4, *mine, QDate(2026, 4, 1), 1);
        QFAIL("the change was saved");
    } catch (const RefusedError &refused) {
        QVERIFY2(refused.refusal.text.contains("changed or deleted on another computer"),
                 qPrintable(refused.refusal.text));
    }
    QCOMPARE(storedBalance(db, kind), before);
    // After a deletion only the opening row remains, so the refused change must not bring the
    // entry back. Otherwise the entry is still there with the other counter's 700, not 900.
    QCOMPARE(db.scalar("select count(*) from " + s.ledger).toInt(), deleted ? 1 : 2);
    QCOMPARE(toNumber(db.scalar("select sum(" + s.lowers + ") from " + s.ledger)),
             deleted ? 0.0 : 700.0);
}

void tst_partyaccounts::statementPeriod_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // Both ends of a period are included, and an invalid QDate leaves that end open. For March the
    // opening is 2000 - 500 = 1500 and the closing is 3000.
    QTest::newRow("March") << QDate(2026, 3, 1) << QDate(2026, 3, 31);
    QTest::newRow("from the middle of March on") << QDate(2026, 3, 15) << QDate();
    QTest::newRow("up to February") << QDate() << QDate(2026, 2, 28);
    // No rows fall on this day, so opening and closing are both 2900 and the statement has to hold
    // up with nothing between them.
    QTest::newRow("a day without entries") << QDate(2026, 3, 20) << QDate(2026, 3, 20);
    QTest::newRow("the whole ledger") << QDate() << QDate();
}

void tst_partyaccounts::statementPeriod()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    TestDatabase t;
    Database &db = t.db();
    partyOwing2000(db, PartySide::Customer, QDate(2026, 2, 10));
    const std::pair<QDate, ManualEntry> entries[] = {{QDate(2026, 2, 20), {2, "Cash", 500, 0}},
                                                     {QDate(2026, 3, 5), {3, "Goods", 0, 1200}},
                                                     {QDate(2026, 3, 15), {4, "Cash", 700, 0}},
                                                     {QDate(2026, 3, 31), {5, "Fee", 0, 100}},
                                                     {QDate(2026, 4, 2), {6, "Cash", 1000, 0}}};
    for (const auto &[date, entry] : entries)
        saveManualEntry(db, PartySide::Customer, 4, entry, date, 1);
    // An invoice on the same day as a receipt.
    db.run("insert into CustAcc (SNO, CID, Dat, Details, BillTot, AmtDue, AmtRec, RefNo, Loc)"
           " values (7, 4, ?, 'Invoice # :7', 900, 900, 0, 7, 1)",
           {QDate(2026, 3, 15)});
    int n = 1;
    RecalcCustomerLedger(db, n, 4);

    const std::optional<ReportRequest> request =
        statementReport(db, PartySide::Customer, 4, true, {from, to});
    QVERIFY(request);
    QCOMPARE(request->layout, QString("rptCustAcc"));
    // What the ledger's rows themselves add up to, before and within the period.
    const auto sumUpTo = [&](const QString &condition, const QDate &date) {
        return toNumber(db.scalar("select coalesce(sum(AmtDue - AmtRec), 0) from CustAcc"
                                  " where CID = 4 and Dat " +
                                      condition + " ?",
                                  {date}));
    };
    // The opening leaves out the first day itself, whose entries belong to the period, while the
    // closing includes the last day. With no start date nothing comes before the period, so the
    // opening is 0.
    const double opening = from.isValid() ? sumUpTo("<", from) : 0.0;
    const double closing = to.isValid() ? sumUpTo("<=", to) : sumUpTo("<=", QDate(9999, 1, 1));
    // Copied into a map so that values can be looked up by name. A name that was never set yields
    // an empty QVariant, which fails its comparison instead of stopping the test.
    std::map<QString, QVariant> set(request->set.begin(), request->set.end());
    // The locale is fixed to English so that the text does not depend on the machine. March gives
    // 1,500.00 after the label.
    QCOMPARE(set["Label13"].toString(),
             "Opening Bal =  " + QLocale(QLocale::English).toString(opening, 'f', 2));
    QCOMPARE(toNumber(set["Label12"]), closing);
    QCOMPARE(set["Label11"].toString(), QString("Customer Name : 4/Sana Traders"));
    QCOMPARE(set["Label15"].toString(), QString("Address : Mall Road"));

    // The rows are the period's, in date order, and run from the opening to the closing.
    const Rows rows = db.rows(request->query, request->values);
    // Open ends become far-off dates so that one query serves all cases. March has four rows: one
    // on the 5th, two on the 15th and one on the 31st.
    const int inPeriod =
        db.scalar(
              "select count(*) from CustAcc where CID = 4 and Dat >= ? and Dat <= ?",
              {from.isValid() ? from : QDate(1900, 1, 1), to.isValid() ? to : QDate(9999, 1, 1)})
            .toInt();
    QCOMPARE(int(rows.size()), inPeriod);
    double running = opening;
    // Column 4 raises the balance, column 5 lowers it and column 6 is the balance shown on the
    // row. For March the total goes from 1500 to 2700, then to 2900 after both entries of the
    // 15th, then to 3000. The check works in whichever order those two come.
    for (const Row &r : rows) {
        running += toNumber(r.value(4)) - toNumber(r.value(5));
        QCOMPARE(toNumber(r.value(6)), running);
    }
    // With no rows the loop does not run, and this then requires the opening and closing to be
    // equal.
    QCOMPARE(running, closing);
}

QTEST_GUILESS_MAIN(tst_partyaccounts)
#include "tst_partyaccounts.moc"
