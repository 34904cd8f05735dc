// The purchase view as a clerk uses it: stepping through saved purchases, handing one
// to the purchase screen for correction, and printing the voucher from both screens.
#include "common/ShopFixture.h"

#include "common/ProgramDriver.h"
#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/screens/DocumentView.h"
#include "foundation/screens/ReportPreview.h"
#include "purchasing/screens/frmStockIn.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace celvano;
using namespace celvano::test;

namespace {

// Purchase n is saved n - 1 days after this, so purchase 2 carries 02-Mar-2026 and purchase 5
// carries 05-Mar-2026, all at nine in the morning.
const QDateTime firstSave(QDate(2026, 3, 1), QTime(9, 0, 0));

struct Shop : TestBench, ProgramDriver
{
    // `purchases` saved purchases of two handsets and ten chargers, a day apart.
    explicit Shop(int purchases, Rights purchaseRights = {true, true, true, true})
        : ProgramDriver(db)
    {
        addMasters(db);
        // Steps of ten keep the IMEIs of the purchases apart: the first uses test IMEIs 1 and 2,
        // the second 11 and 12, the third 21 and 22. Repeated ones would be refused, as the
        // handsets would already be in stock.
        for (int n = 0; n < purchases; ++n)
            saveTestPurchase(db, examplePurchase(10 * n + 1), firstSave.addDays(n));
        state.MaxImei = 1;
        state.BusinessName = "Zamzam Mobile Centre";
        grantEveryRight();
        // Comes after the general grant, so that the rights a test asks for have the last word on
        // this section, and before the program starts.
        state.SectionRights[PurchaseSection] = purchaseRights;
        start({1366, 900});
    }
    DocumentView *view() { return open<DocumentView>("frmStockInVw"); }
    // Finds the purchase screen without opening it, and gives null while it is not open; a test
    // uses that to show that the view's button opened it.
    frmStockIn *purchaseScreen() { return opened<frmStockIn>("frmStockIn"); }
    // The view and the purchase screen use the same names for some controls, such as Text2 and
    // cmdPrint, so the search is kept to one screen. It gives null when no child has both the name
    // and the type W.
    template <class W = QLineEdit> W *in(QWidget *screen, const char *name)
    {
        return screen->findChild<W *>(name);
    }
    // Counts by the program's own computer name. The fixture saves its purchases as POS9 and
    // clears those lines afterwards, so they do not mix in.
    int scratchLines()
    {
        return t.db()
            .scalar("select count(*) from TempPurch where CompN = ?", {state.CompN})
            .toInt();
    }
    // Every preview open, the newest last.
    QList<ReportPreview *> previews() { return main->findChildren<ReportPreview *>(); }
};

// Puts the view's state into one string, so that a step is checked by a single comparison. An
// example purchase reads "5/5/3/800": three lines and 300 + 300 + 10 * 20. A gap reads "4//0/0",
// with the number kept in the box but no P.No, lines or total.
QString shown(DocumentView *view)
{
    auto *grid = view->findChild<QTableView *>("MSM");
    return QString("%1/%2/%3/%4")
        .arg(view->findChild<QLineEdit *>("Text6")->text(),
             view->findChild<QLabel *>("Label4")->text())
        .arg(grid->model()->rowCount())
        .arg(view->findChild<QLabel *>("LbTotal")->text());
}

} // namespace

class tst_frmstockinvw : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stepping_data();
    void stepping();
    void emptyShop();
    void editInvoiceLoadsThePurchaseScreen();
    void voucherFromViewAndScreen();
    void rights_data();
    void rights();
};

