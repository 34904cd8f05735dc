// Ledger recomputation and the stock recount.
#include "common/TestDatabase.h"
#include "foundation/Ledger.h"
#include "foundation/Routines.h"

#include <QRandomGenerator>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {
// Writes a ledger row as a document would leave it, without a Balance, so the balances checked
// later come from the recomputation. The party comes before the row number in the arguments, but
// the SQL binds the row number first.
void supplierRow(Database &db, int sid, int sno, const QString &date, double due, double paid,
                 int refNo = 0)
{
    db.run("insert into SuppAcc (SNO, SID, Dat, Details, BillTot, AmtDue, AmtPaid, RefNo, Loc) "
           "values (?, ?, ?, 'x', 0, ?, ?, ?, 0)",
           {sno, sid, QDate::fromString(date, Qt::ISODate), due, paid, refNo});
}
// The same for a customer, whose payments are in AmtRec instead of AmtPaid.
void customerRow(Database &db, int cid, int sno, const QString &date, double due, double rec)
{
    db.run("insert into CustAcc (SNO, CID, Dat, Details, BillTot, AmtDue, AmtRec, RefNo, Loc) "
           "values (?, ?, ?, 'x', 0, ?, ?, 0, 0)",
           {sno, cid, QDate::fromString(date, Qt::ISODate), due, rec});
}
// "SNO:Balance" of a party's rows in ledger order.
QString ledger(Database &db, const QString &table, const QString &party, int id)
{
    QStringList out;
    // Placeholders can bind values but not table or column names, so those are joined into the
    // text; the tests pass them as literals.
    for (const Row &row : db.rows(
             "select SNO, Balance from " + table + " where " + party + " = ? order by SNO", {id}))
        out << QString("%1:%2").arg(toWhole(row.value(0))).arg(toWhole(row.value(1)));
    return out.join(' ');
}
// Reads the Balance kept on the party's own record, not the one on its ledger rows; a
// recomputation has to bring both up to date.
qint64 balanceOf(Database &db, const QString &table, const QString &party, int id)
{
    return toWhole(db.scalar("select Balance from " + table + " where " + party + " = ?", {id}));
}
void device(Database &db, const QString &code, double qty)
{
    db.run("insert into Devices (RNDT, PName, ITM, Qty) values (?, 'Item', 0, ?)", {code, qty});
}
// Takes a copy of all stock by device code, so that two recounts can be compared as whole maps.
QMap<QString, double> quantities(Database &db)
{
    QMap<QString, double> map;
    for (const Row &row : db.rows("select RNDT, Qty from Devices"))
        map.insert(row.value(0).toString(), toNumber(row.value(1)));
    return map;
}
} // namespace

class tst_ledger : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void supplierRunningBalance();
    void earlierRowBecomesFirst();
    void rounding_data();
    void rounding();
    void counterParty();
    void partyWithoutRows();
    void duplicateNumbersAreRepaired();
    void failureRollsBackWholeRecomputation();
    void recomputeFromAChangedRowMatchesWhole();
    void saleAndReturnRecount();
    void restrictedRecountMatchesFull();
};

// Rows are put in order by date and then by old number, so 2, 3 and 7 become 1, 2 and 3. The
// balance runs 1000, then 1000 - 300.5 = 699.5, kept as 700, then 200.4 more, which rounds to 900.
void tst_ledger::supplierRunningBalance()
{
    TestDatabase t;
    Database &db = t.db();
    db.run("insert into Supplier (SID, SName, Typ) values (5, 'Ahmad Traders', 0)");
    supplierRow(db, 5, 7, "2026-03-02", 200.4, 0);
    supplierRow(db, 5, 2, "2026-03-01", 1000, 0);
    supplierRow(db, 5, 3, "2026-03-01", 0, 300.5);
    int n = 1;
    RecalcSupplierLedger(db, n, 5);
    // The call moves n on to the next free number: it goes in as 1 and comes back as 4 after three
    // rows. It therefore has to be set to 1 again before the next call.
    QCOMPARE(n, 4);
    QCOMPARE(ledger(db, "SuppAcc", "SID", 5), QString("1:1000 2:700 3:900"));
    QCOMPARE(balanceOf(db, "Supplier", "SID", 5), 900);
    // Nothing to change the second time, and the result stays.
    n = 1;
    RecalcSupplierLedger(db, n, 5);
    QCOMPARE(ledger(db, "SuppAcc", "SID", 5), QString("1:1000 2:700 3:900"));
}

