// What the document views read, on both engines: the invoices that sold an IMEI,
// newest first, and a saved document's header.
#include "common/ShopFixture.h"

#include "common/ReturnFixture.h"
#include "foundation/Database.h"
#include "purchasing/PurchaseReturnPosting.h"
#include "purchasing/PurchaseVoucher.h"
#include "sales/InvoicePosting.h"
#include "sales/InvoiceView.h"
#include "sales/SaleReturnPosting.h"

using namespace celvano;
using namespace celvano::test;

namespace {
const QString here = "[ POS1 ]";
// Hour, minute and second are single digits on purpose, so readsTheHeader can check that the time
// comes out padded, as 09:05:07 AM.
const QDateTime first(QDate(2026, 4, 1), QTime(9, 5, 7));

void sellFirstPhone(Database &db, const QDateTime &when)
{
    sell(db, here, "356938035643809", "1", "150");
    saveSanaInvoice(db, here, when);
}
} // namespace

class tst_invoiceview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsInvoicesByImei();
    void readsTheHeader();
    void saleReturnGridShowsCost();
};

void tst_invoiceview::findsInvoicesByImei()
{
    ShopDatabase s;
    Database &db = s.db;
    buyStock(db);
    addSana(db);
    // The handset is in stock by now but no invoice has sold it, so a purchase alone must give no
    // row.
    QVERIFY(invoicesWithImei(db, "356938035643809").empty());
    // Sold, brought back and sold again.
    sellFirstPhone(db, first);
    // The return puts the handset back into stock, which the second sale needs. It must not show
    // up as a row of its own among the invoices.
    storeDeviceLine(db, saleReturnKind(), here, {1, codeOfImei(db, "356938035643809"), "1", "150"});
    postDocument(db, saleReturnKind(), returnHeader("4", here), first.addDays(1));
    // Posting leaves the return's lines stored for this counter, so they are cleared by hand.
    clearDocumentLines(db, saleReturnKind(), here);
    sellFirstPhone(db, first.addDays(2));
    // The spaces around the IMEI are deliberate: the lookup has to ignore them and still match
    // whole numbers only.
    const Rows rows = invoicesWithImei(db, " 356938035643809 ");
    QCOMPARE(int(rows.size()), 2);
    QCOMPARE(toWhole(rows[0].value(0)), 2);
    // The second sale is two days after 1 April, so finding 3 April in row 0 proves the
    // newest-first order along with invoice number 2.
    QCOMPARE(toText(rows[0].value(1)), QString("03-Apr-2026"));
    QCOMPARE(toWhole(rows[0].value(2)), 4);
    QCOMPARE(toText(rows[0].value(3)), QString("Sana"));
    QCOMPARE(toWhole(rows[1].value(0)), 1);
    QVERIFY(invoicesWithImei(db, "356938035643817").empty());
    QVERIFY(invoicesWithImei(db, "35693803564380").empty()); // a part is no match
}

void tst_invoiceview::readsTheHeader()
{
    ShopDatabase s;
    Database &db = s.db;
    // Before anything is saved, each kind must give 0 as its last number, and asking for document
    // 0 must give an empty result and not a blank header.
    for (const ViewedDocument *doc :
         {&purchaseViewed(), &invoiceViewed(), &purchaseReturnViewed(), &saleReturnViewed()}) {
        QCOMPARE(lastDocumentNumber(db, *doc), 0);
        QVERIFY(!readViewedHeader(db, *doc, 0));
    }
    buyStock(db);
    addSana(db);
    sellFirstPhone(db, first);
    const std::optional<ViewedHeader> h = readViewedHeader(db, invoiceViewed(), 1);
    QVERIFY(h);
    QCOMPARE(QStringList({h->partyCode, h->name, h->cnic, h->contact, h->number, h->date, h->time}),
             QStringList({"4", "Sana", "35202-9", "0321", "1", "01-Apr-2026", "09:05:07 AM"}));
    QCOMPARE(lastDocumentNumber(db, invoiceViewed()), 1);
    QCOMPARE(viewTotal(db, invoiceViewed(), 1), 150.0);
    QCOMPARE(int(db.rows(viewLinesQuery(invoiceViewed()), {1}).size()), 1);
    // One past the last number also gives an empty result.
    QVERIFY(!readViewedHeader(db, invoiceViewed(), 2));
}

// The sale return view's price column is what the shop paid for the item, as in the
// invoice view; the return's own price is on its print.
void tst_invoiceview::saleReturnGridShowsCost()
{
    ShopDatabase s;
    Database &db = s.db;
    buyStock(db);
    addSana(db);
    sellFirstPhone(db, first);
    storeDeviceLine(db, saleReturnKind(), here, {1, codeOfImei(db, "356938035643809"), "1", "150"});
    postDocument(db, saleReturnKind(), returnHeader("4", here), first.addDays(1));
    const Rows stored = db.rows("select Cost, Sale from QInvoiceR where InvNo = 1");
    QCOMPARE(int(stored.size()), 1);
    // Guards the last check: if cost and sale price were equal, the grid could show the wrong one
    // and the test would still pass.
    QVERIFY(toNumber(stored[0].value(0)) != toNumber(stored[0].value(1)));
    const Rows grid = db.rows(viewLinesQuery(saleReturnViewed()), {1});
    QCOMPARE(int(grid.size()), 1);
    // Column 7 of the view's lines is the price column; it has to equal the stored Cost, not the
    // 150 the return was made at.
    QCOMPARE(toNumber(grid[0].value(7)), toNumber(stored[0].value(0)));
}

QTEST_GUILESS_MAIN(tst_invoiceview)
#include "tst_invoiceview.moc"
