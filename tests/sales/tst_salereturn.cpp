// Goods taken back from a customer: the handset comes back into stock and the
// customer owes that much less; only a handset that a sale took out can come back.
#include "common/ShopFixture.h"

#include "common/ReturnFixture.h"
#include "foundation/Database.h"
#include "purchasing/PurchaseReturnPosting.h"
#include "sales/InvoicePosting.h"
#include "sales/SaleReturnPosting.h"

using namespace celvano;
using namespace celvano::test;

namespace {
const QString here = "[ POS1 ]";
const QDateTime now(QDate(2026, 4, 1), QTime(12, 0));
const QString firstImei = "356938035643809";

// Sells the first handset to customer 4 at `price`.
void sellPhone(Database &db, const QDateTime &when, const QString &price = "150")
{
    sell(db, here, firstImei, "1", price);
    InvoiceHeader h;
    h.customerCode = "4";
    h.name = h.address = h.cnic = h.contact = "x";
    h.customerType = 0;
    h.compN = here;
    saveInvoice(db, h, when);
    clearInvoiceLines(db, here);
}

DocumentSaved post(Database &db, const DocumentKind &kind, const QString &party,
                   const QDateTime &when, const QString &price = "150")
{
    storeDeviceLine(db, kind, here, {1, codeOfImei(db, firstImei), "1", price});
    const DocumentSaved saved = postDocument(db, kind, returnHeader(party, here), when);
    clearDocumentLines(db, kind, here);
    return saved;
}

double customerBalance(Database &db, int cid = 4)
{
    return toNumber(db.scalar("select Balance from Customer where CID = ?", {cid}));
}

struct Shop : ShopDatabase
{
    Shop()
    {
        buyStock(db);
        db.run("insert into Customer (CID, CName, Typ, Balance) values (4, 'Sana', 0, 0)");
    }
};
} // namespace

class tst_salereturn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bringsAHandsetBack();
    void onlyWhatASaleTookOut_data();
    void onlyWhatASaleTookOut();
    void linesSavedAgainComeBackOnce();
    void correctionKeepsItsLedgerRow();
    void casualCustomerZero();
    void clocksDoNotOrderMoves_data();
    void clocksDoNotOrderMoves();
    void anImeiIsInStockOnce_data();
    void anImeiIsInStockOnce();
};

void tst_salereturn::bringsAHandsetBack()
{
    Shop s;
    Database &db = s.db;
    sellPhone(db, now.addDays(-1), "1000");
    QCOMPARE(customerBalance(db), 1000.0);
    const QString phone = codeOfImei(db, firstImei);
    QCOMPARE(quantityOf(db, phone), 0.0);
    const DocumentSaved saved = post(db, saleReturnKind(), "4", now, "800");
    QCOMPARE(saved.number, 1);
    QCOMPARE(saved.total, 800.0);
    QCOMPARE(quantityOf(db, phone), 1.0);
    QCOMPARE(customerBalance(db), 200.0);
    const Row ledger = db.rows("select AmtDue, AmtRec, Details from CustAcc where Loc = 2").front();
    QCOMPARE(toNumber(ledger.value(0)), 0.0);
    QCOMPARE(toNumber(ledger.value(1)), 800.0);
    QCOMPARE(ledger.value(2).toString(), QString("Sale Return Invoice # :1"));
    // The item keeps its cost: the return's profit is against it, and the item's
    // sale price becomes the return's.
    QCOMPARE(toNumber(db.scalar("select Profit from InvoiceR")), 680.0);
    QCOMPARE(toNumber(db.scalar("select Cost from Devices where RNDT = ?", {phone})), 120.0);
    QCOMPARE(toNumber(db.scalar("select Sale from Devices where RNDT = ?", {phone})), 800.0);
    // A known customer's details are not the return's to change.
    QCOMPARE(db.scalar("select CName from Customer where CID = 4").toString(), QString("x"));
}