void tst_ledger::earlierRowBecomesFirst()
{
    TestDatabase t;
    Database &db = t.db();
    db.run("insert into Customer (CID, CName, Typ) values (1, 'Sana', 0)");
    db.run("insert into Customer (CID, CName, Typ) values (2, 'Other', 0)");
    customerRow(db, 1, 1, "2026-03-05", 500, 0);
    customerRow(db, 1, 2, "2026-03-06", 0, 100);
    // This customer is never recomputed, so its row must still read 0 at the end and not 70.
    customerRow(db, 2, 1, "2026-03-01", 70, 0);
    int n = 1;
    RecalcCustomerLedger(db, n, 1);
    QCOMPARE(ledger(db, "CustAcc", "CID", 1), QString("1:500 2:400"));
    // Row 3 is dated before the other two, so it has to become row 1 and raise each later balance
    // by 50: 50, 550, 450.
    customerRow(db, 1, 3, "2026-02-01", 50, 0);
    n = 1;
    RecalcCustomerLedger(db, n, 1);
    QCOMPARE(ledger(db, "CustAcc", "CID", 1), QString("1:50 2:550 3:450"));
    // The amount must move together with the number; renumbering that mixed up the rows would
    // leave 500 here.
    QCOMPARE(toNumber(db.scalar("select AmtDue from CustAcc where CID = 1 and SNO = 1")), 50.0);
    QCOMPARE(balanceOf(db, "Customer", "CID", 1), 450);
    QCOMPARE(ledger(db, "CustAcc", "CID", 2), QString("1:0")); // another party is left alone
}

void tst_ledger::rounding_data()
{
    QTest::addColumn<double>("due");
    QTest::addColumn<double>("paid");
    QTest::addColumn<qint64>("balance");
    QTest::newRow("699.5 to even 700") << 1000.0 << 300.5 << qint64(700);
    // This case tells rounding to even from rounding half up, which would give 701. The cases of
    // 699.5 and 701.5 come out the same under both.
    QTest::newRow("700.5 to even 700") << 1000.0 << 299.5 << qint64(700);
    QTest::newRow("701.5 to even 702") << 1000.0 << 298.5 << qint64(702);
    // Rounding halves away from zero would give -1 here.
    QTest::newRow("-0.5 to 0") << 0.0 << 0.5 << qint64(0);
    // Neither 100.35 nor 0.85 is exact in binary, so their difference may fall a hair below 99.5.
    // Rounding that as it stands would give 99 instead of the even 100.
    QTest::newRow("binary noise 99.5") << 100.35 << 0.85 << qint64(100);
}

// A single row makes the balance simply due minus paid, so nothing but the rounding is tested.
void tst_ledger::rounding()
{
    QFETCH(double, due);
    QFETCH(double, paid);
    QFETCH(qint64, balance);
    TestDatabase t;
    Database &db = t.db();
    db.run("insert into Supplier (SID, SName, Typ) values (1, 'S', 0)");
    supplierRow(db, 1, 1, "2026-01-01", due, paid);
    int n = 1;
    RecalcSupplierLedger(db, n, 1);
    QCOMPARE(balanceOf(db, "Supplier", "SID", 1), balance);
}

// A party of Typ 1 never owes: the recomputation sets AmtDue to the amount received, so 500 due
// with 200 received becomes 200 due and the balance stays 0.
void tst_ledger::counterParty()
{
    TestDatabase t;
    Database &db = t.db();
    // The balances of 75 and 40 are there to be cleared, so the zeros below can't simply be the
    // starting values.
    db.run("insert into Customer (CID, CName, Typ, Balance) values (1, 'General', 1, 75)");
    db.run("insert into Customer (CID, CName, Typ, Balance) values (2, 'Counter too', 1, 40)");
    customerRow(db, 1, 1, "2026-03-01", 500, 200);
    customerRow(db, 1, 2, "2026-03-02", 300, 300);
    customerRow(db, 2, 1, "2026-03-01", 90, 50);
    int n = 1;
    RecalcCustomerLedger(db, n, 1);
    QCOMPARE(ledger(db, "CustAcc", "CID", 1), QString("1:0 2:0"));
    QCOMPARE(toNumber(db.scalar("select AmtDue from CustAcc where CID = 1 and SNO = 1")), 200.0);
    QCOMPARE(balanceOf(db, "Customer", "CID", 1), 0);
    // Recomputing party 1 also clears the Balance of the other counter party, although that
    // party's ledger row still has 90 due against 50 received.
    QCOMPARE(balanceOf(db, "Customer", "CID", 2), 0);

    // The sweep over every counter party mends rows that were changed by hand.
    QCOMPARE(applyCustomerCounterRule(db), 1);
    QCOMPARE(toNumber(db.scalar("select AmtDue from CustAcc where CID = 2")), 50.0);
    // The sweep returns the number of rows it changed, so a second run returns 0.
    QCOMPARE(applyCustomerCounterRule(db), 0);
}

