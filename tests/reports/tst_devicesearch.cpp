// One handset's history by an IMEI: the device, the four kinds of document within a
// period, newest first, and the printed record of the one chosen.
#include "TradeFixture.h"
#include "common/ReportTestSupport.h"

#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportEngine.h"
#include "reports/DeviceSearch.h"

using namespace celvano;
using namespace celvano::test;
using namespace celvano::devicesearch;

namespace {

// The tests buy one handset, move it through sales and returns, and then look it up by this IMEI.
// Postings find the handset by its first IMEI while searches use this one, and the two differ when
// this one is stored in a later column. Each test builds its own shop, so document numbers start
// at 1 again and no test depends on another. Lists are compared as short texts, which checks the
// rows and their order together.
const QString phone = testImei(9);

// A handset whose IMEI `phone` is in IMEI column `column` (0 to 3); its first IMEI,
// which the postings look it up by, is returned.
QString buyPhone(Database &db, int column, int day)
{
    // For column 0 both are the same IMEI. For columns 1 to 3 the first column gets another one,
    // so a search that read only the first column would find nothing.
    const QString first = column == 0 ? phone : testImei(20);
    PurchaseEntry e = handset(first);
    e.imei[size_t(column)] = phone;
    buy(db, 5, {e}, day);
    return first;
}

struct Shop : ShopDatabase
{
    Shop()
    {
        addMasters(db);
        // Two customers with the same address and contact, so only number and name tell their
        // documents apart.
        for (const auto &[cid, name] : {std::pair{4, "Sana"}, std::pair{9, "Bilal"}})
            db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Typ, Balance)"
                   " values (?, ?, 'Model Town', '35202-9', '0321', 0, 0)",
                   {cid, QString::fromLatin1(name)});
    }
    // The list of a tab for March: each row as "date number party".
    QStringList listed(Tab tab, const QDate &from = march(1), const QDate &to = march(31))
    {
        QStringList rows;
        const History found = history(db, phone, from, to);
        // The tab's value is the index of its list, so the lists must stay in the order of the
        // enum.
        for (const QVariantList &row : found.lists[size_t(tab)]) {
            // Every row names the handset whose IMEI was searched.
            if (row.size() != listHeadings(tab).size() || !row.mid(10, 4).contains(phone))
                return {"not the handset's row: " + toText(row.value(10))};
            rows << QStringList{toText(row.value(ListDate)), toText(row.value(ListNumber)),
                                toText(row.value(ListParty))}
                        .join(' ');
        }
        return rows;
    }
};

} // namespace

class tst_devicesearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void device_data();
    void device();
    void everyTabWhicheverColumn_data();
    void everyTabWhicheverColumn();
    void soldReturnedSoldAgain();
    void period_data();
    void period();
};

void tst_devicesearch::device_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found"); // name, company, model; empty: none
    QTest::newRow("three digits") << 0 << phone.left(3) << "";
    // A beginning of the number is not enough, even at four digits: only the whole IMEI finds the
    // device.
    QTest::newRow("four digits, not a whole IMEI") << 0 << phone.left(4) << "";
    QTest::newRow("whole IME1") << 0 << phone << "Mobile Device Nokia 3310";
    // Column 3 is the fourth IMEI. The blanks must be ignored for the match to succeed.
    QTest::newRow("whole IME4, blanks around") << 3 << "  " + phone + " "
                                               << "Mobile Device Nokia 3310";
    QTest::newRow("unknown") << 0 << testImei(77) << "";
}

void tst_devicesearch::device()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    Shop s;
    buyPhone(s.db, column, 1);
    const std::optional<Device> device = deviceOf(s.db, typed);
    // No device gives a null string, which compares equal to the empty text in the data rows.
    const QString shown =
        device ? QStringList{device->name, device->company, device->model}.join(' ') : QString();
    QCOMPARE(shown, found);
}

void tst_devicesearch::everyTabWhicheverColumn_data()
{
    QTest::addColumn<int>("column");
    for (int column = 0; column < 4; ++column)
        QTest::addRow("IME%d", column + 1) << column;
}

void tst_devicesearch::everyTabWhicheverColumn()
{
    QFETCH(int, column);
    Shop s;
    const QString first = buyPhone(s.db, column, 1);
    // The order matters to the story: the handset is sold, comes back from the customer, and only
    // then goes back to the supplier. The four dates differ, so a document listed under the wrong
    // tab shows up by its date.
    sellTo(s.db, 4, {{first, "1", "400"}}, 5);
    takeBack(s.db, saleReturnKind(), 4, first, "380", 10);
    takeBack(s.db, purchaseReturnKind(), 5, first, "290", 15);
    // Each kind of document has its own numbering, so all four are number 1. The last figure is
    // the party: supplier 5 or customer 4.
    QCOMPARE(s.listed(Tab::Purchase), QStringList{"01-Mar-2026 1 5"});
    QCOMPARE(s.listed(Tab::Sale), QStringList{"05-Mar-2026 1 4"});
    QCOMPARE(s.listed(Tab::SaleReturn), QStringList{"10-Mar-2026 1 4"});
    QCOMPARE(s.listed(Tab::PurchaseReturn), QStringList{"15-Mar-2026 1 5"});
}

void tst_devicesearch::soldReturnedSoldAgain()
{
    Shop s;
    const QString first = buyPhone(s.db, 0, 1);
    sellTo(s.db, 4, {{first, "1", "400"}}, 3);
    takeBack(s.db, saleReturnKind(), 4, first, "380", 5);
    sellTo(s.db, 9, {{first, "1", "420"}}, 8);
    // The later sale, number 2 to customer 9, comes first. The return between them removes neither
    // sale from the list.
    QCOMPARE(s.listed(Tab::Sale), (QStringList{"08-Mar-2026 2 9", "03-Mar-2026 1 4"}));
    QCOMPARE(s.listed(Tab::SaleReturn), QStringList{"05-Mar-2026 1 4"});

    // The record of the earlier sale, the second row.
    Report report = fillReport(recordReport(Tab::Sale, 1, 4, phone, true), s.db, {});
    // A fixed print date keeps the dump the same on every run, as the comparison with the stored
    // text needs.
    report.setPrintDate(QDate(2026, 3, 20));
    // One row shows that the second sale of the same handset did not join the record.
    QCOMPARE(report.data().rowCount(), 1);
    const QString text = ReportDocument(report).textDump();
    QVERIFY(matchesGolden(QStringLiteral("rptSearchDev"), text));
    for (const QString &part : QStringList{
             "Label8: Customet Details", "Label19: Mobile Sold to Customer", "Text1: Mobile Device",
             "Text2: Nokia", "Text4: " + phone, "Text8: Sana", "Text12: 03-Mar-2026", "Text14: 1"})
        QVERIFY2(text.contains(part), qPrintable(part + " missing in:\n" + text));
    // Bilal bought the handset later, so his name here would mean the two sales were mixed.
    QVERIFY(!text.contains("Bilal"));
}

void tst_devicesearch::period_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("rows");
    // The purchase is dated 1 March, so a period that starts and ends on that day must still find
    // it.
    QTest::newRow("both days included") << march(1) << march(1) << 1;
    QTest::newRow("from the day after") << march(2) << march(31) << 0;
    QTest::newRow("the month before") << QDate(2026, 2, 1) << QDate(2026, 2, 28) << 0;
}

void tst_devicesearch::period()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, rows);
    Shop s;
    buyPhone(s.db, 0, 1);
    QCOMPARE(int(s.listed(Tab::Purchase, from, to).size()), rows);
}

QTEST_MAIN(tst_devicesearch)
#include "tst_devicesearch.moc"
