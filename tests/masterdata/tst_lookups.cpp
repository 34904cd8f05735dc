// The look-ups of the document screens: what a code box finds, by code or by name.
#include "common/TestDatabase.h"
#include "masterdata/Lookups.h"

#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

// The first column of each row, as text.
QStringList firstColumn(const Rows &rows, int column = 0)
{
    QStringList out;
    for (const Row &row : rows)
        out << toText(row.value(column));
    return out;
}

// Suppliers and customers get the same four parties, so one list of expected codes serves both
// tables. The codes matter too: 12 and 15 begin with 1, which is itself a code.
void addShop(Database &db)
{
    for (const QString &table : {QString("Supplier"), QString("Customer")}) {
        const QString key = table == "Supplier" ? "SID" : "CID";
        const QString name = table == "Supplier" ? "SName" : "CName";
        const QString insert =
            "insert into " + table + " (" + key + ", " + name +
            ", Address, CNIC, Contact, Typ, Balance) values (?, ?, ?, ?, ?, ?, 0)";
        // General is the only party stored with Typ 1; parties() reads that value back through
        // PartyType.
        db.run(insert, {1, "General", "Local", "000", "000", 1});
        db.run(insert, {5, "Ahmad Traders", "Hall Road", "35202-1", "0300", 0});
        db.run(insert, {12, "ahmed & Sons", "Mall Road", "35202-2", "0301", 0});
        db.run(insert, {15, "O'Brien", "Gulberg", "35202-3", "0302", 0});
    }
    // Company 30 is there so that a typed 3 must match a whole code, and so that two company names
    // hold "oki".
    db.run("insert into Company (CMP, CName) values (3, 'Nokia')");
    db.run("insert into Company (CMP, CName) values (4, 'Samsung')");
    db.run("insert into Company (CMP, CName) values (30, 'Nokia Care')");
    // Two model names begin with digits, and one of company 4 holds the same digits, so code, name
    // and company can be told apart.
    db.run("insert into DevModels (MdID, MdName, Cmp) values (7, '3310', 3)");
    db.run("insert into DevModels (MdID, MdName, Cmp) values (8, '3310 Classic', 3)");
    db.run("insert into DevModels (MdID, MdName, Cmp) values (9, 'Galaxy 3310', 4)");
    // The items differ only in code and name. Category 12, sale price 30 and type 1 are the same
    // for all three, which items() relies on.
    const QString item = "insert into Devices (RNDT, PName, CMP, MDID, Cost, Sale, IME1, CTID, Qty,"
                         " ITM) values (?, ?, 3, 7, 20, 30, '', 12, 5, 1)";
    db.run(item, {"ACC1", "Charger"});
    db.run(item, {"ACC2", "Car Charger"});
    db.run(item, {"CH3", "Cable"});
}

} // namespace

class tst_lookups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parties_data();
    void parties();
    void companiesAndModels_data();
    void companiesAndModels();
    void items_data();
    void items();
    void searchesFindWhatWasTyped_data();
    void searchesFindWhatWasTyped();
    void nulCharacterIsRefused();
};

void tst_lookups::parties_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("code") << "5" << QStringList{"5"};
    // The leading blank is ignored. Codes 5 and 12 match although one name is written with a
    // capital and the other without.
    QTest::newRow("beginning of a name, any case") << " ahm" << QStringList{"5", "12"};
    // Party names are matched from their beginning only, so a word inside "Ahmad Traders" finds
    // nothing.
    QTest::newRow("middle of a name") << "Traders" << QStringList{};
    QTest::newRow("quote") << "O'B" << QStringList{"15"};
    // The whole text counts as the beginning of a name, and no party has such a name. Were its
    // quotes read as SQL, the condition '1'='1' would let rows through.
    QTest::newRow("injection") << "x' or '1'='1" << QStringList{};
    // Digits must match the whole code: 1 finds General but not 12 or 15.
    QTest::newRow("code and name") << "1" << QStringList{"1"};
}

