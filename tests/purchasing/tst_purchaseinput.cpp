// What a purchase takes from its boxes and lines: amounts the books can hold, numbers
// read whole, and handsets that are in stock once.
#include "common/ShopFixture.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/Ledger.h"

using namespace celvano;
using namespace celvano::test;

namespace {
// Lines are stored under this name and the header carries it too. The two must match for a save to
// find its lines.
const QString here = "[ POS1 ]";
// A fixed moment keeps the tests independent of the clock; the header takes its date from it as
// well.
const QDateTime when(QDate(2026, 3, 1), QTime(10, 15, 0));

PurchaseHeader header(const QString &payment = "0")
{
    return testPurchaseHeader(when.date(), here, payment);
}

// Every table a purchase writes, with its sums, so that a refusal shows it wrote nothing.
QString snapshot(Database &db)
{
    // Row counts alone would miss a change inside an existing row, such as a sold handset going
    // from Qty 0 to 1, so the sums are added. The result is one string, compared before and after
    // a refused save.
    QStringList parts;
    for (const char *table : {"PurchM", "Purchase", "Devices", "SuppAcc"})
        parts << QString("%1=%2").arg(table).arg(
            db.scalar(QString("select count(*) from ") + table).toInt());
    // Format 'f' with no decimals writes large sums out in full. The default six significant
    // digits would turn 500000000000 into 5e+11 and hide small changes.
    for (const char *sum : {"sum(Qty) from Devices", "sum(Cost) from Devices",
                            "sum(Balance) from Supplier", "sum(Balance) from SuppAcc"})
        parts << QString::number(toNumber(db.scalar(QString("select ") + sum)), 'f', 0);
    return parts.join(' ');
}

// Supplier 5 owing `opening` from before, the ledger settled.
void supplierOwing(Database &db, double opening)
{
    db.run("insert into Supplier (SID, SName, Address, CNIC, Contact, Typ, Balance) values "
           "(5, 'Ahmad Traders', 'Hall Road, Lahore', '35202-1234567-1', '0300-1112223', 0, 0)");
    // The supplier row starts with balance 0 and the debt is entered here as AmtDue. RefNo 0 keeps
    // this entry apart from that of purchase 1, which the payment test looks up by RefNo = 1.
    db.run("insert into SuppAcc (SNO, SID, Dat, AmtDue, AmtPaid, RefNo, Loc) values "
           "(1, 5, '2026-01-01', ?, 0, 0, 0)",
           {opening});
    // Brings the supplier's balance into line with the ledger entry. Without this step the balance
    // would still be 0, and the later sum of opening and cost would not come out.
    recomputeEverything(db);
}

// Turns the outcome of a save into text that a data row can hold: the refusal's title, or an empty
// string when the purchase was saved. Other exceptions pass through and fail the test. A call that
// returns empty has changed the database.
QString saveRefusal(Database &db, const PurchaseHeader &h)
{
    try {
        savePurchase(db, h, when);
    } catch (const RefusedError &e) {
        return e.refusal.title;
    }
    return {};
}
} // namespace

// Amounts are tested at two gates, storePurchaseLine when a line is entered and savePurchase when
// the purchase is written, since a line can reach the second without passing the first. Tests that
// need a database build it inside the test function, so each data row starts from a fresh one. A
// refused save is held against a snapshot taken just before it.
class tst_purchaseinput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsNumbersWhole_data();
    void readsNumbersWhole();
    void amountsStayWithinTheBooks_data();
    void amountsStayWithinTheBooks();
    void paymentIsReadWhole_data();
    void paymentIsReadWhole();
    void imeisAreCheckedAtTheSave_data();
    void imeisAreCheckedAtTheSave();
    void correctedPurchaseKeepsItsHandsets();
};

void tst_purchaseinput::readsNumbersWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    // Blanks around a number are dropped, while a blank between digits, as in the last row, makes
    // the text no number.
    QTest::newRow("digits") << " 1500 " << true << 1500.0;
    // An empty box counts as the number 0, not as a failed read.
    QTest::newRow("empty") << "" << true << 0.0;
    QTest::newRow("fraction") << "12.5" << true << 12.5;
    // Text is taken whole or not at all: "1,000" must not be read as 1, nor "12abc" as 12.
    QTest::newRow("thousands separator") << "1,000" << false << 0.0;
    QTest::newRow("exponent") << "1e20" << false << 0.0;
    QTest::newRow("letters after") << "12abc" << false << 0.0;
    QTest::newRow("sign") << "-5" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("digits apart") << "1 000" << false << 0.0;
}

void tst_purchaseinput::readsNumbersWhole()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(double, value);
    const std::optional<double> read = parseNumber(text);
    QCOMPARE(read.has_value(), number);
    // A failed read holds no value, and dereferencing it would be undefined. The 0.0 in those rows
    // is a filler that is not compared.
    if (number)
        QCOMPARE(*read, value);
}

