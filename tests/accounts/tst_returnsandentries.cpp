// Returns both ways and manual ledger entries: what they do to stock and balances.
#include "common/ShopFixture.h"

#include "accounts/LedgerEntries.h"
#include "foundation/Database.h"
#include "foundation/ReturnPosting.h"
#include "sales/InvoicePosting.h"

using namespace celvano;
using namespace celvano::test;

namespace {
// Lines are stored under this counter name and the header carries it in compN. saveReturn is given
// the header but no lines, so both places have to hold the same string for the lines to be found.
const QString here = "[ POS1 ]";
const QDateTime now(QDate(2026, 4, 1), QTime(12, 0));

// Only the party code varies between the tests. It stands for a supplier or a customer depending
// on the ReturnKind passed beside it; the other fields are filler that no test here compares.
ReturnHeader party(const QString &code)
{
    ReturnHeader h;
    h.partyCode = code;
    h.name = "Party";
    h.address = "A";
    h.cnic = "1";
    h.contact = "2";
    h.compN = here;
    return h;
}
// The tests know a handset by its IMEI, but a return line names stock by its RNDT code, so the
// code has to be read back once buyStock has stored the device.
QString codeOf(Database &db, const QString &imei)
{
    return db.scalar("select RNDT from Devices where IME1 = ?", {imei}).toString();
}
double qtyOf(Database &db, const QString &code)
{
    return toNumber(db.scalar("select Qty from Devices where RNDT = ?", {code}));
}
} // namespace

class tst_returnsandentries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void purchaseReturnLowersWhatTheShopOwes();
    void saleReturnBringsAHandsetBack();
    void handsetsMoveOnlyOneWay();
    void manualEntries();
};

// One handset at 110 and four chargers at 20 make 190. The same return must show up three times:
// stock falls (chargers from 10 to 6), the ledger gets a row, and the debt drops from 440 to 250.
void tst_returnsandentries::purchaseReturnLowersWhatTheShopOwes()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db); // supplier 5 owes... the shop owes 440 for two handsets and ten chargers
    QCOMPARE(toWhole(db.scalar("select Balance from Supplier where SID = 5")), 440);
    const QString phone = codeOf(db, "356938035643809");
    storeReturnLine(db, ReturnKind::ToSupplier, here, {1, phone, "1", "110"});
    storeReturnLine(db, ReturnKind::ToSupplier, here, {2, "ACC1", "4", "20"});
    const ReturnSaved saved = saveReturn(db, ReturnKind::ToSupplier, party("5"), now);
    QCOMPARE(saved.number, 1);
    QCOMPARE(saved.total, 190.0);
    QCOMPARE(qtyOf(db, phone), 0.0);
    QCOMPARE(qtyOf(db, "ACC1"), 6.0);
    const Row ledger =
        db.rows("select AmtDue, AmtPaid, Details from SuppAcc where Loc = 2").front();
    // The return is booked in the paid column and not as a negative amount due, so it lowers the
    // balance the way a payment does.
    QCOMPARE(toNumber(ledger.value(0)), 0.0);
    QCOMPARE(toNumber(ledger.value(1)), 190.0);
    QCOMPARE(ledger.value(2).toString(), QString("Purchase Return card  # :1"));
    QCOMPARE(toWhole(db.scalar("select Balance from Supplier where SID = 5")), 250);
    // The handset goes back at 110 while its stored cost is 120. The price on the return line
    // counts for the ledger and leaves the stock record alone.
    QCOMPARE(toNumber(db.scalar("select Cost from Devices where RNDT = ?", {phone})),
             120.0); // prices stay
}

// A handset can come back only after a posted sale: sell stores the line, saveInvoice takes the
// quantity to 0, and the return raises it to 1. The 150 charged and the 150 given back leave the
// customer at 0.
void tst_returnsandentries::saleReturnBringsAHandsetBack()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    db.run("insert into Customer (CID, CName, Typ, Balance) values (4, 'Sana', 0, 0)");
    sell(db, here, "356938035643809", "1", "150");
    InvoiceHeader h;
    h.customerCode = "4";
    h.name = h.address = h.cnic = h.contact = "x";
    h.customerType = 0;
    h.compN = here;
    saveInvoice(db, h, now);
    const QString phone = codeOf(db, "356938035643809");
    QCOMPARE(qtyOf(db, phone), 0.0);
    storeReturnLine(db, ReturnKind::FromCustomer, here, {1, phone, "1", "150"});
    saveReturn(db, ReturnKind::FromCustomer, party("4"), now);
    QCOMPARE(qtyOf(db, phone), 1.0);
    QCOMPARE(toWhole(db.scalar("select Balance from Customer where CID = 4")), 0);
    QCOMPARE(toNumber(db.scalar("select Profit from InvoiceR")), 0.0);
    QCOMPARE(db.scalar("select Details from CustAcc where Loc = 2").toString(),
             QString("Sale Return Invoice # :1"));
}

void tst_returnsandentries::handsetsMoveOnlyOneWay()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    const QString phone = codeOf(db, "356938035643809");
    // Still in the shop: it cannot come back from a customer.
    storeReturnLine(db, ReturnKind::FromCustomer, here, {1, phone, "1", "150"});
    QVERIFY_THROWS_EXCEPTION(RefusedError,
                             saveReturn(db, ReturnKind::FromCustomer, party("4"), now));
    // A refused return must leave no header behind, or the books would hold a return for a handset
    // that did not move.
    QCOMPARE(db.scalar("select count(*) from InvR").toInt(), 0);
    // Sent back once: not a second time.
    storeReturnLine(db, ReturnKind::ToSupplier, here, {1, phone, "1", "110"});
    saveReturn(db, ReturnKind::ToSupplier, party("5"), now);
    QVERIFY_THROWS_EXCEPTION(RefusedError, saveReturn(db, ReturnKind::ToSupplier, party("5"), now));
    // One header and a quantity of 0, not -1, show that the refused second save changed neither
    // documents nor stock.
    QCOMPARE(db.scalar("select count(*) from PRetM").toInt(), 1);
    QCOMPARE(qtyOf(db, phone), 0.0);
}

// Both save functions return the party's new balance. A charge of 2000 less a receipt of 500 gives
// 1500; the supplier starts at 0, so a payment of 300 alone gives -300.
void tst_returnsandentries::manualEntries()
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
    // Manual entries carry Loc 0, while the ledger rows of returns are found with Loc 2, so the
    // two can be told apart in one table.
    QCOMPARE(toWhole(row.value(2)), 0);
    QCOMPARE(toWhole(row.value(5)), 1500);
    // Saving the same number again changes that entry and keeps its date.
    receipt.lowers = 700;
    receipt.date = QDate(2026, 5, 5);
    // The entry's old amount is taken out before the new one counts: 2000 - 700 = 1300, not 1500 -
    // 700 = 800.
    QCOMPARE(saveCustomerEntry(db, receipt), 1300);
    QCOMPARE(toDate(db.scalar("select Dat from CustAcc where SNO = 2")), QDate(2026, 3, 2));

    db.run("insert into Supplier (SID, SName, Typ, Balance) values (5, 'S', 0, 0)");
    QCOMPARE(saveSupplierEntry(db, {5, 1, QDate(2026, 3, 1), "Paid", 0, 300, 1}), -300);
}

// No widget is created here, so a QCoreApplication is enough. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_returnsandentries)
#include "tst_returnsandentries.moc"
