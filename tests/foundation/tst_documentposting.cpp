// What every document's save checks again inside its transaction, whoever stored its
// lines: a line that sells or returns a handset keeps the handset's own IMEIs (none is
// lost), nothing leaves the stock that is not in it, a line's values are ones the books
// take, and a return goes to a party that exists. A refusal writes nothing.
#include "common/ReturnFixture.h"
#include "common/ShopFixture.h"

#include "purchasing/PurchaseReturnPosting.h"
#include "sales/InvoicePosting.h"
#include "sales/SaleReturnPosting.h"

#include <functional>

using namespace celvano;
using namespace celvano::test;

namespace {
// Lines under entry are kept per counter, and the saves, clears and scratch updates below pick
// them by this name. A second counter appears only where two of them compete for the same stock.
const QString here = "[ POS1 ]";
// A fixed moment, so dates worked out from it, such as now.addDays(-1), are the same on every run.
const QDateTime now(QDate(2026, 4, 1), QTime(12, 0));
// The first two go on handsets the tests buy; the third goes on a line in a test where no handset
// was bought with it.
const QString first = testImei(1), second = testImei(2), other = testImei(9);

// Fills a header for customer code 1 with 150 received, the price at which storeSale sells one
// handset. Number, editing flag and date are left as InvoiceHeader starts them, so a caller that
// corrects or dates an invoice sets them afterwards.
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
    // The handset is looked up by its first IMEI, so it must have been bought with that one before
    // this is called. Exactly one hit is expected, since the line is built from hits.front().
    const auto hits = searchStock(db, first);
    QCOMPARE(int(hits.size()), 1);
    InvoiceEntry e = entryFor(hits.front(), 1, "1", "150");
    // Overwritten only after entryFor has filled the entry from the stock, so that a test can
    // store a line whose IMEIs disagree with the handset's.
    e.imei[0] = imei1;
    e.imei[1] = imei2;
    storeInvoiceLine(db, here, e);
}

// Everything a posting writes, counted.
QString snapshot(Database &db)
{
    // Builds one string from the row counts of twelve tables and from the code, quantity, cost and
    // sale price of each device. Equal strings before and after a refused save show that no
    // document, ledger or party row came or went and that no stock figure moved. The tables of
    // lines under entry, such as TempInv, are not read.
    QStringList parts;
    for (const char *table : {"PurchM", "Purchase", "PRetM", "PReturn", "InvM", "Invoice", "InvR",
                              "InvoiceR", "SuppAcc", "CustAcc", "Supplier", "Customer"})
        parts << QString("%1=%2").arg(table).arg(
            db.scalar(QString("select count(*) from %1").arg(table)).toInt());
    // Sorted by code, so that two snapshots of the same stock give the same text and can be
    // compared as strings.
    for (const Row &r : db.rows("select RNDT, Qty, Cost, Sale from Devices order by RNDT"))
        parts << QString("%1:%2:%3:%4")
                     .arg(toText(r.value(0)))
                     .arg(toNumber(r.value(1)))
                     .arg(toNumber(r.value(2)))
                     .arg(toNumber(r.value(3)));
    return parts.join(' ');
}

// The two documents that take items out of stock.
const DocumentKind *outKind(const QString &document)
{
    // A null pointer stands for the invoice, which is stored, saved and cleared by functions of
    // its own; the helpers below branch on it. Any other name gives the purchase return. Taking
    // the address needs purchaseReturnKind() to return a reference to an object that outlives the
    // call.
    return document == "invoice" ? nullptr : &purchaseReturnKind();
}

// A line of `qty` chargers (code CHARGER) on the document under entry on `compN`.
void enterChargers(Database &db, const QString &document, const QString &compN, int sno,
                   const QString &qty)
{
    // A return's line is given by code, quantity and price alone, here at 20 each. The invoice's
    // line has to be built from a stock hit instead, here at 30 each.
    if (const DocumentKind *kind = outKind(document)) {
        storeDeviceLine(db, *kind, compN, {sno, "CHARGER", qty, "20"});
        return;
    }
    const auto hits = searchStock(db, "CHARGER");
    QCOMPARE(int(hits.size()), 1);
    storeInvoiceLine(db, compN, entryFor(hits.front(), sno, qty, "30"));
}