void tst_salereturn::onlyWhatASaleTookOut_data()
{
    // What happened to the first handset, in order: s a sale, r a sale return, p a
    // return to the supplier; and the refusal of taking it back (empty: taken).
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("in the shop") << ""
                                 << "already in stock";
    QTest::newRow("sold") << "s"
                          << "";
    QTest::newRow("back to the supplier") << "p"
                                          << "Purchase Return # 1";
    QTest::newRow("sold, back, to the supplier") << "srp"
                                                 << "Purchase Return # 1";
    QTest::newRow("sold, back, sold again") << "srs"
                                            << "";
}

void tst_salereturn::onlyWhatASaleTookOut()
{
    QFETCH(QString, history);
    QFETCH(QString, refusal);
    Shop s;
    Database &db = s.db;
    QDateTime when = now.addDays(-10);
    for (const QChar step : history) {
        when = when.addSecs(3600);
        if (step == 's')
            sellPhone(db, when);
        else if (step == 'r')
            post(db, saleReturnKind(), "4", when);
        else
            post(db, purchaseReturnKind(), "5", when, "120");
    }
    const QString phone = codeOfImei(db, firstImei);
    const double stock = quantityOf(db, phone);
    const double balance = customerBalance(db);
    const int returns = db.scalar("select count(*) from InvR").toInt();

    // The screen's check on the picked handset and the posting's agree.
    const Rows device = db.rows("select RNDT, PName, CMP, CName, MDID, MdName, IME1, IME2, IME3,"
                                " IME4, Qty, Cost, Sale, ITM from QDevDetail where RNDT = ?",
                                {phone});
    const Check picked = checkSaleReturnItem(db, pickedItem(device.front()));
    storeDeviceLine(db, saleReturnKind(), here, {1, phone, "1", "150"});
    QString posted;
    try {
        postDocument(db, saleReturnKind(), returnHeader("4", here), now);
    } catch (const RefusedError &e) {
        posted = e.refusal.text;
    }
    if (refusal.isEmpty()) {
        QVERIFY2(!picked, picked ? qPrintable(picked->text) : "");
        QVERIFY2(posted.isEmpty(), qPrintable(posted));
        QCOMPARE(quantityOf(db, phone), 1.0);
        return;
    }
    QVERIFY(posted.contains(refusal));
    QVERIFY(picked);
    if (stock == 0)
        QVERIFY2(picked->text.contains(refusal), qPrintable(picked->text));
    // Nothing was written.
    QCOMPARE(db.scalar("select count(*) from InvR").toInt(), returns);
    QCOMPARE(quantityOf(db, phone), stock);
    QCOMPARE(customerBalance(db), balance);
}

void tst_salereturn::linesSavedAgainComeBackOnce()
{
    Shop s;
    Database &db = s.db;
    sellPhone(db, now.addDays(-1));
    const QString phone = codeOfImei(db, firstImei);
    storeDeviceLine(db, saleReturnKind(), here, {1, phone, "1", "150"});
    postDocument(db, saleReturnKind(), returnHeader("4", here), now);
    // The lines stay on the screen; a further line, then Save again as a new return.
    storeDeviceLine(db, saleReturnKind(), here, {2, "ACC1", "1", "30"});
    QVERIFY_THROWS_EXCEPTION(RefusedError,
                             postDocument(db, saleReturnKind(), returnHeader("4", here), now));
    QCOMPARE(db.scalar("select count(*) from InvR").toInt(), 1);
    QCOMPARE(db.scalar("select count(*) from InvoiceR").toInt(), 1);
    QCOMPARE(quantityOf(db, phone), 1.0);
    QCOMPARE(quantityOf(db, "ACC1"), 10.0);
    QCOMPARE(customerBalance(db), 0.0);
}

