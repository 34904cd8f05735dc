// The stock card's list (by company, by a name's beginning or a whole IMEI) and the
// correction of one item, which changes the item alone.
#include "TradeFixture.h"

#include "foundation/Dialect.h"
#include "reports/StockCard.h"

using namespace celvano;
using namespace celvano::test;
using namespace celvano::stockcard;

namespace {

// Runs the stock card's list query, its count and its save against a small shop, without any
// screen. The list is checked in two ways: against fixed expectations, and against fullFormCodes,
// a plain slower query that serves as the measure for order and count. Saving is checked by
// changing one field of an edit that is otherwise accepted, then reading the item back. Each test
// builds its own Shop, so nothing written in one reaches another. The IMEI numbers 1 to 6 are
// taken here; items added later use 20 and up, so that an IMEI belongs to one item.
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
        // The array counts from 0, so imei[1] is the item's IME2. The Samsung below fills [2] and
        // [3] and leaves IME2 empty, so a search cannot rely on the columns being filled without
        // gaps.
        a.imei[1] = imeiA2;
        PurchaseEntry b = samsung(imeiB1, 15000, 16000);
        b.imei[2] = imeiB3;
        b.imei[3] = imeiB4;
        PurchaseEntry charger = accessory("CHG", 10, 20, 30);
        PurchaseEntry car = accessory("CAR", 5, 40, 60);
        // Holds the word "Charger" further on, which a search by a name's beginning must not find.
        car.itemName = "Car Charger";
        PurchaseEntry sold = handset(soldImei);
        sold.itemName = "Old Phone";
        buy(db, 5, {a, b, sold, charger, car}, 1);
        sellTo(db, 4, {{soldImei, "1", "400"}}, 2);
        // Model 8 was inserted for company 4 while this item says company 3, so a join that
        // matches the model's company as well drops it. The item is in no expected list, although
        // its IMEI "111" can be searched for.
        db.run("insert into Devices (RNDT, PName, CMP, MDID, CTID, IME1, Cost, Sale, ITM, Qty)"
               " values ('ODD', 'Odd Phone', 3, 8, 12, '111', 1, 2, 0, 1)");
    }
};

// The listed items, each by its IME1 (handsets) or code (accessories), in list order.
QStringList listed(Database &db, const Filter &filter)
{
    // Takes the query from the code under test and runs it unchanged, so the order of the result
    // is the query's own.
    const BoundQuery query = listQuery(filter);
    QStringList items;
    for (const Row &row : db.rows(query.sql, query.values)) {
        const QString imei = toText(row.value(Imei1));
        // A handset's code is looked up where needed, not fixed in the test, so its IMEI stands
        // for it; accessories have no IMEI and show the code they were bought under.
        items << (imei.isEmpty() ? toText(row.value(stockcard::ItemCode)) : imei);
    }
    return items;
}

// The list and its count as the stock card first read them: every search through the
// four-table join, a name's beginning in an OR with the IMEIs. The quicker forms must
// give the same items in the same order, and the same count.
QStringList fullFormCodes(Database &db, const Filter &filter, qint64 *count)
{
    // The conditions and their values grow side by side: each "?" added here needs its value
    // appended in the same order, the company first, then the name pattern, then the search text
    // four times, once for each IMEI column.
    QString where;
    QVariantList values;
    if (filter.company) {
        where += " and c.CMP = ?";
        values << *filter.company;
    }
    // Blanks around the search are dropped, and a search of blanks alone sets no condition.
    const QString text = filter.search.trimmed();
    if (!text.isEmpty()) {
        where += " and (" + Dialect::likeNoCase("d.PName") +
                 " or d.IME1 = ? or d.IME2 = ? or d.IME3 = ? or d.IME4 = ?)";
        values << Dialect::startsPattern(text) << text << text << text << text;
    }
    // The inner joins leave out an item whose category, company or model is missing, or whose
    // model belongs to another company. "where 1 = 1" lets each condition start with "and", even
    // when there is none. The count and the list share this text, so they cannot differ in what
    // they select.
    const QString joins = " from Category g inner join Devices d on g.CTID = d.CTID"
                          " inner join Company c on c.CMP = d.CMP"
                          " inner join DevModels m on m.MdID = d.MDID and m.Cmp = c.CMP"
                          " where 1 = 1" +
                          where;
    *count = toWhole(db.scalar("select count(*)" + joins, values));
    QStringList codes;
    // Company number and item code settle ties between equal names, so the order is fully
    // determined and can be compared item by item.
    for (const Row &row :
         db.rows("select d.RNDT" + joins + " order by c.CName, c.CMP, d.PName, d.RNDT", values))
        codes << toText(row.value(0));
    return codes;
}

// An edit that saveItem accepts, with company, model and category that exist in Shop. The blanks
// around the name are there to be trimmed: the saved name is "Galaxy A10". Prices are text, as
// typed on the screen.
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
    void sameAsFullForm_data();
    void sameAsFullForm();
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
    // Both conditions have to hold: the IMEI exists, but under company 4.
    QTest::newRow("IMEI of another company") << imeiB1 << qint64(3) << QStringList{};
    // An IMEI is found only when given whole; ten of its digits find nothing.
    QTest::newRow("part of an IMEI") << imeiA.left(10) << qint64(0) << QStringList{};
    QTest::newRow("name's beginning, any case") << "char" << qint64(0) << QStringList{"CHG"};
    QTest::newRow("a word further on") << "Charger" << qint64(0) << QStringList{"CHG"};
    // Taken as a LIKE wildcard, "_" would stand for the C and find "Charger".
    QTest::newRow("a pattern sign is a letter") << "_har" << qint64(0) << QStringList{};
}

