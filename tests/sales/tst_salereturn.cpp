// Goods taken back from a customer: the handset comes back into stock and the
// customer owes that much less; a handset still in the shop cannot come back.
#include "common/ShopFixture.h"

#include "common/ReturnFixture.h"
#include "foundation/Database.h"
#include "sales/InvoicePosting.h"
#include "sales/SaleReturnPosting.h"

using namespace celvano;
using namespace celvano::test;

namespace {
const QString here = "[ POS1 ]";
const QDateTime now(QDate(2026, 4, 1), QTime(12, 0));
const QString firstImei = "356938035643809";

} // namespace

class tst_salereturn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bringsAHandsetBack();
    void aHandsetInTheShopCannotComeBack();
};

void tst_salereturn::bringsAHandsetBack()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    db.run("insert into Customer (CID, CName, Typ, Balance) values (4, 'Sana', 0, 0)");
    sell(db, here, firstImei, "1", "150");
    InvoiceHeader h;
    h.customerCode = "4";
    h.name = h.address = h.cnic = h.contact = "x";
    h.customerType = 0;
    h.compN = here;
    saveInvoice(db, h, now);
    QCOMPARE(toWhole(db.scalar("select Balance from Customer where CID = 4")), 150);
    const QString phone = codeOfImei(db, firstImei);
    QCOMPARE(quantityOf(db, phone), 0.0);
    storeDeviceLine(db, saleReturnKind(), here, {1, phone, "1", "150"});
    const DocumentSaved saved = postDocument(db, saleReturnKind(), returnHeader("4", here), now);
    QCOMPARE(saved.number, 1);
    QCOMPARE(saved.total, 150.0);
    QCOMPARE(quantityOf(db, phone), 1.0);
    QCOMPARE(toWhole(db.scalar("select Balance from Customer where CID = 4")), 0);
    QCOMPARE(toNumber(db.scalar("select Profit from InvoiceR")), 0.0);
    QCOMPARE(db.scalar("select Details from CustAcc where Loc = 2").toString(),
             QString("Sale Return Invoice # :1"));
    // A known customer's details are not the return's to change.
    QCOMPARE(db.scalar("select CName from Customer where CID = 4").toString(), QString("x"));
}

void tst_salereturn::aHandsetInTheShopCannotComeBack()
{
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    const QString phone = codeOfImei(db, firstImei);
    storeDeviceLine(db, saleReturnKind(), here, {1, phone, "1", "150"});
    QVERIFY_THROWS_EXCEPTION(RefusedError,
                             postDocument(db, saleReturnKind(), returnHeader("4", here), now));
    QCOMPARE(db.scalar("select count(*) from InvR").toInt(), 0);
    QCOMPARE(db.scalar("select count(*) from CustAcc").toInt(), 0);
    QCOMPARE(quantityOf(db, phone), 1.0);
}

QTEST_GUILESS_MAIN(tst_salereturn)
#include "tst_salereturn.moc"