void tst_lookups::parties()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    TestDatabase t;
    Database &db = t.db();
    addShop(db);
    for (const Rows &rows : {findSuppliers(db, typed), findCustomers(db, typed)}) {
        QCOMPARE(firstColumn(rows), codes);
        // PartyType is the index of the last column, so a search that returned fewer or more
        // columns fails here.
        for (const Row &row : rows)
            QCOMPARE(row.count(), PartyType + 1);
    }
    const Rows general = findCustomers(db, "General");
    QCOMPARE(toWhole(general.front().value(PartyType)), 1);
    QCOMPARE(toText(general.front().value(PartyAddress)), QString("Local"));
    QCOMPARE(toText(general.front().value(PartyName)), QString("General"));
}

void tst_lookups::companiesAndModels_data()
{
    QTest::addColumn<QString>("typed");
    // Only findModels gets the company; findCompanies searches by the typed text alone.
    QTest::addColumn<qint64>("company");
    QTest::addColumn<QStringList>("companies");
    QTest::addColumn<QStringList>("models");
    QTest::newRow("code") << "3" << qint64(3) << QStringList{"3"} << QStringList{};
    // Unlike party names, company names match anywhere and in any letter case: "OKI" finds Nokia
    // and Nokia Care.
    QTest::newRow("part of a name")
        << "OKI" << qint64(3) << QStringList{"3", "30"} << QStringList{};
    QTest::newRow("model code within its company")
        << "7" << qint64(3) << QStringList{} << QStringList{"7"};
    // Model 9 exists but belongs to company 4, so asking within company 3 finds nothing.
    QTest::newRow("model code of another company")
        << "9" << qint64(3) << QStringList{} << QStringList{};
    // Text made of digits is looked up as a code. No model has code 3310, so nothing is found even
    // though model 7 bears exactly that name.
    QTest::newRow("model name within its company")
        << "3310" << qint64(3) << QStringList{} << QStringList{};
    QTest::newRow("model name, letters")
        << "classic" << qint64(3) << QStringList{} << QStringList{"8"};
    QTest::newRow("model name, other company")
        << "galaxy" << qint64(4) << QStringList{} << QStringList{"9"};
}

void tst_lookups::companiesAndModels()
{
    QFETCH(QString, typed);
    QFETCH(qint64, company);
    QFETCH(QStringList, companies);
    QFETCH(QStringList, models);
    TestDatabase t;
    Database &db = t.db();
    addShop(db);
    QCOMPARE(firstColumn(findCompanies(db, typed)), companies);
    QCOMPARE(firstColumn(findModels(db, typed, company)), models);
}

void tst_lookups::items_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // The part of the found rows for which isCodeHit holds, in the order they were found.
    QTest::addColumn<QStringList>("codeHits");
    QTest::newRow("code") << "ACC1" << QStringList{"ACC1"} << QStringList{"ACC1"};
    // Both names hold "charger", and Car Charger sorts before Charger. Only ACC1 counts as a code
    // hit, because its name begins with the typed text.
    QTest::newRow("part of names")
        << "charger" << QStringList{"ACC2", "ACC1"} << QStringList{"ACC1"};
    QTest::newRow("beginning of names")
        << "ca" << QStringList{"CH3", "ACC2"} << QStringList{"CH3", "ACC2"};
    QTest::newRow("nothing") << "phone" << QStringList{} << QStringList{};
}

void tst_lookups::items()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QFETCH(QStringList, codeHits);
    TestDatabase t;
    Database &db = t.db();
    addShop(db);
    const Rows rows = findItems(db, typed);
    QCOMPARE(firstColumn(rows), found);
    QStringList hits;
    for (const Row &row : rows)
        if (isCodeHit(row, typed))
            hits << toText(row.value(ItemCode));
    QCOMPARE(hits, codeHits);
    // The row that finds nothing has no first item to look at. In the others any item will do,
    // since addShop gives them all the same category, price and type.
    if (!rows.empty()) {
        QCOMPARE(toWhole(rows.front().value(ItemCategory)), 12);
        QCOMPARE(toNumber(rows.front().value(ItemSale)), 30.0);
        QCOMPARE(itemTypeOf(db, toText(rows.front().value(ItemCode))), 1);
    }
}

