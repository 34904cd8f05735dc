// The counter at full speed: whole sales from the main window counted in key presses,
// with real message boxes answered by keys, and the focus where the work goes on after
// each box, the preview and a window of its own.
#include "common/CountedKeyboard.h"
#include "common/ProgramDriver.h"
#include "common/ShopFixture.h"

#include "foundation/Database.h"
#include "foundation/screens/ReportPreview.h"
#include "sales/screens/frmInvoice.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

const QString phones[] = {"356938035643809", "356938035643817", "356938035643825",
                          "356938035643833"};

// A signed-in program on a shop with four handsets, the counter customer 1 and the
// account customer 4, with its dashboard open as after the sign-in.
struct Shop : ShopDatabase
{
    ProgramDriver program{db};

    Shop()
    {
        addMasters(db);
        std::vector<PurchaseEntry> lines;
        for (const QString &imei : phones)
            lines.push_back(handset(imei, 120, 150));
        saveTestPurchase(db, lines, QDateTime::currentDateTime().addDays(-1), "[ STORE ]");
        db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Typ, Balance) "
               "values (1, 'General', 'Local', '000', '000', 1, 0)");
        addSana(db);
        program.grantEveryRight();
        program.start({1366, 768});
        program.main->openScreen("frmMain");
        QTest::qWait(50);
    }
    frmInvoice *invoice() const { return program.opened<frmInvoice>("frmInvoice"); }
    template <class W = QLineEdit> W *w(const char *name) const
    {
        return invoice() ? invoice()->findChild<W *>(QLatin1String(name)) : nullptr;
    }
};

QWidget *focus()
{
    return QApplication::focusWidget();
}

QString name(QWidget *w)
{
    return w ? w->objectName() : QStringLiteral("(nobody)");
}

// From the main window: a new invoice for `customer` with the first `handsets` phones,
// each scanned and taken at its shown price.
void enterSale(CountedKeyboard &k, const QString &customer, int handsets)
{
    k.press(Qt::Key_F3, Qt::ControlModifier);
    k.type(customer);
    k.press(Qt::Key_Return);
    for (int i = 0; i < handsets; ++i) {
        k.scan(phones[i]);
        k.press(Qt::Key_Return);
    }
}

// Save, Yes to the question, OK to "Record Saved".
void saveByKeys(CountedKeyboard &k)
{
    k.inBox(Qt::Key_Y);
    k.inBox(Qt::Key_Return);
    k.press(Qt::Key_S, Qt::AltModifier);
}

} // namespace

class tst_counterkeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void threeHandsetsToTheCounterCustomer();
    void oneHandsetToAnAccountCustomerWithPartPayment();
    void scanOfAHandsetNotInStockSaysWhy_data();
    void scanOfAHandsetNotInStockSaysWhy();
    void focusComesBackAfterThePreviewAndAWindow();
    void endingTheProgramAsksOnlyForUnsavedLines_data();
    void endingTheProgramAsksOnlyForUnsavedLines();
};

void tst_counterkeys::threeHandsetsToTheCounterCustomer()
{
    Shop s;
    CountedKeyboard k;
    k.press(Qt::Key_F3, Qt::ControlModifier);
    QVERIFY(s.invoice());
    QCOMPARE(name(focus()), QString("Text1"));
    k.type("1");
    k.press(Qt::Key_Return);
    QCOMPARE(name(focus()), QString("Text18"));
    for (int i = 0; i < 3; ++i) {
        k.scan(phones[i]);
        QCOMPARE(name(focus()), QString("Text16"));
        k.press(Qt::Key_Return); // at the shown price
        QCOMPARE(name(focus()), QString("Text18"));
    }
    saveByKeys(k);
    QCOMPARE(k.boxes, QStringList({"Do you want to save this Invoice?", "Record Saved"}));
    QCOMPARE(k.unanswered, 0);
    QCOMPARE(s.invoice()->saveState(), 2);
    // Paid in full with the save; the next scan goes to the search box.
    QCOMPARE(name(focus()), QString("Text18"));
    QCOMPARE(toWhole(s.db.scalar("select Rec from InvM where InvNo = 1")), 450);
    QCOMPARE(toWhole(s.db.scalar("select AmtRec from CustAcc where RefNo = 1 and Loc = 1")), 450);
    qInfo("Key presses besides the scans, three handsets to the counter customer: %d", k.presses);
    QVERIFY2(k.presses <= 12, qPrintable(QString::number(k.presses)));

    // The next customer starts with a scan: a new invoice at once, the saved one kept.
    k.scan(phones[3]);
    QCOMPARE(s.invoice()->saveState(), 0);
    QCOMPARE(s.invoice()->invoiceNumber(), 2);
    QCOMPARE(s.w("Text2")->text(), QString("General"));
    QCOMPARE(s.w("Text11")->text(), phones[3]);
    QCOMPARE(name(focus()), QString("Text16"));
    QCOMPARE(s.db.scalar("select count(*) from Invoice where InvNo = 1").toInt(), 3);
}