void tst_frmstockinvw::stepping_data()
{
    // Each step is a control and a key or text; the view then shows
    // "number box/P.No/lines/total". Purchase 4 has lost its lines: a gap.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    // "open" presses nothing, so the first comparison sees the view just as it opened.
    QTest::newRow("opens on the last; next stops there")
        << QStringList{"open", "Command8"} << QStringList{"5/5/3/800", "5/5/3/800"};
    QTest::newRow("previous down to 1 and no further, over the gap")
        << QStringList{"Command7", "Command7", "Command7", "Command7", "Command7"}
        << QStringList{"4//0/0", "3/3/3/800", "2/2/3/800", "1/1/3/800", "1/1/3/800"};
    // An empty box goes back to the number shown before. A number past the last purchase is
    // accepted and looks like a gap.
    QTest::newRow("typed number, then an empty box")
        << QStringList{"Text6=2", "Text6=", "Text6=9"}
        << QStringList{"2/2/3/800", "2/2/3/800", "9//0/0"};
    // Up goes to the next higher number and Down to the lower one, and both stop at the gap
    // instead of skipping it.
    QTest::newRow("arrows in the supplier name")
        << QStringList{"Text6=2", "Up", "Up", "Down"}
        << QStringList{"2/2/3/800", "3/3/3/800", "4//0/0", "3/3/3/800"};
}

void tst_frmstockinvw::stepping()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    Shop shop(5);
    // Removes only the rows in Purchase, after all five were saved, so number 4 remains between 3
    // and 5 but has nothing to show.
    shop.t.db().run("delete from Purchase where CRD = 4");
    DocumentView *view = shop.view();
    QVERIFY(view);
    QCOMPARE(view->windowTitle(), QString("Stock in View"));
    auto *box = shop.in(view, "Text6");
    for (int i = 0; i < steps.size(); ++i) {
        const QString step = steps[i];
        if (step.startsWith("Text6=")) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Backspace);
            // For the step "Text6=" the letter is all that is typed, so Enter is pressed on an
            // empty box.
            QTest::keyClicks(box, step.mid(6) + "x"); // a letter never reaches the box
            QTest::keyClick(box, Qt::Key_Return);
        } else if (step == "Up" || step == "Down") {
            QTest::keyClick(shop.in(view, "Text2"), step == "Up" ? Qt::Key_Up : Qt::Key_Down);
        } else if (step != "open") {
            // Any other step is itself the object name of the button to click.
            QTest::mouseClick(shop.in<QToolButton>(view, step.toLatin1().constData()),
                              Qt::LeftButton);
        }
        QCOMPARE(shown(view), expected[i]);
    }
    // The header of a shown purchase; a gap keeps only the supplier name.
    view->ShowDocument(5);
    QCOMPARE(shop.in(view, "Text3")->text(), QString("Hall Road, Lahore"));
    QCOMPARE(shop.in<QLabel>(view, "Label5")->text(), QString("05-Mar-2026"));
    QCOMPARE(shop.in<QLabel>(view, "Label6")->text(), QString("09:00:00 AM"));
    view->ShowDocument(4);
    QCOMPARE(shop.in(view, "Text2")->text(), QString("Ahmad Traders"));
    QVERIFY(shop.in(view, "Text3")->text().isEmpty());
    QVERIFY(shop.in<QLabel>(view, "Label5")->text().isEmpty());
}

void tst_frmstockinvw::emptyShop()
{
    Shop shop(0);
    DocumentView *view = shop.view();
    // Without purchases the view stands at 0, and neither button moves it from there.
    QCOMPARE(shown(view), QString("0//0/0"));
    QTest::mouseClick(shop.in<QToolButton>(view, "Command7"), Qt::LeftButton);
    QTest::mouseClick(shop.in<QToolButton>(view, "Command8"), Qt::LeftButton);
    QCOMPARE(shown(view), QString("0//0/0"));
    // With nothing shown, Print opens no preview; the last check of this test makes sure it raises
    // no message either.
    shop.in<QPushButton>(view, "cmdPrint")->click();
    QVERIFY(shop.previews().isEmpty());
    // A purchase saved while the view is open is reached with "next".
    saveTestPurchase(shop.t.db(), examplePurchase(), firstSave);
    QTest::mouseClick(shop.in<QToolButton>(view, "Command8"), Qt::LeftButton);
    QCOMPARE(shown(view), QString("1/1/3/800"));
    QVERIFY(shop.boxes.messages().isEmpty());
}