// The document under entry on `compN` saved (number `editing` corrected when not 0).
int saveOut(Database &db, const QString &document, const QString &compN, int editing = 0)
{
    // Both branches set the number and the editing flag together: 0 means a new document, anything
    // else the saved document to correct. The number returned is what a later call passes as
    // `editing`.
    if (const DocumentKind *kind = outKind(document)) {
        DocumentHeader h = returnHeader("5", compN);
        h.number = editing;
        h.editingSaved = editing != 0;
        return postDocument(db, *kind, h, now).number;
    }
    InvoiceHeader h = counterSale();
    // Replaces the 150 of counterSale, which belongs to the sale of one handset, not to a varying
    // number of chargers.
    h.received = "0";
    h.compN = compN;
    h.number = editing;
    h.editingSaved = editing != 0;
    return saveInvoice(db, h, now).number;
}

// Empties the counter's lines under entry, so that lines entered next are not posted together with
// those of a document saved before on the same counter.
void clearOut(Database &db, const QString &document, const QString &compN)
{
    if (const DocumentKind *kind = outKind(document))
        clearDocumentLines(db, *kind, compN);
    else
        clearInvoiceLines(db, compN);
}

// The entry's own check of `qty` chargers: a refusal or a question, or nothing.
bool entryAllows(Database &db, const QString &document, const QString &qty)
{
    // The stock in hand as the entry row read it when the charger was picked.
    const PickedItem charger = *itemOfCode(db, "CHARGER");
    // Both checks return something that tests as false when they have no objection, so the
    // negation turns "nothing to say" into true. CHARGER must already be stored, because the
    // looked-up item is dereferenced without a test.
    if (outKind(document))
        return !checkReturnInHand(charger, qty);
    return !checkInHand(invoiceEntry(charger, 1, qty, "30"), false, 0);
}

// Runs the save and turns its outcome into text: the refusal's words, or an empty string when it
// went through. That is why an empty refusal in the data tables below means "posted". An exception
// of another type is not caught here and fails the test.
QString refusalOf(const std::function<void()> &save)
{
    try {
        save();
    } catch (const RefusedError &e) {
        return e.refusal.text;
    }
    return {};
}

// Joins the handset's four IMEIs and its quantity with the number of sale, sale return and
// purchase return lines that name it. A posting of any of the three kinds adds a line and so
// changes the text, while a refused one must leave it identical.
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

// Qt Test calls each test once for every row of the _data slot that carries its name. Each test
// builds its own TestDatabase, so no row depends on what another row stored.
class tst_documentposting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aLineKeepsItsHandsetsImeis_data();
    void aLineKeepsItsHandsetsImeis();
    void twoCountersTakeTheLastUnits_data();
    void twoCountersTakeTheLastUnits();
    void nothingLeavesBeyondTheStock_data();
    void nothingLeavesBeyondTheStock();
    void linesAreCheckedInsideTheSave_data();
    void linesAreCheckedInsideTheSave();
    void aReturnGoesToAPartyThatExists_data();
    void aReturnGoesToAPartyThatExists();
};

// Each of the three documents is posted once with the handset's own IMEIs and once with the second
// one missing. The invoice also gets a foreign first IMEI and the right pair in the wrong order,
// so matching the set of IMEIs is not enough: the order counts too.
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

