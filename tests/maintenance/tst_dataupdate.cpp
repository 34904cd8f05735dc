// Bringing an older database up to date: the invoice total columns.
#include "common/TestDatabase.h"
#include "maintenance/DataUpdate.h"

#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {
// Writes each invoice as number:total/received/previous balance, such as "1:500/120/0". A previous
// balance that is null is written as "null", so it can be told from a stored 0.
QString invoices(Database &db)
{
    QStringList out;
    for (const Row &row : db.rows("select InvNo, BillTot, Rec, PrevBal from InvM order by InvNo"))
        out << QString("%1:%2/%3/%4")
                   .arg(toWhole(row.value(0)))
                   .arg(toNumber(row.value(1)))
                   .arg(toNumber(row.value(2)))
                   .arg(row.value(3).isNull() ? QString("null")
                                              : QString::number(toNumber(row.value(3))));
    return out.join(' ');
}
} // namespace

class tst_dataupdate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fillsOldInvoicesOnce();
    void addsMissingColumns();
};

// Four invoices cover the cases: 1 was never filled, 2 has a true total of 0, 3 is filled, and 4
// is empty with no sale row in the ledger.
void tst_dataupdate::fillsOldInvoicesOnce()
{
    TestDatabase t;
    Database &db = t.db();
    db.run("insert into InvM (InvNo, CID, BillTot, Rec, PrevBal) values (1, 4, null, null, null)");
    db.run("insert into InvM (InvNo, CID, BillTot, Rec, PrevBal) values (2, 4, 0, 50, 30)");
    db.run("insert into InvM (InvNo, CID, BillTot, Rec, PrevBal) values (3, 4, 250, 200, 30)");
    db.run("insert into InvM (InvNo, CID, BillTot, Rec, PrevBal) values (4, 4, null, null, null)");
    // RefNo ties the ledger row to its invoice, and Loc 1 marks a sale. Invoice 1 takes 500 and
    // 120 from here.
    db.run("insert into CustAcc (SNO, CID, RefNo, Loc, BillTot, AmtDue, AmtRec) values (1, 4, 1, "
           "1, 500, 500, 120)");
    db.run("insert into CustAcc (SNO, CID, RefNo, Loc, BillTot, AmtDue, AmtRec) values (2, 4, 2, "
           "1, 0, 0, 50)");
    // 999 differs on purpose from the 250 and 200 on invoice 3, so overwriting a filled invoice
    // would show.
    db.run("insert into CustAcc (SNO, CID, RefNo, Loc, BillTot, AmtDue, AmtRec) values (3, 4, 3, "
           "1, 999, 999, 999)");
    // Loc 2 is a return. If its 70 were taken for a sale, invoice 4 would not read 0/0/0.
    db.run("insert into CustAcc (SNO, CID, RefNo, Loc, BillTot, AmtDue, AmtRec) values (4, 4, 4, "
           "2, 70, 0, 70)");
    DataUpdate(db);
    // Invoices 2 (a total of 0, saved with its previous balance) and 3 were filled when
    // saved and are left alone; 4 has only a return row: 0, looked at again.
    const QString expected = "1:500/120/0 2:0/50/30 3:250/200/30 4:0/0/0";
    QCOMPARE(invoices(db), expected);
    // A second run must change nothing, because the update may meet a database that is already up
    // to date.
    DataUpdate(db);
    QCOMPARE(invoices(db), expected);
}

void tst_dataupdate::addsMissingColumns()
{
    TestDatabase t;
    Database &db = t.db();
    // Takes the three columns away to give the table its older form.
    for (const char *column : {"PrevBal", "BillTot", "Rec"})
        db.run(QString("alter table InvM drop column %1").arg(column));
    // Makes sure the drop worked; otherwise the test would pass without anything being added.
    QVERIFY(!db.columnExists("InvM", "BillTot"));
    // The invoice is saved while the columns are missing, so its values can only come from the
    // ledger row below.
    db.run("insert into InvM (InvNo, CID) values (9, 1)");
    db.run("insert into CustAcc (SNO, CID, RefNo, Loc, BillTot, AmtDue, AmtRec) values (1, 1, 9, "
           "1, 300, 300, 100)");
    DataUpdate(db);
    QVERIFY(db.columnExists("InvM", "PrevBal") && db.columnExists("InvM", "Rec"));
    // invoices() selects BillTot too, so this also proves that the third column is back. The
    // previous balance must be 0 and not null.
    QCOMPARE(invoices(db), QString("9:300/100/0"));
}

QTEST_GUILESS_MAIN(tst_dataupdate)
#include "tst_dataupdate.moc"