// Follows the purchase screen through its states: loaded (0), a line added and not saved (1), kept
// when the clerk answers No, replaced on Yes, and cleared by a gap. The steps build on each other,
// so their order matters.
void tst_frmstockinvw::editInvoiceLoadsThePurchaseScreen()
{
    Shop shop(3);
    DocumentView *view = shop.view();
    view->ShowDocument(2);
    QVERIFY(!shop.purchaseScreen());
    shop.in<QPushButton>(view, "cmdEdit")->click();
    frmStockIn *screen = shop.purchaseScreen();
    QVERIFY(screen);
    QCOMPARE(shop.in<QLabel>(screen, "lblPNo")->text(), QString("2"));
    QCOMPARE(shop.in(screen, "Text2")->text(), QString("Ahmad Traders"));
    QCOMPARE(shop.in<QLabel>(screen, "LbNet")->text(), QString("800"));
    QCOMPARE(shop.scratchLines(), 3);
    // The second purchase holds test IMEIs 11 and 12, so the highest one shows that its lines were
    // loaded and not those of another purchase.
    QCOMPARE(shop.t.db().scalar("select max(IME1) from TempPurch").toString(), testImei(12));

    // A handset added on the purchase screen and not saved yet, by keyboard.
    shop.in<QComboBox>(screen, "Combo1")->setFocus();
    // One text for each box in the order Enter visits them; the empty ones press Enter alone, at
    // the item type and the category. The focus is looked up for each text because Enter moves it.
    // The last digit of the IMEI is its correct check digit, so there is no cause for a question
    // about it.
    for (const QString &typed : {QString(), QString("Nokia"), QString(), QString("3"), QString("7"),
                                 QString("300"), QString("350"), QString("490154203237518")}) {
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(screen->saveState(), 1);
    QCOMPARE(shop.scratchLines(), 4);
    shop.in<QPushButton>(screen, "cmdPrint")->click();
    QCOMPARE(shop.boxes.last().text, QString("Save the invoice and then try print."));
    QCOMPARE(shop.boxes.last().title, QString("Print"));
    QVERIFY(shop.previews().isEmpty());

    // Loading another purchase would clear it: the view asks first.
    view->ShowDocument(3);
    shop.boxes.answer(false);
    shop.in<QPushButton>(view, "cmdEdit")->click();
    QCOMPARE(shop.boxes.last().text, QString("This record is not saved. Do you want to clear it?"));
    // After No everything stays: the three loaded lines, the added one, and purchase 2 as the
    // number.
    QCOMPARE(shop.scratchLines(), 4);
    QCOMPARE(shop.in<QLabel>(screen, "lblPNo")->text(), QString("2"));
    shop.boxes.answer(true);
    shop.in<QPushButton>(view, "cmdEdit")->click();
    QCOMPARE(shop.purchaseScreen(), screen); // the same screen, not a second one
    QCOMPARE(shop.in<QLabel>(screen, "lblPNo")->text(), QString("3"));
    // Three and not seven: the lines of purchase 3 replace the earlier ones instead of joining
    // them.
    QCOMPARE(shop.scratchLines(), 3);
    QCOMPARE(screen->saveState(), 0);

    // A gap hands over no number: the purchase screen is left cleared.
    shop.t.db().run("delete from Purchase where CRD = 1");
    // The screen is in state 0 here, with nothing unsaved, so no answer is prepared for a
    // question.
    view->ShowDocument(1);
    shop.in<QPushButton>(view, "cmdEdit")->click();
    QCOMPARE(shop.scratchLines(), 0);
    QCOMPARE(shop.in(screen, "Text2")->text(), QString());
}

void tst_frmstockinvw::voucherFromViewAndScreen()
{
    Shop shop(2);
    DocumentView *view = shop.view();
    QCOMPARE(shown(view), QString("2/2/3/800"));
    shop.in<QPushButton>(view, "cmdPrint")->click();
    QCOMPARE(shop.previews().size(), 1);
    // The text is kept for comparison with the voucher printed from the purchase screen further
    // down.
    const QString fromView = shop.previews().last()->document().textDump();
    // The second purchase in print. Function1 counts its 3 lines, Function2 the pieces, 1 + 1 + 10
    // = 12, and Function3 the cost, 300 + 300 + 200 = 800.
    for (const QString &expected :
         {QString("Section4.Label12: Ahmad Traders"),
          QString("Section4.Label14: 35202-1234567-1 (0300-1112223)"),
          QString("Section4.Label15: 2"), QString("Section4.Label16: 02-Mar-2026"),
          QString("Section4.Label17: 09:00:00 AM"), QString("Section1.Text4: " + testImei(11)),
          QString("Section5.Function1: 3"), QString("Section5.Function2: 12"),
          QString("Section5.Function3: 800"), QString("Section4.Lbcomp: Zamzam Mobile Centre")})
        QVERIFY2(fromView.contains(expected), qPrintable(expected + " not in:\n" + fromView));

    // The purchase screen prints the same voucher for the purchase loaded on it.
    shop.in<QPushButton>(view, "cmdEdit")->click();
    frmStockIn *screen = shop.purchaseScreen();
    shop.in<QPushButton>(screen, "cmdPrint")->click();
    QCOMPARE(shop.previews().size(), 2);
    // Compares the whole dump, so any text that differs between the two ways of printing fails
    // here.
    QCOMPARE(shop.previews().last()->document().textDump(), fromView);

    // CELVANO_SHOTS=FOLDER keeps pictures of the view and the preview for a look.
    if (qEnvironmentVariableIsSet("CELVANO_SHOTS")) {
        const QString folder = qEnvironmentVariable("CELVANO_SHOTS");
        // The purchase screen was opened last, so the view is called up again before its picture
        // is taken.
        shop.main->openScreen("frmStockInVw");
        QTest::qWait(300); // let the windows settle their sizes
        shop.main->grab().save(folder + "/frmStockInVw.png");
        shop.previews().last()->grab().save(folder + "/rptStockIn-preview.png");
    }
    QVERIFY(shop.boxes.messages().isEmpty());
}

void tst_frmstockinvw::rights_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("reports");
    QTest::newRow("edit and reports") << true << true;
    QTest::newRow("edit only") << true << false;
    QTest::newRow("reports only") << false << true;
}

