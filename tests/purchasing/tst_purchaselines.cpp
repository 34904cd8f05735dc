// The purchase screen's lines: IMEI checks, storing, deleting.
#include "common/ShopFixture.h"

#include "foundation/Database.h"

using namespace celvano;
using namespace celvano::test;

namespace {
const QString here = "[ POS1 ]";
// A second counter sharing the same TempPurch table. It shows which operations stay within one
// counter's lines and which look across all of them.
const QString there = "[ POS2 ]";
// Joins serial number and code, as in "2:ACC1", and sorts by serial number, so that one comparison
// covers numbering, order and content.
QStringList lineCodes(Database &db, const QString &compN)
{
    QStringList out;
    for (const Row &r :
         db.rows("select SNO, RNDT from TempPurch where CompN = ? order by SNO", {compN}))
        out << QString("%1:%2").arg(toWhole(r.value(0))).arg(r.value(1).toString());
    return out;
}
} // namespace

// The tests call the line functions directly, without the screen. A check reports through an
// optional refusal: empty means accepted, otherwise it carries a title, a text and the name of the
// box to focus. The tests that touch tables each open their own TestDatabase, so serial numbers
// start at 1.
class tst_purchaselines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void imeiShape_data();
    void imeiShape();
    void stockAndDuplicateChecks();
    void storeRefusals_data();
    void storeRefusals();
    void storeFillsHandsetDefaultsAndUpdatesSameCode();
    void deleteRenumbers();
};

// Shape and check digit are separate questions. A mistyped digit keeps the shape valid while the
// check digit fails; a wrong shape must fail both.
void tst_purchaselines::imeiShape_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("checkDigit"); // the Luhn check digit matches
    // Doubling every second digit and adding the digits of each result gives 61 for the first
    // fourteen; the final 9 brings it to 70, a multiple of ten.
    QTest::newRow("15 digits") << "356938035643809" << true << true;
    QTest::newRow("another handset") << "490154203237518" << true << true;
    // Ending in 8 the sum is 69, so the check digit does not match.
    QTest::newRow("last digit mistyped") << "356938035643808" << true << false;
    // Swapping 5 and 6 changes which of them is doubled: the sum becomes 71 instead of 70.
    QTest::newRow("two neighbours swapped") << "365938035643809" << true << false;
    QTest::newRow("14 digits") << "35693803564380" << false << false;
    QTest::newRow("16 characters") << "3569380356438091" << false << false;
    QTest::newRow("a letter") << "35693803564380A" << false << false;
    // The blank makes up the fifteenth character, so the length is right and the content has to be
    // looked at.
    QTest::newRow("blank inside") << "3569380356 3809" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void tst_purchaselines::imeiShape()
{
    QFETCH(QString, imei);
    QFETCH(bool, valid);
    QFETCH(bool, checkDigit);
    QCOMPARE(isValidImei(imei), valid);
    QCOMPARE(imeiCheckDigitMatches(imei), checkDigit);
}

void tst_purchaselines::stockAndDuplicateChecks()
{
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    db.run("insert into Devices (RNDT, IME1, IME2, Qty, ITM) values ('INSTOCK', '111111111111111', "
           "'222222222222222', 1, 0)");
    db.run("insert into Devices (RNDT, IME1, Qty, ITM) values ('SOLD', '333333333333333', 0, 0)");
    // The number is stored as IME2 of the device, so the check has to look beyond the first IMEI.
    QCOMPARE(stockCheck(db, "222222222222222")->title, QString("Present"));
    QCOMPARE(stockCheck(db, "222222222222222")->text,
             QString("This mobile device IME is already present is stock. Cannot receive again."));
    QVERIFY(!stockCheck(db, "333333333333333")); // sold handsets may be bought back

    store(db, there, handset("444444444444444"));
    PurchaseEntry e = handset("444444444444444");
    QCOMPARE(duplicateCheck(db, e, 0, "444444444444444")->title,
             QString("Double")); // another counter's purchase
    // Here the clash is inside the entry itself. The index names the box being checked, 1 for the
    // second, which is compared with the other boxes.
    e.imei = {"555555555555555", "555555555555555", "", ""};
    QCOMPARE(duplicateCheck(db, e, 1, "555555555555555")->text,
             QString("IMEI already entered. Try another please."));
    QVERIFY(!duplicateCheck(db, e, 0, "666666666666666"));
    // The entry still holds the same number twice; changing its type alone is enough to switch the
    // check off, as accessories have no IMEI to protect.
    e.itemType = Accessory;
    QVERIFY(!duplicateCheck(db, e, 1, "555555555555555"));
}

