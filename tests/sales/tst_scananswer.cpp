// A whole IMEI that finds no handset in stock says why: sold, returned to the supplier,
// or unknown to the shop.
#include "common/ReturnFixture.h"
#include "common/ShopFixture.h"

#include "foundation/Database.h"
#include "purchasing/PurchaseReturnPosting.h"
#include "sales/ScanAnswer.h"

using namespace celvano;
using namespace celvano::test;

namespace {

// Sales, return lines and return headers all use this one key, so the lines entered and the
// documents made from them belong together.
const QString here = "[ POS1 ]";
// Day zero of the handsets' history. The expected texts spell out dates counted from it, such as
// addDays(1) for 02-Mar-2026 and addDays(5) for 06-Mar-2026, so both must change together.
const QDateTime bought(QDate(2026, 3, 1), QTime(9, 0));

// The handset must be in stock at the time of the call: its code is read from a Devices row with
// Qty above 0 and goes into the return line.
void returnToSupplier(Database &db, const QString &imei, const QDateTime &when)
{
    const QString code =
        db.scalar("select RNDT from Devices where IME1 = ? and Qty > 0", {imei}).toString();
    storeDeviceLine(db, purchaseReturnKind(), here, {1, code, "1", "110"});
    DocumentHeader h = returnHeader("5", here);
    h.name = "Ahmad Traders";
    postDocument(db, purchaseReturnKind(), h, when);
    // One test run calls this function twice, so TempPR is emptied and the second return starts
    // without rows left from the first.
    db.run("delete from TempPR");
}

} // namespace

class tst_scananswer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saysWhereTheHandsetWent_data();
    void saysWhereTheHandsetWent();
};

void tst_scananswer::saysWhereTheHandsetWent_data()
{
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QString>("title"); // empty: nothing to say
    QTest::addColumn<QString>("text");

    QTest::newRow("sold") << testImei(1) << "Sold"
                          << "This handset was sold on invoice 1 of 02-Mar-2026 to Sana. IMEI " +
                                 testImei(1) + " is not in stock.";
    QTest::newRow("returned to its supplier")
        << testImei(2) << "Returned"
        << "This handset was returned to the supplier Ahmad Traders on purchase return 1 of "
           "03-Mar-2026. IMEI " +
               testImei(2) + " is not in stock.";
    // Sold, bought back and then returned: the last move counts.
    QTest::newRow("sold, bought again, returned")
        << testImei(3) << "Returned"
        << "This handset was returned to the supplier Ahmad Traders on purchase return 2 of "
           "06-Mar-2026. IMEI " +
               testImei(3) + " is not in stock.";
    QTest::newRow("misread") << "356938035699999"
                             << "Unknown IMEI"
                             << "IMEI 356938035699999 is unknown to the shop: no purchase brought "
                                "it in. It may be misread; scan it again.";
    QTest::newRow("in stock") << testImei(4) << ""
                              << "";
    QTest::newRow("a name, not an IMEI") << "Nokia"
                                         << ""
                                         << "";
    // The full number would answer "Sold"; one digit less must give no answer at all.
    QTest::newRow("fourteen digits") << testImei(1).left(14) << ""
                                     << "";
}

void tst_scananswer::saysWhereTheHandsetWent()
{
    QFETCH(QString, scanned);
    QFETCH(QString, title);
    QFETCH(QString, text);

    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    addSana(db);
    saveTestPurchase(
        db,
        {handset(testImei(1)), handset(testImei(2)), handset(testImei(3)), handset(testImei(4))},
        bought);
    sell(db, here, testImei(1), "1", "350");
    sell(db, here, testImei(3), "1", "350");
    // Handsets 1 and 3 go onto this one invoice, which is why the "sold" row expects invoice 1.
    saveSanaInvoice(db, here, bought.addDays(1));
    returnToSupplier(db, testImei(2), bought.addDays(2));
    // Handset 3 has to come back into stock before it can be returned.
    saveTestPurchase(db, {handset(testImei(3))}, bought.addDays(4));
    returnToSupplier(db, testImei(3), bought.addDays(5));

    // No answer is compared as two empty strings, matching the rows whose title and text are "".
    const Check answer = notInStockAnswer(db, scanned);
    QCOMPARE(answer ? answer->title : QString(), title);
    QCOMPARE(answer ? answer->text : QString(), text);
}

QTEST_MAIN(tst_scananswer)
#include "tst_scananswer.moc"
