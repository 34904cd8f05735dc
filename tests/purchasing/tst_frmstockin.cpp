// The purchase screen driven by the keyboard, as a counter clerk with a barcode
// scanner uses it.
#include "common/ShopFixture.h"

#include "common/ProgramDriver.h"

#include "foundation/Database.h"
#include "purchasing/PurchaseLines.h"
#include "purchasing/screens/frmStockIn.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace celvano;
using namespace celvano::test;

namespace {

// Bases are built in the order listed, so ShopDatabase is complete by the time ScreenDriver is
// handed db. Swapping them would pass on a database that does not exist yet.
struct Counter : ShopDatabase, ScreenDriver<frmStockIn>
{
    // The masters, the supplier and the number of IMEI boxes are all in place before the screen
    // opens. With one box an accepted IMEI stores the line; with two, the first only opens the
    // second.
    explicit Counter(int imeiBoxes) : ScreenDriver(db)
    {
        addMasters(db);
        db.run("insert into Supplier (SID, SName, Address, CNIC, Contact, Typ, Balance) "
               "values (5, 'Ahmad Traders', 'Hall Road', '35202-1', '0300', 0, 0)");
        state.MaxImei = imeiBoxes;
        QVERIFY(openScreen("frmStockIn"));
    }
    // Counts the scratch lines of this computer only. refusalsKeepEverything adds a line for POS2
    // and still expects 0 here.
    int lines()
    {
        return t.db().scalar("select count(*) from TempPurch where CompN = '[ POS1 ]'").toInt();
    }
    // From the supplier code to the cost box of a handset line, by keyboard alone.
    void handsetUpToCost()
    {
        w("Text1")->setFocus();
        type("5");
        QCOMPARE(focus(), w<QComboBox>("Combo1"));
        QTest::keyClick(focus(), Qt::Key_Return); // item type -> item name
        QCOMPARE(focus(), w("Text18"));
        QCOMPARE(w("Text18")->text(), QString("Mobile Device"));
        QTest::keyClick(focus(), Qt::Key_Return); // -> category
        QTest::keyClick(focus(), Qt::Key_Return); // -> company code
        QCOMPARE(focus(), w("Text6"));
        type("3");
        QCOMPARE(w("Text7")->text(), QString("Nokia"));
        type("7");
        QCOMPARE(w("Text9")->text(), QString("3310"));
        QCOMPARE(focus(), w("Text15"));
    }
    // On to the first IMEI box.
    void handsetUpToImei()
    {
        handsetUpToCost();
        type("300");
        type("350");
        QCOMPARE(focus(), w("Text11"));
    }
};

// Handsets' own IMEIs: their last digit is the check digit of the other fourteen.
QString imei(int n)
{
    const QString fourteen = QString("3569380356%1").arg(n, 4, 10, QChar('0'));
    for (int digit = 0;; ++digit)
        if (imeiCheckDigitMatches(fourteen + QString::number(digit)))
            return fourteen + QString::number(digit);
}

// The same IMEI with its last digit mistyped.
QString mistyped(int n)
{
    const QString right = imei(n);
    return right.left(14) + QString::number((right.right(1).toInt() + 1) % 10);
}

} // namespace

// Every test builds its own Counter, so none depends on lines another has stored.
class tst_frmstockin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneImeiBoxStoresOnEnter();
    void twoImeiBoxesOpenTheSecond();
    void scannerEntersTwentyHandsets();
    void refusalsKeepEverything();
    void deleteRenumbersAndSaveByKeyboard();
    void amountsTooLargeAreRefused();
    void checkDigitQuestion_data();
    void checkDigitQuestion();
};

void tst_frmstockin::oneImeiBoxStoresOnEnter()
{
    Counter c(1);
    c.handsetUpToImei();
    c.type(imei(1));
    QCOMPARE(c.lines(), 1);
    // State 1 means lines are waiting to be saved; a completed save turns it to 2, as
    // deleteRenumbersAndSaveByKeyboard checks.
    QCOMPARE(c.screen->saveState(), 1);
    QCOMPARE(c.focus(), c.w("Text11"));
    QVERIFY(c.w("Text11")->text().isEmpty());
    QCOMPARE(c.w<QLabel>("LbNet")->text(), QString("300"));
    // The number the next line will get, already moved on from 1.
    QCOMPARE(c.w("Text10")->text(), QString("2"));
}