// With no ledger rows the old balance of 250 drops to 0 and n stays at 1.
void tst_ledger::partyWithoutRows()
{
    TestDatabase t;
    Database &db = t.db();
    db.run("insert into Supplier (SID, SName, Typ, Balance) values (3, 'New', 0, 250)");
    db.run("insert into Supplier (SID, SName, Typ, Balance) values (4, 'Empty', 0, null)");
    int n = 1;
    RecalcSupplierLedger(db, n, 3);
    QCOMPARE(n, 1);
    QCOMPARE(balanceOf(db, "Supplier", "SID", 3), 0);
    // The call names supplier 3, yet supplier 4 must lose its null Balance as well.
    QVERIFY(!db.scalar("select Balance from Supplier where SID = 4").isNull());
}

// The numbers 2, 2 and 0 can't order the rows, but the dates can: 100, then 150, then 120 after
// the payment of 30.
void tst_ledger::duplicateNumbersAreRepaired()
{
    TestDatabase t;
    Database &db = t.db();
    db.run("insert into Customer (CID, CName, Typ) values (1, 'Sana', 0)");
    customerRow(db, 1, 2, "2026-03-01", 100, 0);
    customerRow(db, 1, 2, "2026-03-02", 50, 0); // two computers took the same number
    customerRow(db, 1, 0, "2026-03-03", 0, 30);
    int n = 1;
    RecalcCustomerLedger(db, n, 1);
    QCOMPARE(ledger(db, "CustAcc", "CID", 1), QString("1:100 2:150 3:120"));
    // While two rows share a number, an update that finds its row by CID and SNO would hit both.
    // The sum of 100 + 50 shows that no amount was copied over another.
    QCOMPARE(toNumber(db.scalar("select sum(AmtDue) from CustAcc")), 150.0);
}

// By date the rows 9, 8 and 7 become 1, 2 and 3, and the trigger stops the change to 3. SQLite's
// abort undoes only the failing statement, so changes already made to other rows go back only if
// the whole recomputation runs in one transaction.
void tst_ledger::failureRollsBackWholeRecomputation()
{
    TestDatabase t;
    Database &db = t.db();
    if (TestDatabase::onPostgres())
        QSKIP("the failure is injected with an SQLite trigger");
    db.run("insert into Supplier (SID, SName, Typ) values (5, 'S', 0)");
    supplierRow(db, 5, 9, "2026-03-01", 100, 0);
    supplierRow(db, 5, 8, "2026-03-02", 100, 0);
    supplierRow(db, 5, 7, "2026-03-03", 100, 0);
    db.run("create trigger stop_third before update on SuppAcc when new.SNO = 3 "
           "begin select raise(abort, 'injected failure'); end");
    const QString before = ledger(db, "SuppAcc", "SID", 5);
    int n = 1;
    QVERIFY_THROWS_EXCEPTION(DbError, RecalcSupplierLedger(db, n, 5));
    QCOMPARE(ledger(db, "SuppAcc", "SID", 5), before);
    // A transaction left open here would take in whatever the connection did next.
    QCOMPARE(db.transactionDepth(), 0);
}

void tst_ledger::recomputeFromAChangedRowMatchesWhole()
{
    TestDatabase t;
    Database &db = t.db();
    // The fixed seed repeats the same steps in each run, so a round named in a failure can be
    // reached again.
    QRandomGenerator random(77);
    db.run("insert into Customer (CID, CName, Typ) values (1, 'Regular', 0)");
    db.run("insert into Customer (CID, CName, Typ) values (2, 'Walk-in', 1)");
    // Indexed by party number, 1 or 2. The lists serve only to tell whether a party has rows yet,
    // because a recomputation may renumber the rows and leave the saved numbers out of date.
    QList<qint64> numbers[3];
    for (int round = 0; round < 60; ++round) {
        const int party = 1 + random.bounded(2);
        qint64 sno;
        // A party's first step has to insert; after that about two steps in three insert and the
        // others change a payment.
        if (numbers[party].isEmpty() || random.bounded(3) > 0) {
            // A new row, mostly today, sometimes back-dated or dated ahead.
            sno = NextNoWhere(db, "CustAcc", "SNO", "CID = ?", {party});
            // Most rows are dated a day later with each round. About one in three falls between 20
            // days before and 19 days after 15 March, which in late rounds puts it well behind
            // rows already there.
            const QDate date =
                QDate(2026, 3, 15)
                    .addDays(random.bounded(3) == 0 ? random.bounded(-20, 20) : round);
            // Amounts due may end in .5, so halves come up in the running balance too.
            db.run("insert into CustAcc (SNO, CID, Dat, AmtDue, AmtRec, RefNo, Loc) values (?, ?, "
                   "?, ?, ?, ?, 1)",
                   {sno, party, date, double(random.bounded(1000)) + 0.5 * random.bounded(2),
                    double(random.bounded(600)), round});
            numbers[party] << sno;
        } else {
            // A changed amount on an existing row (a payment posted later).
            const Rows rows = db.rows("select SNO from CustAcc where CID = ?", {party});
            // The number is read from the table at this moment, since earlier rounds may have
            // moved the rows.
            sno = toWhole(rows[size_t(random.bounded(int(rows.size())))].value(0));
            db.run("update CustAcc set AmtRec = ? where CID = ? and SNO = ?",
                   {double(random.bounded(900)), party, sno});
        }
        // Starts from the number of the row just added or changed. Where its date puts it among
        // the others is left to the call.
        RecalcCustomerLedgerFrom(db, party, sno);
        // A whole recomputation finds nothing left to change.
        const QStringList left = recomputeEverything(db);
        QVERIFY2(left.isEmpty(),
                 qPrintable(QString("round %1: %2").arg(round).arg(left.join("; "))));
    }
}

