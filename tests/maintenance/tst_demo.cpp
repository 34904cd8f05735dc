// The demo history: consistent postings, valid and unique IMEIs, the same history for
// the same seed.
#include "common/TestDatabase.h"
#include "foundation/Ledger.h"
#include "maintenance/DemoHistory.h"

#include <QCryptographicHash>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {
DemoOptions small(quint64 seed)
{
    DemoOptions options;
    options.months = 1;
    options.seed = seed;
    options.handsetsPerMonth = 150;
    return options;
}
QByteArray digest(Database &db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char *sql : {"select RNDT, IME1, IME2, Qty, Cost from Devices order by RNDT",
                            "select InvNo, CID, BillTot, Rec from InvM order by InvNo",
                            "select CID, SNO, Balance from CustAcc order by CID, SNO",
                            "select SID, SNO, Balance from SuppAcc order by SID, SNO"})
        for (const Row &row : db.rows(sql))
            for (int c = 0; c < row.count(); ++c)
                hash.addData(toText(row.value(c)).toUtf8() + '|');
    return hash.result();
}
bool luhnValid(const QString &imei)
{
    return imei.size() == 15 && imeiWithCheckDigit(imei.left(14)) == imei;
}
} // namespace

class tst_demo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void checkDigit();
    void historyIsConsistentAndRepeatable();
    void handsetsKeepTheirImeis();
};

void tst_demo::checkDigit()
{
    QCOMPARE(imeiWithCheckDigit("49015420323751"), QString("490154203237518"));
    QCOMPARE(imeiWithCheckDigit("35693803564380"), QString("356938035643809"));
}

void tst_demo::historyIsConsistentAndRepeatable()
{
    TestDatabase first;
    const DemoSummary summary = makeDemoHistory(first.db(), small(11));
    QVERIFY(summary.purchases > 0 && summary.invoices > 0);
    QVERIFY(summary.saleReturns + summary.purchaseReturns > 0);
    QVERIFY(summary.ledgerEntries > 0);
    Database &db = first.db();

    // The postings left nothing for the repair to change.
    QCOMPARE(recomputeEverything(db), QStringList());
    // Every IMEI is valid, and none is in stock twice.
    for (const Row &row : db.rows("select IME1, IME2 from Devices where ITM = 0"))
        for (int c = 0; c < 2; ++c)
            if (!toText(row.value(c)).isEmpty())
                QVERIFY2(luhnValid(toText(row.value(c))), qPrintable(toText(row.value(c))));
    QCOMPARE(db.scalar("select count(*) from (select IME1 from Devices where ITM = 0 and Qty > 0"
                       " group by IME1 having count(*) > 1) twice")
                 .toInt(),
             0);
    QCOMPARE(
        db.scalar("select count(*) from Devices where Qty < 0 or (ITM = 0 and Qty > 1)").toInt(),
        0);

    TestDatabase second;
    makeDemoHistory(second.db(), small(11));
    QCOMPARE(digest(second.db()), digest(db));
    TestDatabase other;
    makeDemoHistory(other.db(), small(12));
    QVERIFY(digest(other.db()) != digest(db));
}

void tst_demo::handsetsKeepTheirImeis()
{
    TestDatabase t;
    Database &db = t.db();
    DemoOptions options = small(7);
    options.months = 3;
    const DemoSummary summary = makeDemoHistory(db, options);
    QVERIFY(summary.dualSimHandsets > 0);

    // A handset's device row holds its IMEIs as bought: every handset still has its
    // first, each one bought with two still has both, sold and returned ones alike,
    // and no IMEI belongs to two handsets.
    QCOMPARE(
        db.scalar("select count(*) from Devices where ITM = 0 and coalesce(IME1, '') = ''").toInt(),
        0);
    QCOMPARE(db.scalar("select count(*) from Devices where ITM = 0 and coalesce(IME2, '') <> ''")
                 .toInt(),
             summary.dualSimHandsets);
    QCOMPARE(db.scalar("select count(*) from (select imei from (select IME1 as imei from Devices"
                       " where ITM = 0 union all select IME2 from Devices where ITM = 0) all_imeis"
                       " where coalesce(imei, '') <> '' group by imei having count(*) > 1) twice")
                 .toInt(),
             0);
    // Sold handsets bought with two IMEIs show both on their invoice lines, and on the
    // lines of a return either way.
    QVERIFY(db.scalar("select count(*) from QInvoice where ITM = 0 and coalesce(IME2, '') <> ''")
                .toInt() > 0);
    QVERIFY(db.scalar("select count(*) from QInvoiceR where coalesce(IME2, '') <> ''").toInt() +
                db.scalar("select count(*) from QStockRet where coalesce(IME2, '') <> ''").toInt() >
            0);
}

QTEST_GUILESS_MAIN(tst_demo)
#include "tst_demo.moc"