// Buys a dual-SIM handset, puts the row's IMEIs on a line of the document and posts it. The line
// must be accepted only when it agrees with the stock, and the handset's own IMEIs must survive in
// either case.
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
    // For an invoice this falls through to the purchase return's kind, which does no harm because
    // `kind` is used only when isReturn is true.
    const DocumentKind &kind = document == "sale return" ? saleReturnKind() : purchaseReturnKind();
    // A customer can bring back only what was sold, so the handset is sold first with its true
    // IMEIs. Clearing the counter's lines afterwards keeps that sale's line apart from the
    // return's.
    if (document == "sale return") { // sold first, as the screen sells it
        storeSale(db, first, second);
        saveInvoice(db, counterSale(), now);
        clearInvoiceLines(db, here);
    }
    if (isReturn) {
        // storeDeviceLine takes no IMEIs, so the row's values are written into the scratch table
        // behind it. The invoice needs no such step, as storeSale puts them into the entry before
        // storing it.
        storeDeviceLine(db, kind, here, {1, code, "1", "150"});
        db.run("update " + kind.scratch + " set IME1 = ?, IME2 = ? where CompN = ?",
               {imei1, imei2, here});
    } else {
        storeSale(db, imei1, imei2);
    }

    // Taken after the sale that a sale return needs and after the line is stored, so that a
    // difference can come only from the posting under test.
    const QString before = handsetState(db, code);
    const auto post = [&] {
        // Party 1 is the customer the handset was sold to in counterSale; party 5 is the supplier.
        if (isReturn)
            postDocument(db, kind, returnHeader(document == "sale return" ? "1" : "5", here), now);
        else
            saveInvoice(db, counterSale(), now);
    };
    if (!refused) {
        post();
        // Without this an accepted posting that wrote nothing would go unnoticed.
        QVERIFY(handsetState(db, code) != before);
    } else {
        // Caught here and not through refusalOf, because the refusal's title is compared as well
        // as its text.
        try {
            post();
            QFAIL("the line's IMEIs were written over the handset's");
        } catch (const RefusedError &e) {
            QCOMPARE(e.refusal.title, QString("IMEI"));
            // The message has to name the line and quote the IMEIs held in stock, in their stored
            // order, not the ones found on the line.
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

// Only the documents that take stock out are listed, as outKind and the helpers built on it know
// just these two.
void tst_documentposting::twoCountersTakeTheLastUnits_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("purchase return") << "purchase return";
    QTest::newRow("invoice") << "invoice";
}

// Two counters, each with its own connection, enter 4 of the 5 chargers: the entry
// allows both (each sees 5), the first save takes 4, the second is refused.
void tst_documentposting::twoCountersTakeTheLastUnits()
{
    QFETCH(QString, document);
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    saveTestPurchase(db, {accessory("CHARGER", 5)}, now.addDays(-1));
    // A second connection to the same database, so that each counter reads and writes as a
    // separate program would. Inside this test the name hides the IMEI constant `other`.
    const auto other = t.openAnother();
    const QString there = "[ POS2 ]";
    enterChargers(db, document, here, 1, "4");
    enterChargers(*other, document, there, 1, "4");
    // Each check compares 4 with the 5 in stock and knows nothing of the other counter's line,
    // though together they ask for 8. Only the check inside the save can catch that.
    QVERIFY(entryAllows(db, document, "4"));
    QVERIFY(entryAllows(*other, document, "4"));

    saveOut(db, document, here);
    QCOMPARE(quantityOf(db, "CHARGER"), 1.0);
    // Taken after the first save has left 5 - 4 = 1, so that it measures the second save alone.
    const QString before = snapshot(db);
    const QString refused = refusalOf([&] { saveOut(*other, document, there); });
    QCOMPARE(refused, QString("Line 1 (Charger, code CHARGER) takes 4 out of stock, but only 1 is "
                              "in stock."));
    QCOMPARE(snapshot(db), before);
    // Read through the refused counter's own connection, which must see the 1 left by the other
    // counter and no trace of its own attempt.
    QCOMPARE(quantityOf(*other, "CHARGER"), 1.0);
}

void tst_documentposting::nothingLeavesBeyondTheStock_data()
{
    // Of 5 chargers: first a document of `saved` is saved (none when empty), then the
    // lines `lines` are posted as a new document or as its correction.
    QTest::addColumn<QString>("document");
    // Quantities are written as text; `lines` holds one quantity per line, separated by commas, so
    // "3,3" is two lines of 3 chargers.
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("refusal"); // empty: posted
    for (const char *document : {"purchase return", "invoice"}) {
        const QString d = document;
        QTest::addRow("%s of all of them", document) << d << ""
                                                     << "5"
                                                     << "";
        // Each line of 3 fits into the stock of 5, but together they take 6. The check must
        // therefore add up the lines of one item before comparing.
        QTest::addRow("%s of two lines that add up beyond", document)
            << d << ""
            << "3,3"
            << "Lines 1 and 2 (Charger, code CHARGER) take 6 out of stock, but only 5 are in "
               "stock.";
        // The document's own 4 count as available again while it is corrected: 1 left in stock and
        // 4 given back make 5, so a correction to 5 just fits.
        QTest::addRow("%s corrected up to its own and the stock", document) << d << "4"
                                                                            << "5"
                                                                            << "";
        // Here 2 + 4 = 6 is asked for while 1 + 4 = 5 is available. The refusal names the 4
        // already taken, so that the clerk can see where the 5 comes from.
        QTest::addRow("%s corrected beyond", document)
            << d << "4"
            << "2,4"
            << "Lines 1 and 2 (Charger, code CHARGER) take 6 out of stock, but only 5 are in "
               "stock with the 4 this document already took.";
    }
}

void tst_documentposting::nothingLeavesBeyondTheStock()
{
    QFETCH(QString, document);
    QFETCH(QString, saved);
    QFETCH(QString, lines);
    QFETCH(QString, refusal);
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    saveTestPurchase(db, {accessory("CHARGER", 5)}, now.addDays(-1));
    // Stays 0 when nothing was saved before, which makes the later saveOut post a new document
    // instead of a correction.
    int number = 0;
    if (!saved.isEmpty()) {
        enterChargers(db, document, here, 1, saved);
        number = saveOut(db, document, here);
    }
    // Drops the line of the first save; otherwise its quantity could be added to those of the
    // correction.
    clearOut(db, document, here);
    int sno = 0;
    double total = 0;
    for (const QString &qty : lines.split(',')) {
        enterChargers(db, document, here, ++sno, qty);
        total += qty.toDouble();
    }
    // Taken after the first save, so a refused correction must leave that document and its stock
    // movement as they were.
    const QString before = snapshot(db);
    QCOMPARE(refusalOf([&] { saveOut(db, document, here, number); }), refusal);
    // This holds for corrections too: after 4 is corrected to 5 the stock is 5 - 5 = 0, and not 1
    // - 5, because the first 4 were given back.
    if (refusal.isEmpty())
        QCOMPARE(quantityOf(db, "CHARGER"), 5.0 - total);
    else
        QCOMPARE(snapshot(db), before);
}

// Each row names one scratch column to overwrite, or a date, and the start of the refusal
// expected. An empty column leaves the line as stored, and a null date leaves the header without
// one, which the first row shows is accepted.
void tst_documentposting::linesAreCheckedInsideTheSave_data()
{
    // A line stored as the screens store it, then one of its values changed as another
    // path could leave it; or the document's date.
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("item"); // the first handset, or the chargers
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("refusal"); // the start of it; empty: posted
    // "phone" is only a placeholder: the handset's code is known once its line is stored, and the
    // test then puts it into the expected text.
    const QString phone = "phone", chargers = "chargers";
    const QDate none;
    QTest::newRow("purchase return as stored")
        << "purchase return" << chargers << "" << QVariant() << none << "";
    QTest::newRow("purchase return of a handset, 5 of it")
        << "purchase return" << phone << "Qty" << QVariant(5) << none
        << "Line 1 (Mobile Device, code " + phone +
               ") is a handset with a quantity of 5: a "
               "handset's line is one handset.";
    QTest::newRow("sale return of a handset, 2 of it")
        << "sale return" << phone << "Qty" << QVariant(2) << none
        << "Line 1 (Mobile Device, code " + phone + ") is a handset with a quantity of 2";
    QTest::newRow("invoice of a handset, 3 of it")
        << "invoice" << phone << "Qty" << QVariant(3) << none
        << "Line 1 (Mobile Device, code " + phone + ") is a handset with a quantity of 3";
    QTest::newRow("purchase of a handset, 2 of it")
        << "purchase" << phone << "Qty" << QVariant(2) << none
        << "Line 1 (Mobile Device, code " + phone + ") is a handset with a quantity of 2";
    QTest::newRow("purchase return of 0")
        << "purchase return" << chargers << "Qty" << QVariant(0) << none
        << "Line 1 (Charger, code CHARGER) returns a quantity "
           "of 0. Enter Quantity Please.";
    QTest::newRow("sale return at a price of 0")
        << "sale return" << chargers << "Sale" << QVariant(0) << none
        << "Line 1 (Charger, code CHARGER) has a price of 0. Enter the return price, please.";
    QTest::newRow("purchase return of -2")
        << "purchase return" << chargers << "Qty" << QVariant(-2) << none
        << "Qty of line 1 of -2.00 is not an amount the books "
           "take: amounts are 0 or more.";
    QTest::newRow("invoice at a price below 0")
        << "invoice" << chargers << "Sale" << QVariant(-5) << none << "Sale of line 1 of -5.00";
    QTest::newRow("purchase at a cost below 0")
        << "purchase" << chargers << "Cost" << QVariant(-20) << none << "Cost of line 1 of -20.00";
    QTest::newRow("sale return of a line total below 0")
        << "sale return" << chargers << "Net" << QVariant(-30) << none << "Net of line 1 of -30.00";
    // The code is changed but the item's name stays on the line, so the refusal still says Charger
    // beside the unknown code.
    QTest::newRow("purchase return of an item that is not stored")
        << "purchase return" << chargers << "RNDT" << QVariant("NOSUCH") << none
        << "Line 1 (Charger, code NOSUCH) names no stored item.";
    // The two dates lie one day outside either end of the permitted range, 01-Jan-1900 to
    // 31-Dec-2200, and each is tried on all four documents.
    for (const char *document : {"purchase", "invoice", "purchase return", "sale return"}) {
        QTest::addRow("%s dated 2201", document)
            << document << chargers << "" << QVariant() << QDate(2201, 1, 1)
            << "The date 01-Jan-2201 is outside the dates the books take (01-Jan-1900 to "
               "31-Dec-2200).";
        QTest::addRow("%s dated 1899", document) << document << chargers << "" << QVariant()
                                                 << QDate(1899, 12, 31) << "The date 31-Dec-1899";
    }
    // The last permitted day itself must be accepted, which shows that the upper limit is
    // inclusive.
    QTest::newRow("invoice dated 2200")
        << "invoice" << chargers << "" << QVariant() << QDate(2200, 12, 31) << "";
}

void tst_documentposting::linesAreCheckedInsideTheSave()
{
    QFETCH(QString, document);
    QFETCH(QString, item);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QDate, date);
    QFETCH(QString, refusal);
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    saveTestPurchase(db, examplePurchase(), now.addDays(-2));
    const QString code = item == "phone" ? codeOfImei(db, first) : QString("CHARGER");
    // The sale is dated between the purchase two days back and the return, and its lines are
    // cleared so that the return starts with an empty entry.
    if (document == "sale return") { // the handset and two chargers were sold
        storeSale(db, first, QString());
        storeInvoiceLine(db, here, entryFor(searchStock(db, "CHARGER").front(), 2, "2", "30"));
        saveInvoice(db, counterSale(), now.addDays(-1));
        clearInvoiceLines(db, here);
    }

    QString scratch;
    std::function<void()> post;
    if (document == "purchase") {
        // A new IMEI is used because this handset is being bought, not picked from the stock. The
        // code wanted in the refusal is therefore read from the line later on.
        PurchaseEntry e = item == "phone" ? handset(testImei(7)) : accessory("CHARGER", 2);
        store(db, here, e);
        scratch = "TempPurch";
        post = [&] { savePurchase(db, testPurchaseHeader(date, here), now); };
    } else if (document == "invoice") {
        if (item == "phone")
            storeSale(db, first, QString());
        else
            storeInvoiceLine(db, here, entryFor(searchStock(db, "CHARGER").front(), 1, "2", "30"));
        scratch = "TempInv";
        // Only prepared here and run at the end, so the line can still be altered after it is
        // stored. The captured variables belong to this test and are still alive when it is
        // called.
        post = [&] {
            InvoiceHeader h = counterSale();
            h.date = date;
            saveInvoice(db, h, now);
        };
    } else {
        const DocumentKind &kind =
            document == "sale return" ? saleReturnKind() : purchaseReturnKind();
        storeDeviceLine(db, kind, here, {1, code, "1", "30"});
        scratch = kind.scratch;
        post = [&] {
            DocumentHeader h = returnHeader(document == "sale return" ? "1" : "5", here);
            h.date = date;
            postDocument(db, kind, h, now);
        };
    }
    // A new purchase's handset has the code its line was given.
    refusal.replace("code phone", "code " + toText(db.scalar("select RNDT from " + scratch +
                                                                 " where CompN = ? and SNO = 1",
                                                             {here})));
    // Goes straight to the scratch table, past the checks of the entry screens, so that only the
    // save is left to notice the value. The update hits every line of the counter, which is just
    // one here.
    if (!column.isEmpty())
        db.run("update " + scratch + " set " + column + " = ? where CompN = ?", {value, here});

    const QString before = snapshot(db);
    const QString refused = refusalOf(post);
    // Compares only as many characters as the expected text has. With an empty expectation this
    // compares nothing, so for those rows the changed snapshot below is what shows that the
    // document was posted.
    QCOMPARE(refused.left(refusal.size()), refusal);
    if (refusal.isEmpty())
        QVERIFY(snapshot(db) != before);
    else
        QCOMPARE(snapshot(db), before);
}