void tst_purchaseinput::amountsStayWithinTheBooks_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<double>("opening");
    QTest::addColumn<bool>("pastTheEntry"); // the line reaches the save unchecked
    QTest::addColumn<QString>("refused");   // the refusal's title; empty: saved
    QTest::newRow("twenty digits at the entry")
        << "99999999999999999999"
        << "999999999999999999999" << 0.0 << false << "Amount Too Large";
    QTest::newRow("twenty digits at the save")
        << "99999999999999999999"
        << "999999999999999999999" << 0.0 << true << "Amount Too Large";
    // parseNumber accepts a fraction such as 12.5, but a purchase price must be whole, so 300.5 is
    // refused at both gates.
    QTest::newRow("a fraction at the entry") << "300.5"
                                             << "350" << 0.0 << false << "Invalid Number";
    QTest::newRow("a fraction at the save") << "300.5"
                                            << "350" << 0.0 << true << "Invalid Number";
    QTest::newRow("letters at the entry") << "12abc"
                                          << "350" << 0.0 << false << "Invalid Number";
    // The cost alone would pass, being less than the 900000000000 accepted in the next row. What
    // is refused is the new balance: 500000000000 + 600000000000 = 1100000000000.
    QTest::newRow("balance beyond the books")
        << "600000000000"
        << "650000000000" << 500000000000.0 << true << "Amount Too Large";
    // Passes both gates and leaves a balance of 50000000000 + 900000000000 = 950000000000.
    QTest::newRow("the largest a shop needs") << "900000000000"
                                              << "950000000000" << 50000000000.0 << false << "";
}

void tst_purchaseinput::amountsStayWithinTheBooks()
{
    QFETCH(QString, cost);
    QFETCH(QString, sale);
    QFETCH(double, opening);
    QFETCH(bool, pastTheEntry);
    QFETCH(QString, refused);
    ShopDatabase s;
    Database &db = s.db;
    addMasters(db);
    supplierOwing(db, opening);
    const QString before = snapshot(db);

    PurchaseEntry line = handset(testImei(1));
    if (pastTheEntry) {
        store(db, here, line);
        // A valid line is stored first and then overwritten in the table, which brings amounts to
        // the save that the entry would have stopped. The update needs no condition because this
        // is the sole line. Net equals the cost, as a handset has quantity 1.
        db.run("update TempPurch set Cost = ?, Sale = ?, Net = ?",
               {cost.toDouble(), sale.toDouble(), cost.toDouble()});
    } else {
        line.cost = cost;
        line.sale = sale;
        const StoreResult stored = storePurchaseLine(db, here, line);
        QCOMPARE(stored.refusal ? stored.refusal->title : QString(), refused);
        if (stored.refusal) {
            // The message must name the box that gets the focus: Text15 goes with the cost, any
            // other focus with the sale price.
            QVERIFY2(stored.refusal->text.contains(stored.refusal->focus == "Text15" ? "Cost Pr"
                                                                                     : "S.Price"),
                     qPrintable(stored.refusal->text));
            // A refused entry stores nothing, so there is no line to save and the row ends here.
            QCOMPARE(db.scalar("select count(*) from TempPurch").toInt(), 0);
            return;
        }
    }
    QCOMPARE(saveRefusal(db, header()), refused);
    if (refused.isEmpty()) {
        QCOMPARE(toNumber(db.scalar("select Cost from Devices")), cost.toDouble());
        QCOMPARE(toNumber(db.scalar("select Cost from Purchase")), cost.toDouble());
        // The header's payment is "0", so the whole cost is added to what was owed.
        QCOMPARE(toNumber(db.scalar("select Balance from Supplier where SID = 5")),
                 opening + cost.toDouble());
    } else {
        QCOMPARE(snapshot(db), before);
    }
    // The books agree with themselves: the repair finds nothing to mend, run after run.
    QCOMPARE(recomputeEverything(db), QStringList());
}

void tst_purchaseinput::paymentIsReadWhole_data()
{
    QTest::addColumn<QString>("payment");
    // The marker cannot clash with a real payment, because a signed number is refused.
    QTest::addColumn<double>("paid"); // -1: refused
    QTest::newRow("digits") << "250" << 250.0;
    QTest::newRow("thousands separator") << "1,000" << -1.0;
    QTest::newRow("exponent") << "1e20" << -1.0;
    QTest::newRow("letters after") << "12abc" << -1.0;
    QTest::newRow("beyond the books") << "2000000000000" << -1.0;
}