void tst_counterkeys::oneHandsetToAnAccountCustomerWithPartPayment()
{
    Shop s;
    CountedKeyboard k;
    enterSale(k, "4", 1);
    QCOMPARE(s.w("Text2")->text(), QString("Sana"));
    saveByKeys(k);
    QCOMPARE(name(focus()), QString("LbRec"));
    QVERIFY(s.w("LbRec")->hasSelectedText()); // typing replaces the 0
    k.type("100");
    k.inBox(Qt::Key_Return);
    k.press(Qt::Key_Return);
    QCOMPARE(k.boxes,
             QStringList({"Do you want to save this Invoice?", "Record Saved", "Recovery Saved."}));
    QCOMPARE(name(focus()), QString("Text18"));
    QCOMPARE(toWhole(s.db.scalar("select Balance from Customer where CID = 4")), 50);
    qInfo("Key presses besides the scan, one handset to an account customer paying part: %d",
          k.presses);
    QVERIFY2(k.presses <= 14, qPrintable(QString::number(k.presses)));

    // Ctrl+F3 on the saved invoice starts the next one, for a customer still to be named.
    k.press(Qt::Key_F3, Qt::ControlModifier);
    QCOMPARE(s.invoice()->invoiceNumber(), 2);
    QVERIFY(s.w("Text2")->text().isEmpty());
    QCOMPARE(name(focus()), QString("Text1"));
}

void tst_counterkeys::scanOfAHandsetNotInStockSaysWhy_data()
{
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QString>("says");
    QTest::newRow("sold") << phones[0] << "sold on invoice 1";
    QTest::newRow("misread") << "356938035649998"
                             << "unknown to the shop";
}

void tst_counterkeys::scanOfAHandsetNotInStockSaysWhy()
{
    QFETCH(QString, scanned);
    QFETCH(QString, says);
    Shop s;
    sell(s.db, "[ POS9 ]", phones[0], "1", "150");
    saveSanaInvoice(s.db, "[ POS9 ]", QDateTime::currentDateTime());
    CountedKeyboard k;
    enterSale(k, "1", 0);
    k.inBox(Qt::Key_Return);
    k.scan(scanned);
    QCOMPARE(k.boxes.size(), 1);
    QVERIFY2(k.boxes.first().contains(says), qPrintable(k.boxes.first()));
    // Back in the search box, the scan selected so that the next one replaces it.
    QCOMPARE(name(focus()), QString("Text18"));
    QCOMPARE(s.w("Text18")->selectedText(), scanned);
    k.scan(phones[1]);
    QCOMPARE(s.w("Text11")->text(), phones[1]);
    QCOMPARE(name(focus()), QString("Text16"));
}

void tst_counterkeys::focusComesBackAfterThePreviewAndAWindow()
{
    Shop s;
    CountedKeyboard k;
    enterSale(k, "1", 1);
    saveByKeys(k);
    QCOMPARE(name(focus()), QString("Text18"));

    k.press(Qt::Key_P, Qt::AltModifier);
    ReportPreview *preview = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<ReportPreview *>(w); p && p->isVisible())
            preview = p;
    QVERIFY(preview);
    QTRY_COMPARE(QApplication::activeWindow(), preview);
    k.press(Qt::Key_Escape);
    QTRY_COMPARE(name(focus()), QString("Text18"));

    // A window of its own: master data, from the menu. (Its Ctrl+U is taken by a text
    // box under X11, where it clears the line.)
    QVERIFY(s.program.choose("Add", "Company"));
    QWidget *add = s.program.opened("frmAdd");
    QVERIFY(add);
    QTRY_COMPARE(QApplication::activeWindow(), add);
    add->close();
    QTRY_COMPARE(name(focus()), QString("Text18"));
    QCOMPARE(QApplication::activeWindow(), s.program.main.get());

    // Escape closes the invoice, which holds nothing unsaved.
    k.press(Qt::Key_Escape);
    QTRY_VERIFY(!s.invoice());
    QCOMPARE(k.unanswered, 0);
}

void tst_counterkeys::endingTheProgramAsksOnlyForUnsavedLines_data()
{
    QTest::addColumn<bool>("halfAnInvoice");
    QTest::addColumn<int>("answer"); // the key pressed in the question, 0 for none asked
    QTest::addColumn<int>("ended");
    QTest::newRow("nothing unsaved") << false << 0 << 1;
    QTest::newRow("half an invoice, No") << true << int(Qt::Key_N) << 0;
    QTest::newRow("half an invoice, Yes") << true << int(Qt::Key_Y) << 1;
}

void tst_counterkeys::endingTheProgramAsksOnlyForUnsavedLines()
{
    QFETCH(bool, halfAnInvoice);
    QFETCH(int, answer);
    QFETCH(int, ended);
    Shop s;
    CountedKeyboard k;
    enterSale(k, "1", halfAnInvoice ? 1 : 0);
    if (answer)
        k.inBox(answer);
    k.press(Qt::Key_F4);
    QCOMPARE(s.program.ended, ended);
    QCOMPARE(k.boxes.size(), answer ? 1 : 0);
    QCOMPARE(k.unanswered, 0);
    if (answer) {
        QCOMPARE(k.boxes.first(), QString("These screens hold lines that are not saved: Invoice.\n"
                                          "End the program and lose them?"));
        if (!ended)
            QCOMPARE(name(focus()), QString("Text18"));
    }
}

QTEST_MAIN(tst_counterkeys)
#include "tst_counterkeys.moc"