void tst_salereturn::correctionKeepsItsLedgerRow()
{
    Shop s;
    Database &db = s.db;
    sell(db, here, "ACC1", "3", "30");
    sellPhone(db, now.addDays(-2));
    const QString phone = codeOfImei(db, firstImei);
    storeDeviceLine(db, saleReturnKind(), here, {1, phone, "1", "150"});
    DocumentHeader h = returnHeader("4", here);
    h.number = postDocument(db, saleReturnKind(), h, now.addDays(-1)).number;
    const qint64 sno = toWhole(db.scalar("select SNO from CustAcc where Loc = 2"));
    // A manual row after it: the corrected return's row stays where it was.
    db.run("insert into CustAcc (SNO, CID, Dat, Details, BillTot, AmtDue, AmtRec, Loc, Balance)"
           " values (?, 4, ?, 'cash', 0, 0, 50, 0, 0)",
           {sno + 1, now.date()});
    // Corrected: the handset and one charger instead.
    storeDeviceLine(db, saleReturnKind(), here, {2, "ACC1", "1", "30"});
    h.editingSaved = true;
    QCOMPARE(postDocument(db, saleReturnKind(), h, now).number, h.number);
    QCOMPARE(db.scalar("select count(*) from CustAcc where Loc = 2").toInt(), 1);
    QCOMPARE(toWhole(db.scalar("select SNO from CustAcc where Loc = 2")), sno);
    QCOMPARE(db.scalar("select count(*) from InvoiceR").toInt(), 2);
    QCOMPARE(toNumber(db.scalar("select BillTot from CustAcc where Loc = 2")), 180.0);
    QCOMPARE(quantityOf(db, phone), 1.0);
    QCOMPARE(customerBalance(db), 150.0 + 90.0 - 180.0 - 50.0);
}

void tst_salereturn::casualCustomerZero()
{
    Shop s;
    Database &db = s.db;
    for (const QString name : {"Bilal", "Kamran"}) {
        storeDeviceLine(db, saleReturnKind(), here, {1, "ACC1", "1", "30"});
        DocumentHeader h = returnHeader("0", here);
        h.name = name;
        postDocument(db, saleReturnKind(), h, now);
        clearDocumentLines(db, saleReturnKind(), here);
        QCOMPARE(db.scalar("select count(*) from Customer where CID = 0").toInt(), 1);
        QCOMPARE(db.scalar("select CName from Customer where CID = 0").toString(), name);
    }
    QCOMPARE(db.scalar("select count(*) from InvR where CID = 0").toInt(), 2);
}

void tst_salereturn::clocksDoNotOrderMoves_data()
{
    // How far the clock of the counter that returns the handset to its supplier is
    // from the first counter's.
    QTest::addColumn<int>("secondsApart");
    QTest::newRow("ten minutes behind") << -600;
    QTest::newRow("the same second") << 0;
    QTest::newRow("an hour ahead") << 3600;
}

// The handset is sold and taken back on one counter, then returned to its supplier on
// another: whatever that counter's clock says, the customer cannot bring it back again.
void tst_salereturn::clocksDoNotOrderMoves()
{
    QFETCH(int, secondsApart);
    Shop s;
    Database &db = s.db;
    auto other = s.t.openAnother();
    const QString there = "[ POS2 ]";
    sellPhone(db, now);
    post(db, saleReturnKind(), "4", now);
    const QString phone = codeOfImei(*other, firstImei);
    storeDeviceLine(*other, purchaseReturnKind(), there, {1, phone, "1", "120"});
    postDocument(*other, purchaseReturnKind(), returnHeader("5", there), now.addSecs(secondsApart));
    QCOMPARE(quantityOf(db, phone), 0.0);

    storeDeviceLine(db, saleReturnKind(), here, {1, phone, "1", "150"});
    const Rows device = db.rows("select RNDT, PName, CMP, CName, MDID, MdName, IME1, IME2, IME3,"
                                " IME4, Qty, Cost, Sale, ITM from QDevDetail where RNDT = ?",
                                {phone});
    const Check picked = checkSaleReturnItem(db, pickedItem(device.front()));
    QVERIFY(picked);
    QVERIFY2(picked->text.contains("Purchase Return # 1"), qPrintable(picked->text));
    try {
        postDocument(db, saleReturnKind(), returnHeader("4", here), now);
        QFAIL("a handset at its supplier came back from a customer");
    } catch (const RefusedError &e) {
        QVERIFY2(e.refusal.text.contains("Purchase Return # 1"), qPrintable(e.refusal.text));
    }
    QCOMPARE(quantityOf(db, phone), 0.0);
    QCOMPARE(db.scalar("select count(*) from InvR").toInt(), 1);
}