void tst_lookups::searchesFindWhatWasTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // Read as a wildcard, % would match all five names instead of the one that holds it.
    QTest::newRow("percent") << "%" << QStringList{"P1"};
    QTest::newRow("underscore") << "_" << QStringList{"U1"};
    // The C++ literal stands for a single backslash, as it does in the name of B1.
    QTest::newRow("backslash") << "\\" << QStringList{"B1"};
    QTest::newRow("the escape character") << "!" << QStringList{"E1"};
    QTest::newRow("plain letters, any case") << "COVER" << QStringList{"E1", "U1"};
}

// The item, stock and company searches find the typed characters themselves, on
// either engine: no wildcard, no escape of the engine's own.
void tst_lookups::searchesFindWhatWasTyped()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    TestDatabase t;
    Database &db = t.db();
    const QString item = "insert into Devices (RNDT, PName, CMP, MDID, Cost, Sale, IME1, CTID, "
                         "Qty, ITM) values (?, ?, 3, 7, 20, 30, '', 12, 5, 1)";
    // Four names each hold one special character; N1 holds none and must stay out of every result.
    const std::pair<const char *, const char *> names[] = {{"P1", "Charger 50% off"},
                                                           {"U1", "Cover_Blue"},
                                                           {"B1", "Back\\Case"},
                                                           {"E1", "Cover!Red"},
                                                           {"N1", "Nokia Cable"}};
    int company = 10;
    for (const auto &[code, name] : names) {
        db.run(item, {code, name});
        // The same names go in as companies 11 to 15, so the company search should find as many
        // rows as the item search.
        db.run("insert into Company (CMP, CName) values (?, ?)", {++company, name});
    }
    // The items point to company 3 and model 7. Neither name holds any of the typed texts, so the
    // expected counts don't change.
    db.run("insert into Company (CMP, CName) values (3, 'Nokia')");
    db.run("insert into DevModels (MdID, MdName, Cmp) values (7, '3310', 3)");
    QStringList items = firstColumn(findItems(db, typed));
    QStringList stock;
    for (const PickedItem &hit : searchStock(db, typed))
        stock << hit.code;
    // The expected codes are listed in code order, so sorting leaves the order in which the
    // searches return rows out of the comparison.
    items.sort();
    stock.sort();
    QCOMPARE(items, found);
    QCOMPARE(stock, found);
    // Only the number of hits is compared, because companies are numbered 11 to 15 and have no
    // item codes.
    QCOMPARE(findCompanies(db, typed).size(), size_t(found.size()));
}

void tst_lookups::nulCharacterIsRefused()
{
    TestDatabase t;
    Database &db = t.db();
    addShop(db);
    // Cut off at the NUL, the text would be "Ahmad", which is the beginning of a stored name. A
    // search that went through could therefore find a party nobody typed.
    const QString hidden = QString("Ahmad") + QChar(0) + "X";
    // The list can hold these three because they share one signature; findModels also takes a
    // company.
    for (auto search : {&findItems, &findCompanies, &findSuppliers}) {
        try {
            search(db, hidden);
            QFAIL("the text went to the engine");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains("NUL character"), qPrintable(e.text()));
        }
    }
    // Writing a bound value is refused in the same way as searching, and the count below shows
    // that no shortened name was stored.
    QVERIFY_THROWS_EXCEPTION(DbError, db.run("insert into Company (CMP, CName) values (90, ?)",
                                             {QString("Hidden") + QChar(0)}));
    QCOMPARE(db.scalar("select count(*) from Company where CMP = 90").toInt(), 0);
}

QTEST_MAIN(tst_lookups)
#include "tst_lookups.moc"