// Code 0 is the casual party and is accepted on both sides. The refused codes are of two kinds:
// well-formed numbers that no party has, and text such as "1x" or "5.5" that is not a whole
// number.
void tst_documentposting::aReturnGoesToAPartyThatExists_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("refusal"); // empty: posted
    QTest::newRow("purchase return to supplier 5") << "purchase return"
                                                   << "5"
                                                   << "";
    QTest::newRow("purchase return to the casual supplier") << "purchase return"
                                                            << "0"
                                                            << "";
    QTest::newRow("purchase return to supplier 98765")
        << "purchase return"
        << "98765"
        << "Supplier 98765 does not exist. Enter Code Please.";
    QTest::newRow("sale return to customer 1") << "sale return"
                                               << "1"
                                               << "";
    QTest::newRow("sale return to the casual customer") << "sale return"
                                                        << "0"
                                                        << "";
    QTest::newRow("sale return to customer 98765")
        << "sale return"
        << "98765"
        << "Customer 98765 does not exist. Enter Code Please.";
    QTest::newRow("sale return to customer 1x")
        << "sale return"
        << "1x"
        << "The customer code \"1x\" is not a code. Enter correct Code please.";
    QTest::newRow("purchase return to supplier 5.5")
        << "purchase return"
        << "5.5"
        << "The supplier code \"5.5\" is not a code. Enter correct Code please.";
}