// Each row spoils one field of an entry that is otherwise good, so the title and focus can be put
// down to that field.
void tst_purchaselines::storeRefusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no IME1") << "imei"
                             << ""
                             << "IMEI1"
                             << "Text11";
    // A single blank stands for a box that looks filled but is not; it must count as empty.
    QTest::newRow("no company") << "companyCode"
                                << " "
                                << "Incomplete"
                                << "Text6";
    QTest::newRow("no model name") << "modelName"
                                   << ""
                                   << "Incomplete"
                                   << "Text9";
    QTest::newRow("no accessory code") << "accessoryCode"
                                       << ""
                                       << "Code"
                                       << "Text17";
    QTest::newRow("no name") << "itemName"
                             << " "
                             << "Name"
                             << "Text18";
    QTest::newRow("no accessory quantity") << "accessoryQty"
                                           << "0"
                                           << "Quantity"
                                           << "Text19";
    QTest::newRow("cost 0") << "cost"
                            << "0"
                            << "Cost"
                            << "Text15";
    QTest::newRow("sale 0") << "sale"
                            << "0"
                            << "Sale"
                            << "Text16";
    // The sale price of 299 is the field changed, yet the focus goes to Text15, the cost box, and
    // not to Text16 as it does for a sale of 0.
    QTest::newRow("sale below cost") << "sale"
                                     << "299"
                                     << "Invalid Price"
                                     << "Text15";
}

void tst_purchaselines::storeRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    // The prefix of the field name picks the kind of entry, so a new row about an accessory field
    // needs a name starting with "accessory" and a matching branch below.
    PurchaseEntry e =
        field.startsWith("accessory") ? accessory("ACC1", 5, 300, 350) : handset("356938035643809");
    if (field == "imei")
        e.imei[0] = value;
    if (field == "companyCode")
        e.companyCode = value;
    if (field == "modelName")
        e.modelName = value;
    if (field == "accessoryCode")
        e.code = value;
    if (field == "itemName")
        e.itemName = value;
    if (field == "accessoryQty")
        e.quantity = value;
    if (field == "cost")
        e.cost = value;
    if (field == "sale")
        e.sale = value;
    const StoreResult result = storePurchaseLine(db, here, e);
    // Must come before the next two checks, which dereference the refusal.
    QVERIFY(result.refusal);
    QCOMPARE(result.refusal->title, title);
    QCOMPARE(result.refusal->focus, focus);
    // A refusal leaves no partly stored line behind.
    QCOMPARE(db.scalar("select count(*) from TempPurch").toInt(), 0);
}

void tst_purchaselines::storeFillsHandsetDefaultsAndUpdatesSameCode()
{
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    PurchaseEntry e = handset("356938035643809", 300, 300); // equal prices pass when storing
    // An empty quantity is allowed for a handset and is stored as 1, which makes Net 1 x 300 =
    // 300.
    e.quantity = "";
    const StoreResult first = storePurchaseLine(db, here, e);
    QVERIFY(!first.refusal);
    QCOMPARE(first.nextSNo, 2);
    // storePurchaseLine writes the code it generated back into the entry, and the query below uses
    // it to find the line.
    QCOMPARE(e.code.size(), 20);
    const Row line =
        db.rows("select Qty, Net, CatName, CMP, IME1, ITM from TempPurch where RNDT = ?", {e.code})
            .front();
    QCOMPARE(toNumber(line.value(0)), 1.0);
    QCOMPARE(toNumber(line.value(1)), 300.0);
    QCOMPARE(line.value(2).toString(), QString("12     Phones"));
    QCOMPARE(line.value(4).toString(), QString("356938035643809"));

    store(db, here, accessory("ACC1", 10));
    PurchaseEntry again = accessory("ACC1", 4, 25, 40);
    again.sno = 3;
    QVERIFY(!storePurchaseLine(db, here, again).refusal);
    QCOMPARE(lineCodes(db, here), QStringList({"1:" + e.code, "2:ACC1"})); // updated, S.No. kept
    // The new quantity replaces the old one: 4 x 25 = 100. Added to the earlier ten it would be 14
    // x 25 = 350.
    QCOMPARE(toNumber(db.scalar("select Net from TempPurch where RNDT = 'ACC1'")), 100.0);
    const ScratchTotals totals = purchaseTotals(db, here);
    QCOMPARE(totals.lines, 2);
    // Net adds the line totals, 300 + 100.
    QCOMPARE(totals.net, 400.0);
    // Cost adds the unit costs without their quantities, 300 + 25.
    QCOMPARE(totals.cost, 325.0);
}

void tst_purchaselines::deleteRenumbers()
{
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    for (const char *code : {"A", "B", "C", "D"})
        store(db, here, accessory(code, 1));
    // The other counter's line is there to show that neither the deletion nor the renumbering
    // reaches it.
    store(db, there, accessory("OTHER", 1));
    deletePurchaseLine(db, here, 2);
    // With B gone from place 2, C moves from 3 to 2 and D from 4 to 3, so the numbers run on
    // without a gap.
    QCOMPARE(lineCodes(db, here), QStringList({"1:A", "2:C", "3:D"}));
    QCOMPARE(lineCodes(db, there), QStringList({"1:OTHER"}));
}

QTEST_GUILESS_MAIN(tst_purchaselines)
#include "tst_purchaselines.moc"