void tst_frmstockin::twoImeiBoxesOpenTheSecond()
{
    Counter c(2);
    c.handsetUpToImei();
    QVERIFY(!c.w("Text12")->isEnabled());
    c.type(imei(1));
    QCOMPARE(c.lines(), 0);
    QCOMPARE(c.focus(), c.w("Text12"));
    c.type(imei(1)); // the same IMEI twice on one handset
    QCOMPARE(c.boxes.last().title, QString("Double"));
    QCOMPARE(c.lines(), 0);
    // Emptied first, so that the digits typed next cannot join what the refusal left in the box.
    c.w("Text12")->clear();
    c.type(imei(2));
    QCOMPARE(c.lines(), 1);
    QCOMPARE(c.t.db().scalar("select IME2 from TempPurch").toString(), imei(2));
}

void tst_frmstockin::scannerEntersTwentyHandsets()
{
    Counter c(1);
    c.handsetUpToImei();
    // A scanner types the digits and Enter, handset after handset.
    for (int n = 1; n <= 20; ++n) {
        // The focus is asked for anew with each handset. Were it not back in the IMEI box after
        // Enter, the next digits would land elsewhere and the count below would fall short.
        QTest::keyClicks(c.focus(), imei(n));
        QTest::keyClick(c.focus(), Qt::Key_Return);
    }
    QCOMPARE(c.lines(), 20);
    // Lines stored in quick succession must still get different RNDT values.
    QCOMPARE(c.t.db().scalar("select count(distinct RNDT) from TempPurch").toInt(), 20);
    QCOMPARE(c.w<QLabel>("LbNet")->text(), QString("6000"));
    QVERIFY(c.boxes.messages().isEmpty());
}

void tst_frmstockin::refusalsKeepEverything()
{
    Counter c(1);
    Database &db = c.t.db();
    // Three IMEIs already known: 9 is in stock with Qty 1, 8 has left stock with Qty 0, and 7
    // waits on another computer's unsaved purchase. Only 8 may be entered again.
    db.run("insert into Devices (RNDT, IME1, Qty, ITM) values ('INSTOCK', ?, 1, 0)", {imei(9)});
    db.run("insert into Devices (RNDT, IME1, Qty, ITM) values ('SOLD', ?, 0, 0)", {imei(8)});
    db.run("insert into TempPurch (SNO, RNDT, IME1, CompN) values (1, 'X', ?, '[ POS2 ]')",
           {imei(7)});
    c.handsetUpToImei();
    // A malformed IMEI empties the box, while a well-formed one that is already taken stays there
    // to be read. The first two cases are one digit short and fifteen characters ending in a
    // letter.
    const struct
    {
        QString typed;
        QString title;
        bool emptied;
    } refused[] = {{imei(1).left(14), "IME Invalid", true},
                   {imei(1).left(14) + "A", "IME Invalid", true},
                   {imei(9), "Present", false},
                   {imei(7), "Double", false}};
    for (const auto &r : refused) {
        c.w("Text11")->clear();
        c.type(r.typed);
        QCOMPARE(c.boxes.last().title, r.title);
        QCOMPARE(c.lines(), 0);
        QCOMPARE(c.focus(), c.w("Text11"));
        QCOMPARE(c.w("Text11")->text().isEmpty(), r.emptied);
        QCOMPARE(c.w("Text9")->text(), QString("3310")); // the entry row stays
    }
    c.w("Text11")->clear();
    c.type(imei(8)); // a handset that was sold may come back
    QCOMPARE(c.lines(), 1);
    // Pasted text keeps only its digits in a digit-only box.
    c.w("Text15")->clear();
    // The point is dropped like the letter, so the result is 125 and not 12.5.
    c.w("Text15")->insert("1a2.5");
    QCOMPARE(c.w("Text15")->text(), QString("125"));
}

void tst_frmstockin::deleteRenumbersAndSaveByKeyboard()
{
    Counter c(1);
    c.handsetUpToImei();
    for (int n = 1; n <= 4; ++n)
        c.type(imei(n));
    QCOMPARE(c.lines(), 4);
    auto *grid = c.w<QTableView>("MSM");
    // Newest first: the row of S.No. 2 is the third row.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(2, 1));
    // The answer is set before the key press, because the question is put and answered while that
    // key is being handled.
    c.boxes.answer(true);
    QTest::keyClick(grid, Qt::Key_Delete);
    QStringList left;
    for (const Row &r : c.t.db().rows("select SNO, IME1 from TempPurch order by SNO"))
        left << QString("%1:%2")
                    .arg(toWhole(r.value(0)))
                    .arg(r.value(1).toString().mid(10, 4).toInt());
    QCOMPARE(left.join(' '), QString("1:1 2:3 3:4"));
    QCOMPARE(c.w("Text10")->text(), QString("5")); // the next line keeps its number

    c.boxes.answer(true);
    auto *save = c.w<QPushButton>("cmdSave");
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Return);
    QCOMPARE(c.boxes.last().text, QString("Do you want to save this purchase?"));
    // Purchase gets a row for each line, so three rows here are one saved purchase.
    QCOMPARE(c.t.db().scalar("select count(*) from Purchase").toInt(), 3);
    QCOMPARE(c.screen->saveState(), 2);
    QCOMPARE(c.focus(), c.w("LbRec"));
    c.w("LbRec")->setText("500");
    QTest::keyClick(c.focus(), Qt::Key_Return);
    QCOMPARE(toNumber(c.t.db().scalar("select AmtPaid from SuppAcc")), 500.0);
    // Three handsets at 300 make 900; the supplier started at 0 and 500 was paid, which leaves
    // 400.
    QCOMPARE(c.w<QLabel>("lblBalance")->text(), QString("400"));
    QCOMPARE(c.w<QLabel>("lblBalanceCaption")->text(), QString("New Balance"));
    // Save again says so; Close after a save asks nothing.
    save->click();
    QCOMPARE(c.boxes.last().text, QString("Record already saved."));
    const int asked = int(c.boxes.messages().size());
    c.w<QPushButton>("cmdClose")->click();
    QCOMPARE(int(c.boxes.messages().size()), asked);
}