void tst_documentposting::aReturnGoesToAPartyThatExists()
{
    QFETCH(QString, document);
    QFETCH(QString, party);
    QFETCH(QString, refusal);
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    saveTestPurchase(db, examplePurchase(), now.addDays(-2));
    // Customer 1 is inserted directly, so that the row returning to customer 1 finds a stored
    // party.
    db.run("insert into Customer (CID, CName, Typ, Balance) values (1, 'Walk-in', 1, 0)");
    const DocumentKind &kind = document == "sale return" ? saleReturnKind() : purchaseReturnKind();
    if (document == "sale return") {
        // Two chargers are sold so that the one brought back below is covered by a sale.
        storeInvoiceLine(db, here, entryFor(searchStock(db, "CHARGER").front(), 1, "2", "30"));
        saveInvoice(db, counterSale(), now.addDays(-1));
        clearInvoiceLines(db, here);
    }
    storeDeviceLine(db, kind, here, {1, "CHARGER", "1", "30"});
    const QString before = snapshot(db);
    QCOMPARE(refusalOf([&] { postDocument(db, kind, returnHeader(party, here), now); }), refusal);
    if (!refusal.isEmpty()) {
        QCOMPARE(snapshot(db), before);
        return;
    }
    // The kind's side selects the supplier's or the customer's ledger and its key column, so one
    // query serves both returns. Exactly one entry must stand there for the party, code 0
    // included.
    const PartyTables &p = partyTables(kind.side);
    QCOMPARE(db.scalar("select count(*) from " + p.ledger + " where Loc = 2 and " + p.key + " = ?",
                       {party.toInt()})
                 .toInt(),
             1);
}

// Runs on a QCoreApplication without a display, so no test in this program may create a widget.
QTEST_GUILESS_MAIN(tst_documentposting)
#include "tst_documentposting.moc"
