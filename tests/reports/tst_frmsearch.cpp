// The device search and the stock card in the real main window, driven by keys alone:
// Ctrl+I from another screen, a scanned IMEI, the lists and the record printed; the
// stock card's search, correction and clearing.
#include "common/ProgramDriver.h"
#include "common/ReturnFixture.h"
#include "common/ShopFixture.h"
#include "foundation/screens/ReportPreview.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using namespace celvano;
using namespace celvano::test;

namespace {

const QString phone = testImei(1);
const QString here = "[ POS1 ]";

// Two handsets bought a week ago; the first sold to Sana yesterday.
struct Program : TestBench, ProgramDriver
{
    Program() : ProgramDriver(db, here)
    {
        grantEveryRight();
        addMasters(db);
        addSana(db);
        const QDateTime now = QDateTime::currentDateTime();
        saveTestPurchase(db, {handset(phone, 300, 350), handset(testImei(2), 300, 350)},
                         now.addDays(-7), here);
        sell(db, here, phone, "1", "400");
        saveSanaInvoice(db, here, now.addDays(-1));
    }
    template <class T = QWidget> T *child(QWidget *screen, const char *name)
    {
        return screen->findChild<T *>(QString::fromLatin1(name));
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }
    static void typeKeys(const QString &text)
    {
        QTest::keyClicks(focused(), text);
        QCoreApplication::processEvents();
    }
    // Ctrl+I from a screen already open, with the focus in it: the search screen.
    QWidget *searchByKeys()
    {
        start();
        QWidget *card = openFromMainWindow("Stock/Stock Card", "frmStockCard");
        if (!card || focused() != child(card, "Text1"))
            return nullptr;
        press(Qt::Key_I, Qt::ControlModifier);
        return main->openedScreen("frmSearch");
    }
};

int rows(QWidget *screen, const char *list)
{
    return screen->findChild<QTableView *>(QString::fromLatin1(list))->model()->rowCount();
}

} // namespace

class tst_frmsearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scanAndPrintBySale();
    void reportOfAnEmptyTab();
    void rights_data();
    void rights();
    void stockCardByKeys();
};

void tst_frmsearch::scanAndPrintBySale()
{
    Program p;
    QWidget *search = p.searchByKeys();
    QVERIFY(search);
    QCOMPARE(search->windowTitle(), QString("Search"));
    auto *imei = p.child<QLineEdit>(search, "Text1");
    QCOMPARE(focused(), imei);
    auto *name = p.child<QLineEdit>(search, "txtName");
    // A scanner types the digits, then Enter: nothing is shown before the IMEI is whole.
    Program::typeKeys(phone.left(4));
    QCOMPARE(name->text(), QString());
    Program::typeKeys(phone.mid(4));
    QCOMPARE(name->text() + " " + p.child<QLineEdit>(search, "txtCompany")->text() + " " +
                 p.child<QLineEdit>(search, "txtModel")->text(),
             QString("Mobile Device Nokia 3310"));
    Program::press(Qt::Key_Return);
    QCOMPARE(rows(search, "MSF1"), 1);
    QCOMPARE(rows(search, "MSF2"), 1);
    QCOMPARE(rows(search, "MSF3") + rows(search, "MSF4"), 0);
    QCOMPARE(p.boxes.count(), 0);
    // Ready for the next scan.
    QCOMPARE(focused(), imei);
    QCOMPARE(imei->selectedText(), phone);

    // The sale's record: the tab by the arrow key, Report reached by Tab.
    auto *tabs = p.child<QTabWidget>(search, "SSTab1");
    QVERIFY(tabTo(tabs->tabBar()));
    Program::press(Qt::Key_Right);
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(tabTo(p.child(search, "cmdReport")));
    Program::press(Qt::Key_Return);
    ReportPreview *preview = openPreview();
    QVERIFY2(preview, qPrintable(p.boxes.last().text));
    const QString text = preview->document().textDump();
    QVERIFY2(text.contains("Label19: Mobile Sold to Customer") && text.contains("Text8: Sana"),
             qPrintable(text));
    preview->close();
}