void tst_frmstockinvw::rights()
{
    QFETCH(bool, edit);
    QFETCH(bool, reports);
    // The second and fourth rights vary: the checks below tie the second to Edit and the fourth to
    // the print buttons. The first and third stay granted.
    Shop shop(1, {true, edit, true, reports});
    DocumentView *view = shop.view();
    QCOMPARE(shop.in<QPushButton>(view, "cmdEdit")->isEnabled(), edit);
    QCOMPARE(shop.in<QPushButton>(view, "cmdPrint")->isEnabled(), reports);
    QVERIFY(shop.in<QPushButton>(view, "cmdShow")->isEnabled());
    QVERIFY(shop.in<QPushButton>(view, "cmdClose")->isEnabled());
    // Show has to open the purchase screen even without the edit right, as the row "reports only"
    // checks.
    shop.in<QPushButton>(view, "cmdShow")->click();
    frmStockIn *screen = shop.purchaseScreen();
    QVERIFY(screen);
    QCOMPARE(shop.in<QPushButton>(screen, "cmdPrint")->isEnabled(), reports);
    // On the purchase screen the way to the view follows the reports right, just as Print does.
    QCOMPARE(shop.in<QPushButton>(screen, "cmdView")->isEnabled(), reports);
}

QTEST_MAIN(tst_frmstockinvw)
#include "tst_frmstockinvw.moc"
