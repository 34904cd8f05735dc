// A document that sells or returns a handset writes its line's IMEIs back to the
// handset: a line that does not carry the handset's own IMEIs is refused, whoever
// stored it, so that no IMEI of a handset is lost.
#include "common/ReturnFixture.h"
#include "common/ShopFixture.h"

#include "purchasing/PurchaseReturnPosting.h"
#include "sales/InvoicePosting.h"
#include "sales/SaleReturnPosting.h"

using namespace celvano;
using namespace celvano::test;

namespace {
const QString here = "[ POS1 ]";
const QDateTime now(QDate(2026, 4, 1), QTime(12, 0));
const QString first = testImei(1), second = testImei(2), other = testImei(9);

InvoiceHeader counterSale()
{
    InvoiceHeader h;
    h.customerCode = "1";
    h.name = "Walk-in";
    h.address = h.cnic = h.contact = "000";
    h.customerType = 1;
    h.received = "150";
    h.compN = here;
    return h;
}

// The invoice line of the dual-SIM handset as the screen fills it, its IMEIs then
// replaced by these.
void storeSale(Database &db, const QString &imei1, const QString &imei2)
{
    const auto hits = searchStock(db, first);
    QCOMPARE(int(hits.size()), 1);
    InvoiceEntry e = entryFor(hits.front(), 1, "1", "150");
    e.imei[0] = imei1;
    e.imei[1] = imei2;
    storeInvoiceLine(db, here, e);
}

QString handsetState(Database &db, const QString &code)
{
    QStringList parts;
    for (const char *sql : {"select IME1, IME2, IME3, IME4, Qty from Devices where RNDT = ?",
                            "select count(*) from Invoice where RNDT = ?",
                            "select count(*) from InvoiceR where RNDT = ?",
                            "select count(*) from PReturn where RNDT = ?"})
        for (const Row &row : db.rows(sql, {code}))
            for (int c = 0; c < row.count(); ++c)
                parts << toText(row.value(c));
    return parts.join('|');
}
} // namespace

class tst_documentposting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aLineKeepsItsHandsetsImeis_data();
    void aLineKeepsItsHandsetsImeis();
};

void tst_documentposting::aLineKeepsItsHandsetsImeis_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("imei1");
    QTest::addColumn<QString>("imei2");
    QTest::addColumn<bool>("refused");
    for (const char *document : {"invoice", "sale return", "purchase return"}) {
        const QString d = document;
        QTest::addRow("%s as stored", document) << d << first << second << false;
        QTest::addRow("%s without the second IMEI", document) << d << first << QString() << true;
    }
    QTest::newRow("invoice with another first IMEI") << "invoice" << other << second << true;
    QTest::newRow("invoice with the IMEIs swapped") << "invoice" << second << first << true;
}

void tst_documentposting::aLineKeepsItsHandsetsImeis()
{
    QFETCH(QString, document);
    QFETCH(QString, imei1);
    QFETCH(QString, imei2);
    QFETCH(bool, refused);
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    PurchaseEntry dualSim = handset(first);
    dualSim.imei[1] = second;
    saveTestPurchase(db, {dualSim}, now.addDays(-1));
    const QString code = codeOfImei(db, first);

    const bool isReturn = document != "invoice";
    const DocumentKind &kind = document == "sale return" ? saleReturnKind() : purchaseReturnKind();
    if (document == "sale return") { // sold first, as the screen sells it
        storeSale(db, first, second);
        saveInvoice(db, counterSale(), now);
        clearInvoiceLines(db, here);
    }
    if (isReturn) {
        storeDeviceLine(db, kind, here, {1, code, "1", "150"});
        db.run("update " + kind.scratch + " set IME1 = ?, IME2 = ? where CompN = ?",
               {imei1, imei2, here});
    } else {
        storeSale(db, imei1, imei2);
    }

    const QString before = handsetState(db, code);
    const auto post = [&] {
        if (isReturn)
            postDocument(db, kind, returnHeader(document == "sale return" ? "1" : "5", here), now);
        else
            saveInvoice(db, counterSale(), now);
    };
    if (!refused) {
        post();
        QVERIFY(handsetState(db, code) != before);
    } else {
        try {
            post();
            QFAIL("the line's IMEIs were written over the handset's");
        } catch (const RefusedError &e) {
            QCOMPARE(e.refusal.title, QString("IMEI"));
            QVERIFY2(e.refusal.text.startsWith("The IMEIs of line 1 (") &&
                         e.refusal.text.contains("(" + first + ", " + second + ")"),
                     qPrintable(e.refusal.text));
        }
        QCOMPARE(handsetState(db, code), before);
    }
    // Whatever happened, the handset keeps both its IMEIs.
    const Row imeis = db.rows("select IME1, IME2 from Devices where RNDT = ?", {code}).front();
    QCOMPARE(toText(imeis.value(0)), first);
    QCOMPARE(toText(imeis.value(1)), second);
}

QTEST_GUILESS_MAIN(tst_documentposting)
#include "tst_documentposting.moc"
