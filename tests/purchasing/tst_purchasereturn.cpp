// Goods sent back to a supplier: what the return does to stock, prices and the
// supplier's balance, and which handsets it refuses.
#include "common/ShopFixture.h"

#include "common/ReturnFixture.h"
#include "foundation/Database.h"
#include "purchasing/PurchaseReturnPosting.h"

using namespace celvano;
using namespace celvano::test;

namespace {
const QString here = "[ POS1 ]";
const QDateTime now(QDate(2026, 4, 1), QTime(12, 0));

// Supplier 5 is the party of the example purchase and of every return here, so one fixed number is
// enough.
double balanceOf(Database &db)
{
    return toNumber(db.scalar("select Balance from Supplier where SID = 5"));
}
// The example purchase saved (the shop owes supplier 5 800) and its first handset put
// on the return's lines at 110; returns the handset's code.
QString phoneOnTheReturn(Database &db)
{
    addMasters(db);
    saveTestPurchase(db, examplePurchase(), now.addDays(-1));
    const QString phone = codeOfImei(db, testImei(1));
    storeDeviceLine(db, purchaseReturnKind(), here, {1, phone, "1", "110"});
    return phone;
}
} // namespace

// All three tests start from phoneOnTheReturn(), so each balance can be worked out from 800, and
// each stock figure from one handset and ten chargers.
class tst_purchasereturn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lowersWhatTheShopOwes();
    void correctionReplacesTheReturn();
    void aHandsetGoesBackOnce();
};

// One handset at 110 and four chargers at 20 make 190, which brings the debt from 800 to 610. The
// handset cost 300, so the figures show that the return's own price is used.
void tst_purchasereturn::lowersWhatTheShopOwes()
{
    TestDatabase t;
    Database &db = t.db();
    const QString phone = phoneOnTheReturn(db);
    QCOMPARE(balanceOf(db), 800.0);
    storeDeviceLine(db, purchaseReturnKind(), here, {2, "CHARGER", "4", "20"});
    const DocumentSaved saved =
        postDocument(db, purchaseReturnKind(), returnHeader("5", here), now);
    QCOMPARE(saved.number, 1);
    QCOMPARE(saved.total, 190.0);
    QCOMPARE(quantityOf(db, phone), 0.0);
    QCOMPARE(quantityOf(db, "CHARGER"), 6.0);
    // Ledger rows of purchases carry Loc 1 and those of purchase returns Loc 2. The return is
    // entered as an amount paid with nothing due, which is how it lowers the balance.
    const Row ledger =
        db.rows("select AmtDue, AmtPaid, Details from SuppAcc where Loc = 2").front();
    QCOMPARE(toNumber(ledger.value(0)), 0.0);
    QCOMPARE(toNumber(ledger.value(1)), 190.0);
    QCOMPARE(ledger.value(2).toString(), QString("Purchase Return card  # :1"));
    QCOMPARE(balanceOf(db), 610.0);
    // A return keeps the item's prices and a known supplier's details.
    QCOMPARE(toNumber(db.scalar("select Cost from Devices where RNDT = ?", {phone})), 300.0);
    QCOMPARE(db.scalar("select SName from Supplier where SID = 5").toString(),
             QString("Ahmad Traders"));
}

// After the first posting the balance is 690. The correction must first give back the 110 and the
// handset, then take off two chargers at 20: 800 - 40 = 760.
void tst_purchasereturn::correctionReplacesTheReturn()
{
    TestDatabase t;
    Database &db = t.db();
    const QString phone = phoneOnTheReturn(db);
    DocumentHeader h = returnHeader("5", here);
    // The number is kept in the header because the correction needs it, together with
    // editingSaved, to replace this return and not post another.
    h.number = postDocument(db, purchaseReturnKind(), h, now).number;
    // Corrected: the handset stays, two chargers go back instead.
    db.run("delete from TempPR");
    storeDeviceLine(db, purchaseReturnKind(), here, {1, "CHARGER", "2", "20"});
    h.editingSaved = true;
    QCOMPARE(postDocument(db, purchaseReturnKind(), h, now.addDays(1)).number, h.number);
    QCOMPARE(quantityOf(db, phone), 1.0);
    QCOMPARE(quantityOf(db, "CHARGER"), 8.0);
    // One line, since the handset's line was replaced; two would mean that the old line had
    // stayed.
    QCOMPARE(db.scalar("select count(*) from PReturn").toInt(), 1);
    QCOMPARE(db.scalar("select count(*) from SuppAcc where Loc = 2").toInt(), 1);
    QCOMPARE(balanceOf(db), 760.0);
}

// The second call uses a fresh header without editingSaved, so it asks for a new return of a
// handset that is no longer in stock.
void tst_purchasereturn::aHandsetGoesBackOnce()
{
    TestDatabase t;
    Database &db = t.db();
    const QString phone = phoneOnTheReturn(db);
    postDocument(db, purchaseReturnKind(), returnHeader("5", here), now);
    QVERIFY_THROWS_EXCEPTION(RefusedError,
                             postDocument(db, purchaseReturnKind(), returnHeader("5", here), now));
    QCOMPARE(db.scalar("select count(*) from PRetM").toInt(), 1);
    QCOMPARE(quantityOf(db, phone), 0.0);
    // 800 - 110, taken off once; a second posting would have given 580.
    QCOMPARE(balanceOf(db), 690.0);
}

QTEST_GUILESS_MAIN(tst_purchasereturn)
#include "tst_purchasereturn.moc"
