// The stock card's list (by company, by a name's beginning or a whole IMEI) and the
// correction of one item, which changes the item alone.
#include "TradeFixture.h"

#include "reports/StockCard.h"

using namespace celvano;
using namespace celvano::test;
using namespace celvano::stockcard;

namespace {

const QString imeiA = testImei(1), imeiA2 = testImei(2);
const QString imeiB1 = testImei(3), imeiB3 = testImei(4), imeiB4 = testImei(5);
const QString soldImei = testImei(6);

// Nokia handset A (IME1, IME2), Samsung handset B (IME1, IME3, IME4), an old phone sold,
// the accessories "Charger" and "Car Charger", and an item whose model belongs to
// another company, which the list leaves out.
struct Shop : ShopDatabase
{
    Shop()
    {
        addMasters(db);
        db.run("insert into Company (CMP, CName) values (4, 'Samsung')");
        db.run("insert into DevModels (MdID, MdName, Cmp) values (8, 'A10', 4)");
        db.run("insert into Customer (CID, CName, Typ, Balance) values (4, 'Sana', 0, 0)");
        PurchaseEntry a = handset(imeiA, 300, 350);
        a.imei[1] = imeiA2;
        PurchaseEntry b = samsung(imeiB1, 15000, 16000);
        b.imei[2] = imeiB3;
        b.imei[3] = imeiB4;
        PurchaseEntry charger = accessory("CHG", 10, 20, 30);
        PurchaseEntry car = accessory("CAR", 5, 40, 60);
        car.itemName = "Car Charger";
        PurchaseEntry sold = handset(soldImei);
        sold.itemName = "Old Phone";
        buy(db, 5, {a, b, sold, charger, car}, 1);
        sellTo(db, 4, {{soldImei, "1", "400"}}, 2);
        db.run("insert into Devices (RNDT, PName, CMP, MDID, CTID, IME1, Cost, Sale, ITM, Qty)"
               " values ('ODD', 'Odd Phone', 3, 8, 12, '111', 1, 2, 0, 1)");
    }
};

// The listed items, each by its IME1 (handsets) or code (accessories), in list order.
QStringList listed(Database &db, const Filter &filter)
{
    const BoundQuery query = listQuery(filter);
    QStringList items;
    for (const Row &row : db.rows(query.sql, query.values)) {
        const QString imei = toText(row.value(Imei1));
        items << (imei.isEmpty() ? toText(row.value(ItemCode)) : imei);
    }
    return items;
}

ItemEdit goodEdit(const QString &code)
{
    return {code, 4, 8, 12, "  Galaxy A10  ", "15000", "16000"};
}

} // namespace

class tst_stockcard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void list_data();
    void list();
    void checks_data();
    void checks();
    void saveChangesTheItemAlone();
    void itemGoneMeanwhile();
};

void tst_stockcard::list_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<qint64>("company"); // 0: every company
    QTest::addColumn<QStringList>("expected");
    // By company name, then item name: Nokia's before Samsung's; sold items stay.
    QTest::newRow("everything") << "" << qint64(0)
                                << QStringList{"CAR", "CHG", imeiA, soldImei, imeiB1};
    QTest::newRow("one company") << "" << qint64(4) << QStringList{imeiB1};
    QTest::newRow("IME1") << imeiA << qint64(0) << QStringList{imeiA};
    QTest::newRow("IME2") << imeiA2 << qint64(0) << QStringList{imeiA};
    QTest::newRow("IME3") << imeiB3 << qint64(0) << QStringList{imeiB1};
    QTest::newRow("IME4, blanks around") << " " + imeiB4 + " " << qint64(0) << QStringList{imeiB1};
    QTest::newRow("IMEI of another company") << imeiB1 << qint64(3) << QStringList{};
    QTest::newRow("part of an IMEI") << imeiA.left(10) << qint64(0) << QStringList{};
    QTest::newRow("name's beginning, any case") << "char" << qint64(0) << QStringList{"CHG"};
    QTest::newRow("a word further on") << "Charger" << qint64(0) << QStringList{"CHG"};
    QTest::newRow("a pattern sign is a letter") << "_har" << qint64(0) << QStringList{};
}