// Twenty digits of cost and sale price: each box refuses its amount with a word,
// and nothing reaches the books.
void tst_frmstockin::amountsTooLargeAreRefused()
{
    Counter c(1);
    c.handsetUpToCost();
    const std::pair<const char *, const char *> boxes[] = {{"Text15", "Cost Pr"},
                                                           {"Text16", "S.Price"}};
    for (const auto &[box, caption] : boxes) {
        c.type("999999999999999999999");
        QCOMPARE(c.boxes.last().title, QString("Amount Too Large"));
        QVERIFY2(c.boxes.last().text.contains(caption), qPrintable(c.boxes.last().text));
        QCOMPARE(c.focus(), c.w(box));
        // setText replaces the refused amount, where typing could add to it. Enter then moves on,
        // so the second round types into the sale price box.
        c.w(box)->setText(QString(box) == "Text15" ? "300" : "350");
        QTest::keyClick(c.focus(), Qt::Key_Return);
    }
    QCOMPARE(c.focus(), c.w("Text11"));
    QCOMPARE(c.lines(), 0);
    c.w<QPushButton>("cmdSave")->click();
    QCOMPARE(c.boxes.last().text, QString("No record to save."));
    // With no line stored, Save has nothing to post, so the tables stay empty and the supplier's
    // balance stays at 0.
    for (const char *table : {"Purchase", "PurchM", "Devices", "SuppAcc"})
        QCOMPARE(c.t.db().scalar(QString("select count(*) from ") + table).toInt(), 0);
    QCOMPARE(toNumber(c.t.db().scalar("select Balance from Supplier where SID = 5")), 0.0);
}

void tst_frmstockin::checkDigitQuestion_data()
{
    QTest::addColumn<bool>("ask");   // the setting
    QTest::addColumn<int>("answer"); // -1: no question expected; 1 Yes, 0 No
    QTest::addColumn<int>("lines");
    QTest::newRow("asked, kept") << true << 1 << 1;
    QTest::newRow("asked, typed again") << true << 0 << 0;
    QTest::newRow("question turned off") << false << -1 << 1;
}

void tst_frmstockin::checkDigitQuestion()
{
    QFETCH(bool, ask);
    QFETCH(int, answer);
    QFETCH(int, lines);
    Counter c(1);
    // Set after the screen is open, so the screen has to heed the setting as it stands when the
    // IMEI is entered.
    c.state.AskImeiCheckDigit = ask;
    c.handsetUpToImei();
    // An answer is prepared only where a question is expected.
    if (answer >= 0)
        c.boxes.answer(answer == 1);
    c.type(mistyped(1));
    QCOMPARE(c.lines(), lines);
    if (answer < 0) {
        QVERIFY(c.boxes.messages().isEmpty());
        return;
    }
    QCOMPARE(c.boxes.count(), 1);
    QCOMPARE(c.boxes.last().text,
             QString("The IMEI check digit does not match; it may be mistyped. Keep it?"));
    QVERIFY(c.boxes.last().question);
    // The default is No, so an Enter pressed without reading does not keep the doubtful IMEI.
    QVERIFY(!c.boxes.last().defaultYes);
    QCOMPARE(c.focus(), c.w("Text11"));
    if (answer == 0) {
        QCOMPARE(c.w("Text11")->selectedText(), mistyped(1)); // the next scan replaces it
        c.type(imei(1));
        QCOMPARE(c.lines(), 1);
        // Still the one question from before: the correct IMEI was stored without asking.
        QCOMPARE(c.boxes.count(), 1);
    }
}

QTEST_MAIN(tst_frmstockin)
#include "tst_frmstockin.moc"
