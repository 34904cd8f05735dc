// The demo history: consistent postings, valid and unique IMEIs, the same history for
// the same seed, and a history a shop would recognise (documents timed in their order,
// returns refunded at the price paid, banks in use, accessories in their categories).
#include "common/TestDatabase.h"
#include "foundation/Ledger.h"
#include "maintenance/DemoHistory.h"

#include <QCryptographicHash>
#include <QTest>

#include <memory>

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
    for (const char *sql :
         {"select RNDT, IME1, IME2, Qty, Cost, CTID from Devices order by RNDT",
          "select InvNo, CID, BillTot, Rec, STime from InvM order by InvNo",
          "select CRD, STime from PurchM order by CRD",
          "select InvNo, SNO, Sale from InvoiceR order by InvNo, SNO",
          "select Nbr, BID, Dat, Deposite, Withdrawal, Bal from BStat order by Nbr",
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
    void historyLooksLikeAShop_data();
    void historyLooksLikeAShop();

private:
    std::unique_ptr<TestDatabase> m_month;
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

void tst_demo::historyLooksLikeAShop_data()
{
    // Each row: a query that counts what must not happen, and one that counts what must
    // (so that the first is not met by an empty history), with the least count.
    QTest::addColumn<QString>("wrong");
    QTest::addColumn<QString>("present");
    QTest::addColumn<int>("least");

    for (const auto &[master, number] :
         {std::pair{"PurchM", "CRD"}, {"InvM", "InvNo"}, {"InvR", "InvNo"}, {"PRetM", "Crd"}})
        QTest::addRow("%s of a day timed in number order", master)
            << QString("select count(*) from %1 a inner join %1 b on b.Dat = a.Dat"
                       " and b.%2 > a.%2 where b.STime <= a.STime")
                   .arg(master, number)
            << QString("select count(*) from %1 a inner join %1 b on b.Dat = a.Dat"
                       " and b.%2 > a.%2")
                   .arg(master, number)
            // A small history has few days with two purchases or returns of a kind.
            << (QLatin1String(master) == QLatin1String("InvM") ? 1 : 0);
    QTest::newRow("a handset is sold after it is bought")
        << QString("select count(*) from Purchase p inner join PurchM pm on pm.CRD = p.CRD"
                   " inner join Invoice i on i.RNDT = p.RNDT inner join InvM im"
                   " on im.InvNo = i.InvNo where p.ITM = 0 and (im.Dat < pm.Dat"
                   " or (im.Dat = pm.Dat and im.STime <= pm.STime))")
        << QString("select count(*) from Purchase p inner join PurchM pm on pm.CRD = p.CRD"
                   " inner join Invoice i on i.RNDT = p.RNDT inner join InvM im"
                   " on im.InvNo = i.InvNo where p.ITM = 0 and im.Dat = pm.Dat")
        << 1;
    // A return refunds the price on the customer's invoice of the handset, which is
    // not always its list price.
    QTest::newRow("a sale return refunds the price paid")
        << QString("select count(*) from InvoiceR r inner join InvR rm on rm.InvNo = r.InvNo"
                   " where r.Sale <> (select i.Sale from Invoice i inner join InvM im"
                   " on im.InvNo = i.InvNo where i.RNDT = r.RNDT and im.CID = rm.CID"
                   " and im.Dat <= rm.Dat order by im.InvNo desc limit 1)")
        << QString("select count(*) from InvoiceR r inner join Devices d on d.RNDT = r.RNDT"
                   " where r.Sale <> d.Sale")
        << 1;
    QTest::newRow("banks with deposits")
        << QString("select count(*) from BStat where Deposite < 0 or Withdrawal < 0")
        << QString("select count(distinct BID) from BStat where Deposite > 0") << 2;
    QTest::newRow("banks with withdrawals")
        << QString("select count(*) from Bank b where not exists (select 1 from BStat s"
                   " where s.BID = b.BID)")
        << QString("select count(distinct BID) from BStat where Withdrawal > 0") << 2;
    QTest::newRow("accessories spread over their categories")
        << QString("select count(*) from Devices where ITM = 1 and CTID in (1, 2)")
        << QString("select count(distinct CTID) from Devices where ITM = 1") << 4;
}

void tst_demo::historyLooksLikeAShop()
{
    QFETCH(QString, wrong);
    QFETCH(QString, present);
    QFETCH(int, least);
    if (!m_month) {
        m_month = std::make_unique<TestDatabase>();
        makeDemoHistory(m_month->db(), small(5));
    }
    Database &db = m_month->db();
    QCOMPARE(toWhole(db.scalar(wrong)), 0);
    QVERIFY2(toWhole(db.scalar(present)) >= least, qPrintable(present));
}

QTEST_GUILESS_MAIN(tst_demo)
#include "tst_demo.moc"