void tst_stockcard::list()
{
    QFETCH(QString, search);
    QFETCH(qint64, company);
    QFETCH(QStringList, expected);
    Shop s;
    Filter filter;
    if (company)
        filter.company = company;
    filter.search = search;
    QCOMPARE(listed(s.db, filter), expected);
    QCOMPARE(itemCount(s.db, filter), qint64(expected.size()));
}

void tst_stockcard::checks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("focus");
    QTest::newRow("no item") << "code"
                             << ""
                             << "Select an item from the list."
                             << "";
    QTest::newRow("no company") << "company"
                                << ""
                                << "Add a company for the items."
                                << "";
    QTest::newRow("no model") << "model"
                              << ""
                              << "Add a model for the items."
                              << "";
    QTest::newRow("no name") << "name"
                             << "   "
                             << "Write item name."
                             << "Text3";
    QTest::newRow("no category") << "category"
                                 << ""
                                 << "Add a category for the items."
                                 << "";
    QTest::newRow("cost 0") << "cost"
                            << "0"
                            << "Enter a valid Cost price for the selected item."
                            << "Text4";
    QTest::newRow("no sale price") << "sale"
                                   << ""
                                   << "Enter a valid Sale price for the selected item."
                                   << "Text5";
    QTest::newRow("sale one below cost") << "sale"
                                         << "14999"
                                         << "Sale price should not be lesser than Cost price."
                                         << "Text5";
    QTest::newRow("sale equal to cost") << "sale"
                                        << "15000"
                                        << ""
                                        << "";
}

void tst_stockcard::checks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Shop s;
    const QString code = codeOfImei(s.db, imeiB1);
    ItemEdit edit = goodEdit(code);
    if (field == "code")
        edit.code = value;
    else if (field == "company")
        edit.company.reset();
    else if (field == "model")
        edit.model.reset();
    else if (field == "category")
        edit.category.reset();
    else if (field == "name")
        edit.name = value;
    else if (field == "cost")
        edit.cost = value;
    else
        edit.sale = value;
    const Check refused = saveItem(s.db, edit);
    QCOMPARE(refused ? refused->text : QString(), message);
    const QString saved = toText(s.db.scalar("select PName from Devices where RNDT = ?", {code}));
    if (refused) {
        QCOMPARE(refused->focus, focus);
        QCOMPARE(saved, QString("Mobile Device")); // nothing written
    } else {
        QCOMPARE(saved, QString("Galaxy A10"));
    }
}

void tst_stockcard::saveChangesTheItemAlone()
{
    Shop s;
    const QString code = codeOfImei(s.db, imeiA);
    QVERIFY(!saveItem(s.db, {code, 4, 8, 12, " Galaxy ", "310", "390"}));
    const Row item = s.db.rows("select PName, CMP, MDID, CTID, Cost, Sale, Qty, IME2 from Devices"
                               " where RNDT = ?",
                               {code})
                         .front();
    QCOMPARE(toText(item.value(0)), QString("Galaxy"));
    QCOMPARE(toWhole(item.value(1)), qint64(4));
    QCOMPARE(toWhole(item.value(2)), qint64(8));
    QCOMPARE(toNumber(item.value(4)), 310.0);
    QCOMPARE(toNumber(item.value(5)), 390.0);
    QCOMPARE(toNumber(item.value(6)), 1.0);  // stock untouched
    QCOMPARE(toText(item.value(7)), imeiA2); // IMEIs untouched
    // The purchase keeps the price it was saved with; the list shows the item under
    // its new company.
    QCOMPARE(toNumber(s.db.scalar("select Cost from Purchase where RNDT = ?", {code})), 300.0);
    QCOMPARE(listed(s.db, {qint64(4), {}}), (QStringList{imeiA, imeiB1}));
}

void tst_stockcard::itemGoneMeanwhile()
{
    Shop s;
    const Check refused = saveItem(s.db, goodEdit("NO-SUCH-CODE"));
    QVERIFY(refused);
    QCOMPARE(refused->text, QString("Item does not exist."));
    QCOMPARE(refused->title, QString("Item?"));
    QCOMPARE(refused->icon, MessageIcon::Error);
}

QTEST_GUILESS_MAIN(tst_stockcard)
#include "tst_stockcard.moc"