void tst_purchaseinput::paymentIsReadWhole()
{
    QFETCH(QString, payment);
    QFETCH(double, paid);
    ShopDatabase s;
    Database &db = s.db;
    addMasters(db);
    supplierOwing(db, 0);
    store(db, here, handset(testImei(1)));
    const QString before = snapshot(db);
    // At the save, and afterwards in the payment box of the saved purchase.
    const QString title = saveRefusal(db, header(payment));
    if (paid < 0) {
        // Either title will do, since the rows mix unreadable text with a readable number that is
        // too large.
        QVERIFY(title == "Invalid Number" || title == "Amount Too Large");
        QCOMPARE(snapshot(db), before);
        // The same line is now saved with payment "0", which gives purchase 1, the one the bad
        // payment is then posted to.
        savePurchase(db, header(), when);
        try {
            postPurchasePayment(db, 1, 5, payment);
            // Reached if the posting throws nothing; a refusal jumps past it to the catch.
            QFAIL("the payment was posted");
        } catch (const RefusedError &e) {
            QVERIFY2(e.refusal.text.contains("Payment:"), qPrintable(e.refusal.text));
        }
        // The refused posting must leave the paid amount at the 0 that the save wrote.
        QCOMPARE(toNumber(db.scalar("select AmtPaid from SuppAcc where RefNo = 1")), 0.0);
    } else {
        QCOMPARE(title, QString());
        QCOMPARE(toNumber(db.scalar("select AmtPaid from SuppAcc where RefNo = 1")), paid);
    }
}

void tst_purchaseinput::imeisAreCheckedAtTheSave_data()
{
    // Each line's IMEI boxes, comma-separated; lines reach the save as stored, without
    // the checks of the entry row (the "+" path skips them).
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("refused"); // the refusal's title; empty: saved
    // Numbers 9 and 8 must stay the ones the test inserts into Devices with Qty 1 and Qty 0; the
    // rows rely on that.
    const QString a = testImei(1), b = testImei(2), inStock = testImei(9), sold = testImei(8);
    QTest::newRow("two handsets") << QStringList{a, b} << "";
    QTest::newRow("a sold handset comes back") << QStringList{sold} << "";
    QTest::newRow("in stock") << QStringList{inStock} << "Present";
    QTest::newRow("in stock as a second IMEI") << QStringList{a + "," + inStock} << "Present";
    // The repeated IMEI is two lines away from the first, so comparing neighbours would not find
    // it.
    QTest::newRow("on two lines") << QStringList{a, b, a} << "Double";
    QTest::newRow("twice on one handset") << QStringList{a + "," + a} << "Double";
    // The first line is good and the second is not: one bad IMEI refuses the whole purchase.
    QTest::newRow("fourteen digits") << QStringList{a, a.left(14)} << "IME Invalid";
    // Still fifteen characters long, so a check of the length alone would let it through.
    QTest::newRow("a letter") << QStringList{a.left(14) + "A"} << "IME Invalid";
}

void tst_purchaseinput::imeisAreCheckedAtTheSave()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, refused);
    ShopDatabase s;
    Database &db = s.db;
    addMasters(db);
    supplierOwing(db, 0);
    const QString device = "insert into Devices (RNDT, IME1, Qty, ITM) values (?, ?, ?, 0)";
    db.run(device, {"INSTOCK", testImei(9), 1});
    db.run(device, {"SOLD", testImei(8), 0});
    for (const QString &line : lines) {
        PurchaseEntry e = handset({});
        const QStringList imeis = line.split(',');
        for (int i = 0; i < imeis.size(); ++i)
            e.imei[size_t(i)] = imeis[i];
        e.sno = nextPurchaseSNo(db, here);
        // The code must differ from line to line, because storing a code that is already present
        // updates that line. With a shared code, the a, b, a row would shrink to one line and the
        // repeat would be lost.
        e.code = QString("H%1").arg(e.sno); // the IMEI box's own checks are not run here
        // Storing must succeed even for the bad IMEIs; otherwise the refusal would not come from
        // the save.
        QVERIFY(!storePurchaseLine(db, here, e).refusal);
    }
    const QString before = snapshot(db);
    QCOMPARE(saveRefusal(db, header()), refused);
    if (!refused.isEmpty())
        QCOMPARE(snapshot(db), before);
    else
        QCOMPARE(db.scalar("select count(*) from Devices where Qty > 0").toInt(),
                 int(lines.size()) + 1);
}

void tst_purchaseinput::correctedPurchaseKeepsItsHandsets()
{
    ShopDatabase s;
    Database &db = s.db;
    addMasters(db);
    supplierOwing(db, 0);
    store(db, here, handset(testImei(1)));
    store(db, here, handset(testImei(2)));
    const int number = savePurchase(db, header(), when).number;
    // Its own handsets are in stock: brought back and saved again, they are no refusal.
    const LoadedPurchase loaded = loadPurchaseForEdit(db, number, here);
    QVERIFY(loaded.found);
    // The header comes from the load and not from header(), so this save corrects the existing
    // purchase instead of entering a second one.
    QCOMPARE(saveRefusal(db, loaded.header), QString());
    // Two and not four: the correction must not add the handsets to stock again.
    QCOMPARE(db.scalar("select count(*) from Devices where Qty > 0").toInt(), 2);
}

// No widgets are used, so the test runs without a GUI application. The moc include after it is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_purchaseinput)
#include "tst_purchaseinput.moc"