// Stock is purchases less purchase returns, less sales, plus sale returns. ACC ends at 10 - 2 - 4
// = 4, and H1 goes from 1 to 0 when sold and back to 1 when returned.
void tst_ledger::saleAndReturnRecount()
{
    TestDatabase t;
    Database &db = t.db();
    device(db, "H1", 1);
    device(db, "ACC", 1);
    device(db, "UNTOUCHED", 7);
    db.run("insert into Purchase (CRD, SNO, RNDT, Qty) values (1, 1, 'H1', 1)");
    db.run("insert into Purchase (CRD, SNO, RNDT, Qty) values (1, 2, 'ACC', 10)");
    RecountStock(db);
    // The starting quantity of 1 is replaced, not added to; otherwise this would be 11.
    QCOMPARE(quantities(db).value("ACC"), 10.0);
    db.run("insert into Invoice (InvNo, SNO, RNDT, Qty) values (1, 1, 'H1', 1)");
    db.run("insert into Invoice (InvNo, SNO, RNDT, Qty) values (1, 2, 'ACC', 4)");
    RecountStock(db);
    QCOMPARE(quantities(db).value("H1"), 0.0);
    db.run("insert into InvoiceR (InvNo, SNO, RNDT, Qty) values (1, 1, 'H1', 1)");
    db.run("insert into PReturn (Crd, SNO, RNDT, Qty) values (1, 1, 'ACC', 2)");
    RecountStock(db);
    const auto qty = quantities(db);
    QCOMPARE(qty.value("H1"), 1.0);
    QCOMPARE(qty.value("ACC"), 4.0);
    QCOMPARE(qty.value("UNTOUCHED"), 7.0); // no document lines: left as it was
}

void tst_ledger::restrictedRecountMatchesFull()
{
    TestDatabase t;
    Database &db = t.db();
    QRandomGenerator random(20261214);
    const QStringList tables{"Purchase", "PReturn", "Invoice", "InvoiceR"};
    QStringList codes;
    for (int i = 0; i < 40; ++i) {
        codes << QString("C%1").arg(i);
        // The starting quantities match no documents, so a code's first line makes its stock
        // change to the counted value.
        device(db, codes.last(), random.bounded(5));
    }
    // Runs on across rounds and tables, so no two lines share an SNO.
    int line = 0;
    for (int round = 0; round < 15; ++round) {
        // A document touches a few codes; the restricted recount must leave every
        // quantity as the full recount would.
        QStringList touched;
        const int lines = 1 + random.bounded(6);
        for (int l = 0; l < lines; ++l) {
            const QString code = codes.at(random.bounded(int(codes.size())));
            const QString table = tables.at(random.bounded(4));
            // The document number has a different column name in each group of tables.
            const QString number = table == "PReturn"    ? "Crd"
                                   : table == "Purchase" ? "CRD"
                                                         : "InvNo";
            db.run("insert into " + table + " (" + number + ", SNO, RNDT, Qty) values (?, ?, ?, ?)",
                   {round, ++line, code, 1 + random.bounded(4)});
            // A code may be listed twice when two lines of a document use it, so the restricted
            // recount has to cope with repeats.
            touched << code;
        }
        // The restricted result has to be copied before the full recount runs, because the full
        // one would correct any quantity the first had missed.
        RecountStockFor(db, touched);
        const auto restricted = quantities(db);
        RecountStock(db);
        QCOMPARE(restricted, quantities(db));
    }
}

// Nothing here needs a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_ledger)
#include "tst_ledger.moc"