void tst_frmsearch::reportOfAnEmptyTab()
{
    Program p;
    QWidget *search = p.searchByKeys();
    QVERIFY(search);
    Program::typeKeys(testImei(2)); // bought, never sold
    Program::press(Qt::Key_Return);
    QCOMPARE(rows(search, "MSF1"), 1);
    p.child<QTabWidget>(search, "SSTab1")->setCurrentIndex(1);
    QVERIFY(tabTo(p.child(search, "cmdReport")));
    Program::press(Qt::Key_Return);
    QCOMPARE(p.boxes.last().text, QString("No record to print."));
    QCOMPARE(p.boxes.last().title, QString("No record"));
    QCOMPARE(p.boxes.last().icon, MessageIcon::Warning);
    QVERIFY(!openPreview());

    // Too short an IMEI: said, and the focus goes back to it.
    auto *imei = p.child<QLineEdit>(search, "Text1");
    imei->setFocus();
    imei->setText("356");
    Program::press(Qt::Key_Return);
    QCOMPARE(p.boxes.last().text, QString("Enter a valid IME code please."));
    QCOMPARE(p.boxes.last().icon, MessageIcon::Error);
    QCOMPARE(rows(search, "MSF1"), 0);
    QCOMPARE(focused(), imei);
}

void tst_frmsearch::rights_data()
{
    QTest::addColumn<bool>("purchaseReports");
    QTest::addColumn<bool>("saleReports");
    QTest::newRow("both") << true << true;
    QTest::newRow("purchase only") << true << false;
    QTest::newRow("sale only") << false << true;
}

void tst_frmsearch::rights()
{
    QFETCH(bool, purchaseReports);
    QFETCH(bool, saleReports);
    Program p;
    p.state.SectionRights[PurchaseSection].reports = purchaseReports;
    p.state.SectionRights[SaleSection].reports = saleReports;
    QWidget *search = p.searchByKeys();
    QVERIFY(search); // the screen opens for everyone
    QCOMPARE(enabledButtons(search, {"cmdSearch", "cmdReport", "cmdClose"}),
             purchaseReports && saleReports ? QString("cmdSearch cmdReport cmdClose")
                                            : QString("cmdClose"));
}

void tst_frmsearch::stockCardByKeys()
{
    Program p;
    p.start();
    QWidget *card = p.openFromMainWindow("Stock/Stock Card", "frmStockCard");
    QVERIFY(card);
    QCOMPARE(card->windowTitle(), QString("Stock Card"));
    auto *count = p.child<QLabel>(card, "lblItems");
    QCOMPARE(count->text(), QString("Items Displayed: 2"));
    QCOMPARE(p.child<QLineEdit>(card, "Text2")->text(), QString()); // nothing chosen yet
    // The second handset by its IMEI; Enter moves on to the list and brings it up.
    Program::typeKeys(testImei(2));
    QTRY_COMPARE(count->text(), QString("Items Displayed: 1"));
    Program::press(Qt::Key_Return);
    auto *grid = p.child<QTableView>(card, "MSS");
    QCOMPARE(focused(), grid);
    QCOMPARE(p.child<QLineEdit>(card, "Text2")->text(), codeOfImei(p.db, testImei(2)));
    QCOMPARE(p.child<QLineEdit>(card, "Text5")->text(), QString("350"));

    // A sale price below the cost is refused, and the sale price takes the focus.
    auto *sale = p.child<QLineEdit>(card, "Text5");
    QVERIFY(tabTo(sale));
    sale->selectAll();
    Program::typeKeys("299");
    Program::press(Qt::Key_Return); // on to Save
    QCOMPARE(focused(), p.child(card, "cmdSave"));
    Program::press(Qt::Key_Return);
    QCOMPARE(p.boxes.last().text, QString("Sale price should not be lesser than Cost price."));
    QCOMPARE(focused(), sale);
    // Equal to the cost is accepted; the row shows it without reading the list again.
    sale->selectAll();
    Program::typeKeys("300");
    p.boxes.answer(true);
    Program::press(Qt::Key_Return);
    Program::press(Qt::Key_Return);
    QCOMPARE(p.boxes.last().text, QString("Do you want to save this item?"));
    QCOMPARE(toNumber(p.db.scalar("select Sale from Devices where IME1 = ?", {testImei(2)})),
             300.0);
    QCOMPARE(grid->model()->index(0, 12).data().toString(), QString("300"));

    // Clear empties the search too: every item again.
    QVERIFY(tabTo(p.child(card, "cmdClear")));
    Program::press(Qt::Key_Return);
    QCOMPARE(p.child<QLineEdit>(card, "Text1")->text(), QString());
    QCOMPARE(count->text(), QString("Items Displayed: 2"));
    QCOMPARE(p.child<QLineEdit>(card, "Text5")->text(), QString("0"));
}

QTEST_MAIN(tst_frmsearch)
#include "tst_frmsearch.moc"