void tst_stockcard::list()
{
    QFETCH(QString, search);
    QFETCH(qint64, company);
    QFETCH(QStringList, expected);
    Shop s;
    Filter filter;
    // 0 leaves the filter's company unset; passed on as a value, it would ask for a company
    // numbered 0.
    if (company)
        filter.company = company;
    filter.search = search;
    QCOMPARE(listed(s.db, filter), expected);
    QCOMPARE(itemCount(s.db, filter), qint64(expected.size()));
}

void tst_stockcard::sameAsFullForm_data()
{
    QTest::addColumn<QString>("search");
    QTest::newRow("no search") << "";
    QTest::newRow("a model number") << "3310";
    QTest::newRow("digits of a name's beginning") << "33";
    QTest::newRow("one digit") << "1";
    // "105" begins the names of D2 and D3 and is also D3's IME1, so D3 matches in two ways and
    // still has to be listed once.
    QTest::newRow("a short number, an IMEI and a name") << "105";
    QTest::newRow("seven digits") << "1050000";
    QTest::newRow("letters") << "mob";
    QTest::newRow("IME1") << imeiA;
    QTest::newRow("IME2 alone") << testImei(21);
    QTest::newRow("IME3") << imeiB3;
    QTest::newRow("IME4, blanks around") << " " + imeiB4 + " ";
    QTest::newRow("eight digits of an IMEI") << imeiA.left(8);
    QTest::newRow("IMEI of an item without company") << testImei(22);
    QTest::newRow("IMEI of an item without model") << testImei(23);
    QTest::newRow("IMEI of an item without category") << testImei(24);
    QTest::newRow("IMEI of an item without any master") << testImei(25);
    // This is Shop's 'Odd Phone': its IMEI matches, but its model belongs to another company, so
    // both forms have to leave it out.
    QTest::newRow("IMEI of a model of another company") << QString("111");
}

// Names of digits, IMEIs in every column, and items whose company, model or category
// is missing (or never given): every company filter, list and count alike.
void tst_stockcard::sameAsFullForm()
{
    QFETCH(QString, search);
    Shop s;
    const QString insert = "insert into Devices (RNDT, PName, CMP, MDID, CTID, IME1, IME2, IME3,"
                           " IME4, Cost, Sale, ITM, Qty) values (?, ?, ?, ?, ?, ?, ?, ?, ?,"
                           " 1, 2, 0, 1)";
    // Stands for a value never given, as opposed to 99, 999 and 77 below, which are given but have
    // no master row.
    const QVariant none;
    const QVariantList items[] = {
        {"D1", "3310", 3, 7, 12, testImei(20), none, none, none},
        {"D2", "105 Classic", 4, 8, 12, none, testImei(21), none, none},
        {"D3", "1050000", 3, 7, 12, "105", none, none, none},
        {"NOCMP", "3310 Copy", 99, 7, 12, none, none, none, testImei(22)},
        {"NOMDL", "3310 Spare", 3, 999, 12, none, none, testImei(23), none},
        {"NOCAT", "105 Black", 3, 7, 77, testImei(24), none, none, none},
        {"NONE", "105", none, none, none, testImei(25), none, none, none},
    };
    for (const QVariantList &item : items)
        s.db.run(insert, item);
    // Without a company, with each of the two real ones, and with 99, which has no Company row:
    // NOCMP carries that number and still must not appear.
    for (const std::optional<qint64> company :
         {std::optional<qint64>(), std::optional<qint64>(3), std::optional<qint64>(4),
          std::optional<qint64>(99)}) {
        const Filter filter{company, search};
        qint64 fullCount = 0;
        const QStringList full = fullFormCodes(s.db, filter, &fullCount);
        const BoundQuery query = listQuery(filter);
        QStringList codes;
        for (const Row &row : s.db.rows(query.sql, query.values))
            codes << toText(row.value(stockcard::ItemCode));
        QCOMPARE(codes, full);
        // The count is worked out apart from the list, so it is compared for each filter as well.
        QCOMPARE(itemCount(s.db, filter), fullCount);
    }
}

// Each row spoils one field of goodEdit. The focus column names the input the message sends the
// user to, and is empty where the refusal names none.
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
    // The cost in goodEdit is 15000, so 14999 and 15000 are the two sides of the limit; equal is
    // accepted.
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
    // Kept apart from the edit: the row "no item" empties edit.code, and the read after saving
    // still needs the real item.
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
    // An empty result means saved; otherwise it holds the message and the input to go to.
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
    // Company and model change together, from Nokia's to Samsung's: the list shows an item only if
    // its model belongs to its company.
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
    // Both items are now Samsung's, and "Galaxy" sorts before "Mobile Device".
    QCOMPARE(listed(s.db, {qint64(4), {}}), (QStringList{imeiA, imeiB1}));
}

void tst_stockcard::itemGoneMeanwhile()
{
    Shop s;
    // The other fields are all acceptable and the code is not empty, so only the missing item can
    // cause the refusal.
    const Check refused = saveItem(s.db, goodEdit("NO-SUCH-CODE"));
    // Has to come before the lines below, which read through `refused`; a failed QVERIFY leaves
    // the test here.
    QVERIFY(refused);
    QCOMPARE(refused->text, QString("Item does not exist."));
    QCOMPARE(refused->title, QString("Item?"));
    QCOMPARE(refused->icon, MessageIcon::Error);
}

// A QCoreApplication is enough, as no widget is made and no report is laid out.
QTEST_GUILESS_MAIN(tst_stockcard)
#include "tst_stockcard.moc"