void tst_salereturn::anImeiIsInStockOnce_data()
{
    // A handset with the IMEIs `sold` (comma-separated, by column) is sold; a new
    // handset with the IMEIs `bought` is bought; the first one is then taken back.
    QTest::addColumn<QString>("sold");
    QTest::addColumn<QString>("bought");
    QTest::addColumn<bool>("newOneSold"); // the new handset was sold before the return
    QTest::addColumn<QString>("shared");  // the IMEI refused; empty: taken back
    const QString a = testImei(11), b = testImei(12), c = testImei(13), d = testImei(14);
    QTest::newRow("the same first IMEI") << a << a << false << a;
    QTest::newRow("its first IMEI as the new one's second") << a << b + "," + a << false << a;
    QTest::newRow("its second IMEI as the new one's fourth")
        << a + "," + c << d + ",,," + c << false << c;
    QTest::newRow("its fourth IMEI as the new one's first") << a + ",,," + c << c << false << c;
    QTest::newRow("the new one sold too") << a << a << true << "";
    QTest::newRow("no IMEI in common") << a + "," + c << b + "," + d << false << "";
}

// Sold, then a handset with the same IMEI bought as a new one: taking the first back
// would put one IMEI in stock twice.
void tst_salereturn::anImeiIsInStockOnce()
{
    QFETCH(QString, sold);
    QFETCH(QString, bought);
    QFETCH(bool, newOneSold);
    QFETCH(QString, shared);
    Shop s;
    Database &db = s.db;
    const auto handsetWith = [](const QString &imeis) {
        PurchaseEntry e = handset({}, 120, 150);
        const QStringList parts = imeis.split(',');
        for (int i = 0; i < parts.size(); ++i)
            e.imei[size_t(i)] = parts[i];
        return e;
    };
    const auto sellHandset = [&](const QString &code, const QDateTime &when) {
        const std::vector<PickedItem> hits = searchStock(db, code);
        QCOMPARE(int(hits.size()), 1);
        storeInvoiceLine(db, here, entryFor(hits.front(), 1, "1", "150"));
        InvoiceHeader h;
        h.customerCode = "4";
        h.name = h.address = h.cnic = h.contact = "x";
        h.compN = here;
        saveInvoice(db, h, when);
        clearInvoiceLines(db, here);
    };
    saveTestPurchase(db, {handsetWith(sold)}, now.addDays(-5));
    const QString old = codeOfImei(db, sold.section(',', 0, 0));
    sellHandset(old, now.addDays(-4));
    saveTestPurchase(db, {handsetWith(bought)}, now.addDays(-3));
    const QString fresh = db.scalar("select RNDT from Devices where IME1 = ? and RNDT <> ?",
                                    {bought.section(',', 0, 0), old})
                              .toString();
    QVERIFY(!fresh.isEmpty());
    if (newOneSold)
        sellHandset(fresh, now.addDays(-2));

    storeDeviceLine(db, saleReturnKind(), here, {1, old, "1", "150"});
    const double balance = customerBalance(db);
    QString refused;
    try {
        postDocument(db, saleReturnKind(), returnHeader("4", here), now);
    } catch (const RefusedError &e) {
        refused = e.refusal.text;
    }
    if (shared.isEmpty()) {
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        QCOMPARE(quantityOf(db, old), 1.0);
        return;
    }
    QCOMPARE(refused, QString("The handset of line 1 (IMEI %1) cannot come back: handset %2 in "
                              "stock carries the same IMEI.")
                          .arg(shared, fresh));
    QCOMPARE(quantityOf(db, old), 0.0);
    QCOMPARE(quantityOf(db, fresh), 1.0);
    QCOMPARE(db.scalar("select count(*) from InvR").toInt(), 0);
    QCOMPARE(customerBalance(db), balance);
}

QTEST_GUILESS_MAIN(tst_salereturn)
#include "tst_salereturn.moc"
