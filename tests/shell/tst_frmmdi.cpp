// The main window: menus and shortcuts, rights checks, one instance per screen, the
// dashboard's start-of-day work, and the small actions of the menus.
#include "auth/Users.h"
#include "common/ProgramDriver.h"
#include "common/RecordingDesktop.h"
#include "foundation/AppState.h"
#include "shell/screens/Desktop.h"
#include "shell/screens/frmMDI.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using namespace celvano;
using namespace celvano::test;

// A stand-in for a screen built by a later part, with a line edit to hold the focus.
class FakeScreen : public QWidget
{
    Q_OBJECT
public:
    // The inner line edit is found by its object name "box"; tests use it to hold the focus, to
    // receive keys and to carry half-entered text.
    explicit FakeScreen(const QString &name)
    {
        setObjectName(name);
        setWindowTitle(name);
        auto *box = new QLineEdit(this);
        box->setObjectName("box");
    }
    // Being invokable, it can be called by name through the meta-object, without the caller
    // knowing this class. The calls are kept in order, so a test can also prove that no tab was
    // asked for.
    Q_INVOKABLE void selectTab(int tab) { tabs << tab; }
    QList<int> tabs;
};

namespace {

// Base classes are built in the order listed, so TestBench has to stay first: ProgramDriver's
// constructor is handed db.
struct Program : TestBench, ProgramDriver
{
    RecordingDesktop desktop;
    // Looking up a name that was never made inserts a count of 0, so tests can compare against 0
    // without checking for the entry first.
    std::map<QString, int> made; // screens made, by name

    // The body runs after the desktop member is built, so its address can be handed over here.
    // Calculator starts and web pages then end up in the recording instead of on the real desktop.
    Program() : ProgramDriver(db) { start().setDesktop(&desktop); }

    // Puts a FakeScreen under the given name, also where the program has a real screen of that
    // name. Call it before the screen is opened, because the maker runs only at opening.
    void fake(const QString &name, Placement placement = Placement::Maximised)
    {
        // The maker keeps this, so a Program must stay where it was built for as long as main can
        // open screens.
        main->addScreen(
            name,
            [this, name](AppState &, ScreenHost &) -> QWidget * {
                // Counting in the maker tells a screen that was built again from one that was only
                // brought to the front.
                ++made[name];
                return new FakeScreen(name);
            },
            placement);
    }
    QAction *action(const QString &objectName) { return main->findChild<QAction *>(objectName); }
    FakeScreen *opened(const QString &name) const
    {
        // The base must be named here: this member hides the base's template of the same name.
        return ProgramDriver::opened<FakeScreen>(name);
    }
    // Hidden frames are left out, and so are screens placed as windows of their own, since those
    // are not in the workspace's list.
    int subWindows() const
    {
        int visible = 0;
        for (QMdiSubWindow *sub : main->workspace()->subWindowList())
            visible += sub->isHidden() ? 0 : 1;
        return visible;
    }
    // Deletions asked for with deleteLater are not carried out by processEvents here, so they are
    // sent explicitly afterwards. Without the second step a closed screen could still be found.
    // The order matters, as handling the first events may queue new deletions.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// Every test function builds its own Program, so rights, open screens and recorded messages do not
// carry over from one row or test to the next.
class tst_frmmdi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shortcuts_data();
    void shortcuts();
    void menusAndToolbar();
    void navigationOnAndOff();
    void rights_data();
    void rights();
    void oneInstance();
    void dashboardStartOfDay();
    void dashboardFillsAgain();
    void ending_data();
    void ending();
    void calculatorAndWebPages();
    void administratorMode();
};

void tst_frmmdi::shortcuts_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("tab");
    // A tab of -1 means that the screen must open without any tab being chosen.
    auto row = [](const char *menu, const char *item, const char *keys, const char *screen,
                  int tab = -1) {
        QTest::newRow(item) << menu << item << QKeySequence(keys) << screen << tab;
    };
    row("Main", "Basic Info", "Ctrl+J", "frmInfo");
    row("Main", "Printer Settings", "Ctrl+P", "frmPrinter");
    row("Add", "Company", "Ctrl+U", "frmAdd", 0);
    row("Stock", "Purchase", "Ctrl+F1", "frmStockIn");
    row("Stock", "Purchase Return", "Ctrl+F2", "frmStockRet");
    row("Stock", "Sale Invoice", "Ctrl+F3", "frmInvoice");
    row("Stock", "Sale Return", "Ctrl+F4", "frmSaleRet");
    row("Stock", "Purchase View", "Ctrl+F5", "frmStockInVw");
    row("Stock", "Purch Return View", "Ctrl+F6", "frmPRView");
    row("Stock", "Invoice View", "Ctrl+F7", "frmInvVw");
    row("Stock", "Sale Return View", "Ctrl+F8", "frmSaleRetVw");
    row("Accounts", "Customer Accounts", "F11", "frmCustAcc");
    row("Accounts", "Supplier Accounts", "F12", "frmSuppAcc");
    row("Accounts", "Bank Accounts", "F8", "frmBank");
    row("Accounts", "Expenses", "F9", "frmExpenses");
    row("Reports", "Sale Report", "Ctrl+K", "frmSaleRep");
    row("Reports", "Search Device", "Ctrl+I", "frmSearch");
}

// Checks a menu entry first with the program's own screens and then with a fake in place, which is
// needed to read back the tabs that were asked for.
void tst_frmmdi::shortcuts()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, screen);
    QFETCH(int, tab);
    Program p;
    // All rights are granted in all sections, so a refusal cannot be the reason why a shortcut
    // opens nothing.
    for (Rights &r : p.state.SectionRights)
        r = {true, true, true, true};
    QAction *action = p.menuItem(menu, item);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), keys);
    QCOMPARE(action->isEnabled(), p.main->isAvailable(screen)); // enabled once its screen exists

    p.fake(screen);
    QVERIFY(action->isEnabled());
    // Another screen has the focus, as at the counter; its own window keys must not
    // take the shortcut.
    p.fake("frmOther");
    p.main->openScreen("frmOther");
    p.opened("frmOther")->findChild<QLineEdit *>("box")->setFocus();
    // The keys go to the line edit that has the focus, not to the main window, so the shortcut has
    // to work from inside another screen.
    QTest::keySequence(QApplication::focusWidget(), keys);
    p.settle();
    QVERIFY2(p.opened(screen), "the shortcut did not open its screen");
    QVERIFY(p.opened("frmOther"));
    // The whole list is compared: Company must give exactly {0}, while Purchase, with tab -1, must
    // give an empty list.
    QCOMPARE(p.opened(screen)->tabs, tab < 0 ? QList<int>{} : QList<int>{tab});
    QCOMPARE(p.boxes.count(), 0);
}

void tst_frmmdi::menusAndToolbar()
{
    Program p;
    QStringList menus;
    for (QAction *top : p.main->menuBar()->actions())
        menus << top->text();
    QCOMPARE(menus,
             (QStringList{"Main", "Add", "Stock", "Accounts", "Reports", "Data Base", "Quillon"}));

    auto *toolbar = p.main->findChild<QToolBar *>("TB1");
    QVERIFY(toolbar);
    QStringList captions;
    // Each key becomes one string such as "B1=Main" and a separator becomes "|", so a single
    // comparison covers order, object names, captions and grouping.
    for (QAction *a : toolbar->actions())
        captions << (a->isSeparator() ? QStringLiteral("|") : a->objectName() + "=" + a->text());
    QCOMPARE(captions, (QStringList{"B1=Main", "B2=Add", "B4=Purchase", "B5=Purch Vw", "B6=Sale",
                                    "B7=Sale Vw", "|", "B9=Supplier", "B10=Cust", "B11=Bank",
                                    "B12=Exp", "|", "B14=Report", "S12=Search", "B15=Close"}));

    // Every screen is built now: its entries work, as do the built-in ones.
    QVERIFY(p.menuItem("Reports", "Search Device")->isEnabled());
    QVERIFY(p.action("S12")->isEnabled());
    QVERIFY(p.menuItem("Reports", "Purchase Report")->isEnabled());
    QVERIFY(p.menuItem("Data Base", "Data Update")->isEnabled());
    QVERIFY(p.menuItem("Main", "Calculator")->isEnabled());
    QVERIFY(p.menuItem("Quillon", "About Us")->isEnabled());
    QVERIFY(p.action("B1")->isEnabled());
    // The entry exists but must stay out of sight; menuItem still finds it.
    QVERIFY(!p.menuItem("Data Base", "Closing")->isVisible());
    QCOMPARE(p.menuItem("Main", "Exit")->shortcut(), QKeySequence("F4"));
    QCOMPARE(p.menuItem("Main", "Calculator")->shortcut(), QKeySequence("Ctrl+T"));
    QCOMPARE(p.menuItem("Main", "Administrartor")->shortcut(), QKeySequence("Ctrl+M"));
    QCOMPARE(p.menuItem("Main", "Change Default Printer")->shortcut(), QKeySequence("F6"));
    // Registering a screen under a name already in use must leave its menu entry and toolbar key
    // enabled.
    p.fake("frmSearch");
    QVERIFY(p.menuItem("Reports", "Search Device")->isEnabled());
    QVERIFY(p.action("S12")->isEnabled());

    // The present stock reports sit in a submenu.
    QMenu *reports = p.main->menuBar()->actions().at(4)->menu();
    // Stays null if no entry has the caption or if that entry has no submenu; the check after the
    // loop then stops the test before the pointer is used.
    QMenu *presentStock = nullptr;
    for (QAction *a : reports->actions())
        if (a->text() == QLatin1String("Present Stock"))
            presentStock = a->menu();
    QVERIFY(presentStock);
    QCOMPARE(presentStock->actions().size(), 2);
    QCOMPARE(presentStock->actions().at(0)->text(), QStringLiteral("Plain Report"));
    QCOMPARE(presentStock->actions().at(1)->text(), QStringLiteral("Category Wise"));
}

// Switches the navigation off and on again, trying the same shortcut in both states.
void tst_frmmdi::navigationOnAndOff()
{
    Program p;
    p.fake("frmStockIn");
    p.main->DisableMenu();
    // The comparison works both ways: Quillon must stay enabled and the other menus must not.
    for (QAction *top : p.main->menuBar()->actions())
        QCOMPARE(top->isEnabled(), top->text() == QLatin1String("Quillon"));
    for (QAction *a : p.main->findChild<QToolBar *>("TB1")->actions())
        if (!a->isSeparator())
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(p.menuItem("Quillon", "About Us")->isEnabled());
    // The shortcuts of a disabled menu do nothing either.
    QTest::keyClick(p.main.get(), Qt::Key_F1, Qt::ControlModifier);
    // F4 is the shortcut of Exit, so ended staying at 0 shows that even leaving the program is
    // blocked this way.
    QTest::keyClick(p.main.get(), Qt::Key_F4);
    QVERIFY(!p.opened("frmStockIn"));
    QCOMPARE(p.ended, 0);

    p.main->EnableMenu();
    for (QAction *top : p.main->menuBar()->actions())
        QVERIFY(top->isEnabled());
    QVERIFY(p.action("B1")->isEnabled());
    QVERIFY(p.action("B15")->isEnabled());
    // The same key press that did nothing before now opens the screen, which shows that the
    // earlier silence came from the disabled menu and not from a key that never arrived.
    QTest::keyClick(p.main.get(), Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(p.opened("frmStockIn"));
}

// The numbers in save and reports are indexes into SectionRights. The form of "how" selects the
// route: text with a slash is menu and item, "dashboard" is the cash book button, and the rest is
// the object name of a toolbar action.
void tst_frmmdi::rights_data()
{
    QTest::addColumn<QString>("how"); // a menu item, a toolbar key, or a dashboard button
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QList<int>>("save");    // sections with the Save right
    QTest::addColumn<QList<int>>("reports"); // sections with the Reports right
    QTest::addColumn<bool>("opens");
    // Save is granted in the other listed sections and Reports in section 6, so the refusal can
    // only come from the missing Save right in section 6.
    QTest::newRow("bank menu without save 6")
        << "Accounts/Bank Accounts"
        << "frmBank" << QList<int>{1, 2, 3, 4, 5, 7} << QList<int>{6} << false;
    QTest::newRow("bank menu with save 6") << "Accounts/Bank Accounts"
                                           << "frmBank" << QList<int>{6} << QList<int>{} << true;
    // The toolbar key opens the screen with no rights at all, although the menu entry for the same
    // screen is checked.
    QTest::newRow("bank toolbar without rights")
        << "B11"
        << "frmBank" << QList<int>{} << QList<int>{} << true;
    QTest::newRow("customer menu needs save 5")
        << "Accounts/Customer Accounts"
        << "frmCustAcc" << QList<int>{4} << QList<int>{} << false;
    QTest::newRow("customer toolbar") << "B10"
                                      << "frmCustAcc" << QList<int>{} << QList<int>{} << true;
    QTest::newRow("supplier menu with save 4")
        << "Accounts/Supplier Accounts"
        << "frmSuppAcc" << QList<int>{4} << QList<int>{} << true;
    // Save in the neighbouring section and Reports in section 7 are both given, to show that
    // neither replaces Save in section 7.
    QTest::newRow("expenses menu needs save 7")
        << "Accounts/Expenses"
        << "frmExpenses" << QList<int>{6} << QList<int>{7} << false;
    QTest::newRow("cash book with reports 4 5 7")
        << "Accounts/Cash Book"
        << "frmCBook" << QList<int>{} << QList<int>{4, 5, 7} << true;
    // Save in section 7 does not make up for the missing Reports right there; the cash book wants
    // Reports in 4, 5 and 7 together.
    QTest::newRow("cash book lacking 7")
        << "Accounts/Cash Book"
        << "frmCBook" << QList<int>{7} << QList<int>{4, 5} << false;
    // Unlike the toolbar keys tried above, the dashboard's button is held to the same rights as
    // the menu entry.
    QTest::newRow("dashboard cash book lacking 4")
        << "dashboard"
        << "frmCBook" << QList<int>{} << QList<int>{5, 7} << false;
    QTest::newRow("dashboard cash book")
        << "dashboard"
        << "frmCBook" << QList<int>{} << QList<int>{4, 5, 7} << true;
    QTest::newRow("purchase needs no menu check")
        << "Stock/Purchase"
        << "frmStockIn" << QList<int>{} << QList<int>{} << true;
}

void tst_frmmdi::rights()
{
    QFETCH(QString, how);
    QFETCH(QString, screen);
    QFETCH(QList<int>, save);
    QFETCH(QList<int>, reports);
    QFETCH(bool, opens);
    Program p;
    // The rights are set after the program has started, so the check has to read them from the
    // state when the entry is used.
    for (int s : save)
        p.state.SectionRights[s].save = true;
    for (int s : reports)
        p.state.SectionRights[s].reports = true;
    p.fake(screen);

    if (how == QLatin1String("dashboard")) {
        p.main->openScreen("frmMain");
        auto *button = p.main->openedScreen("frmMain")->findChild<QToolButton *>("cmdCashBook");
        QVERIFY(button && button->isEnabled());
        QTest::keyClick(button, Qt::Key_Return); // buttons click on Enter too
    } else if (how.contains('/')) {
        // Splits at the first slash: "Accounts/Bank Accounts" gives the menu "Accounts" and the
        // item "Bank Accounts".
        p.menuItem(how.section('/', 0, 0), how.section('/', 1))->trigger();
    } else {
        p.action(how)->trigger();
    }
    p.settle();
    QCOMPARE(bool(p.opened(screen)), opens);
    // A refused screen must not even be built: the count stays 0, so making it and closing it at
    // once would fail here.
    QCOMPARE(p.made[screen], opens ? 1 : 0);
    if (opens) {
        QCOMPARE(p.boxes.count(), 0);
    } else {
        QCOMPARE(p.boxes.count(), 1);
        QCOMPARE(p.boxes.last().text, QStringLiteral("User rights restrictions."));
        QCOMPARE(p.boxes.last().title, QStringLiteral("Rights?"));
        QCOMPARE(p.boxes.last().icon, MessageIcon::Error);
    }
}

// Follows how often each screen is made and which one is in front, for the three placements:
// filling the workspace, at its designed size, and as a window of its own.
void tst_frmmdi::oneInstance()
{
    Program p;
    p.fake("frmStockIn");
    p.fake("frmInvoice", Placement::DesignedSize);
    p.fake("frmAdd", Placement::OwnWindow);

    p.action("B4")->trigger();
    FakeScreen *purchase = p.opened("frmStockIn");
    QVERIFY(purchase);
    p.action("B6")->trigger();
    QCOMPARE(p.main->workspace()->activeSubWindow()->widget(), p.opened("frmInvoice"));
    // Opening again brings the same screen to the front.
    p.menuItem("Stock", "Purchase")->trigger();
    QCOMPARE(p.opened("frmStockIn"), purchase);
    QCOMPARE(p.made["frmStockIn"], 1);
    QCOMPARE(p.main->workspace()->activeSubWindow()->widget(), purchase);
    // Still two frames, purchase and invoice, although purchase was asked for twice.
    QCOMPARE(p.subWindows(), 2);

    // The master data screen is a window of its own; the menu picks its tab, the
    // toolbar leaves the tab it last showed.
    p.menuItem("Add", "Device Model")->trigger();
    FakeScreen *add = p.opened("frmAdd");
    QVERIFY(add && add->isWindow());
    p.menuItem("Add", "Category")->trigger();
    p.menuItem("Add", "Customer")->trigger();
    p.menuItem("Add", "Supplier")->trigger();
    p.action("B2")->trigger();
    QCOMPARE(p.opened("frmAdd"), add);
    // Device Model, Category, Customer and Supplier ask for tabs 1, 4, 3 and 2 in that order. The
    // toolbar key pressed last adds nothing to the list.
    QCOMPARE(add->tabs, (QList<int>{1, 4, 3, 2}));
    QCOMPARE(p.subWindows(), 2);

    // A screen that closes itself is made anew next time.
    purchase->close();
    // The closed screen is deleted only while events are handled, so the purchase pointer must not
    // be used after this point.
    p.settle();
    QVERIFY(!p.opened("frmStockIn"));
    QCOMPARE(p.subWindows(), 1);
    p.action("B4")->trigger();
    QVERIFY(p.opened("frmStockIn"));
    QCOMPARE(p.made["frmStockIn"], 2);
    // And so is one whose frame was closed.
    p.main->workspace()->activeSubWindow()->close();
    p.settle();
    QVERIFY(!p.opened("frmStockIn"));
    p.action("B4")->trigger();
    QCOMPARE(p.made["frmStockIn"], 3);
}

// Prepares data that the opening dashboard must read or correct, then shows that raising it leaves
// later changes alone while closing and reopening it picks them up.
void tst_frmmdi::dashboardStartOfDay()
{
    Program p;
    Database &db = p.t.db();
    db.run("update Info set Vallu = ? where Nbr = 1", {"Star Mobiles"});
    // The missing value must come back as "0" once the dashboard has opened.
    db.run("update Info set Vallu2 = null where Nbr = 12");
    // The quantity is wrong on purpose: 3 here against 10 in the purchase below. Opening the
    // dashboard has to work it out again as 10.
    db.run("insert into Devices (RNDT, PName, ITM, Qty) values ('ACC', 'Charger', 1, 3)");
    db.run("insert into Purchase (CRD, SNO, RNDT, Qty) values (1, 1, 'ACC', 10)");
    // Printers of this computer and of another one.
    db.run("insert into DefaultPrinter (SNO, PrinterName, Def, CompN) values (1, 'Laser', ?, '[ "
           "POS1 ]')",
           {db.dialect().yesNo(false)});
    // This is the default printer of this counter, so its number 2 and its name must become the
    // current printer. The other counter's default must not be taken, though it is flagged too.
    db.run("insert into DefaultPrinter (SNO, PrinterName, Def, CompN) values (2, 'Thermal-80', ?, "
           "'[ POS1 ]')",
           {db.dialect().yesNo(true)});
    db.run("insert into DefaultPrinter (SNO, PrinterName, Def, CompN) values (1, 'Elsewhere', ?, "
           "'[ POS2 ]')",
           {db.dialect().yesNo(true)});
    // The menus are switched off first; otherwise finding them enabled later would not show that
    // the dashboard did it.
    p.main->DisableMenu();

    p.main->openScreen("frmMain");
    QWidget *dashboard = p.main->openedScreen("frmMain");
    QVERIFY(dashboard);
    QCOMPARE(dashboard->windowTitle(), QStringLiteral("Main"));
    // Looks the dashboard up afresh at every call, because closing and reopening it replaces the
    // widget and a kept label pointer would dangle.
    auto title = [&] {
        return p.main->openedScreen("frmMain")->findChild<QLabel *>("lblBusinessName")->text();
    };
    QCOMPARE(title(), QStringLiteral("Star Mobiles"));
    QCOMPARE(p.state.BusinessName, QStringLiteral("Star Mobiles"));
    QVERIFY(p.main->menusEnabled());
    QCOMPARE(toNumber(db.scalar("select Qty from Devices where RNDT = 'ACC'")), 10.0);
    QCOMPARE(p.state.CurrentPrinterNo, 2);
    QCOMPARE(p.state.CurrentPrinterName, QStringLiteral("Thermal-80"));
    QCOMPARE(p.main->windowTitle(), QStringLiteral("Celvano System    (Printer : Thermal-80 )"));
    QCOMPARE(toText(db.scalar("select Vallu2 from Info where Nbr = 12")), QStringLiteral("0"));
    QCOMPARE(p.state.MaxImei, 1);
    QVERIFY(p.boxes.messages().isEmpty());

    // Brought to the front again: nothing is re-read.
    db.run("update Info set Vallu = ? where Nbr = 1", {"Star Mobiles & Repairs"});
    // A quantity of 4 matches neither the purchase nor the first value, so it shows whether the
    // stock was worked out again: 4 after raising the screen, 10 after reopening it.
    db.run("update Devices set Qty = 4");
    db.run("update DefaultPrinter set Def = ?", {db.dialect().yesNo(false)});
    p.action("B1")->trigger();
    QCOMPARE(p.main->openedScreen("frmMain"), dashboard);
    QCOMPARE(title(), QStringLiteral("Star Mobiles"));
    QCOMPARE(toNumber(db.scalar("select Qty from Devices where RNDT = 'ACC'")), 4.0);
    QCOMPARE(p.main->windowTitle(), QStringLiteral("Celvano System    (Printer : Thermal-80 )"));

    // Closed and opened again: the whole start-of-day work runs again.
    p.main->workspace()->activeSubWindow()->close();
    p.settle();
    QVERIFY(!p.main->openedScreen("frmMain"));
    p.action("B1")->trigger();
    QVERIFY(p.main->openedScreen("frmMain"));
    QCOMPARE(title(), QStringLiteral("Star Mobiles & Repairs"));
    QCOMPARE(toNumber(db.scalar("select Qty from Devices where RNDT = 'ACC'")), 10.0);
    // With no printer flagged as default any more, the number falls back to 0 and the title shows
    // 0 instead of a name.
    QCOMPARE(p.main->windowTitle(), QStringLiteral("Celvano System    (Printer : 0 )"));
    QCOMPARE(p.state.CurrentPrinterNo, 0);
}

// The workspace shows the screen behind a closed maximised one restored; the dashboard
// fills the workspace again rather than sitting half off the screen.
void tst_frmmdi::dashboardFillsAgain()
{
    Program p;
    p.fake("frmStockIn");
    // One covering screen is maximised and the other is not, so the dashboard is uncovered from
    // both kinds.
    p.fake("frmInvoice", Placement::DesignedSize);
    p.main->openScreen("frmMain");
    QMdiSubWindow *dashboard = p.main->workspace()->activeSubWindow();
    QVERIFY(dashboard && dashboard->isMaximized());
    for (const char *name : {"frmStockIn", "frmInvoice"}) {
        p.main->openScreen(name);
        // Makes sure that the dashboard really went behind; otherwise finding it active after the
        // close would prove nothing.
        QVERIFY(p.main->workspace()->activeSubWindow() != dashboard);
        p.opened(name)->close();
        p.settle();
        QCoreApplication::processEvents(); // the focus goes back to the screen in front
        QCOMPARE(p.main->workspace()->activeSubWindow(), dashboard);
        QVERIFY2(dashboard->isMaximized(), name);
    }
}

void tst_frmmdi::ending_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("menu Exit") << "menu";
    QTest::newRow("F4") << "F4";
    QTest::newRow("toolbar Close") << "B15";
    QTest::newRow("dashboard Exit") << "dashboard";
}

void tst_frmmdi::ending()
{
    QFETCH(QString, how);
    Program p;
    p.fake("frmStockIn");
    p.main->openScreen("frmStockIn"); // an entry half done is not asked about
    // F4 is pressed inside a line edit, so it must also work while someone is typing. For B15 and
    // cmdExit the button itself is clicked; asking for a QToolButton keeps the lookup from
    // returning the action that is also named B15.
    if (how == QLatin1String("menu"))
        p.menuItem("Main", "Exit")->trigger();
    else if (how == QLatin1String("F4"))
        QTest::keyClick(p.opened("frmStockIn")->findChild<QLineEdit *>("box"), Qt::Key_F4);
    else if (how == QLatin1String("B15"))
        QTest::mouseClick(p.main->findChild<QToolButton *>("B15"), Qt::LeftButton);
    else
        QTest::mouseClick(p.main->openScreen("frmMain")->findChild<QToolButton *>("cmdExit"),
                          Qt::LeftButton);
    // Exactly one end is expected, so a route that ended the program twice would fail as well.
    QCOMPARE(p.ended, 1);
    QCOMPARE(p.boxes.count(), 0);
}

void tst_frmmdi::calculatorAndWebPages()
{
    Program p;
    p.menuItem("Main", "Calculator")->trigger();
    QCOMPARE(p.desktop.calculatorStarts, 1);
    QCOMPARE(p.boxes.count(), 0);

    // The recording still counts the attempt when there is no calculator, which is why the count
    // below reaches 2 together with the warning.
    p.desktop.hasCalculator = false;
    QTest::keyClick(p.main.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(p.desktop.calculatorStarts, 2);
    QCOMPARE(p.boxes.count(), 1);
    QCOMPARE(p.boxes.last().text, QStringLiteral("Calculater missing"));
    QCOMPARE(p.boxes.last().title, QStringLiteral("Calculater Missing"));
    QCOMPARE(p.boxes.last().icon, MessageIcon::Warning);

    // The maker's menu works before anyone signs in.
    p.main->DisableMenu();
    // Relies on this menu being the last one in the bar.
    QMenu *maker = p.main->menuBar()->actions().last()->menu();
    QCOMPARE(maker->actions().at(0)->text(), QStringLiteral("Web Site www.celvano.example"));
    maker->actions().at(0)->trigger();
    p.menuItem("Quillon", "Learning Tutorial")->trigger();
    // The list holds both addresses in the order opened, so an extra or a swapped page would fail.
    QCOMPARE(p.desktop.urls,
             (QStringList{"https://celvano.example/", "https://celvano.example/tutorial"}));
    p.menuItem("Quillon", "About Us")->trigger();
    auto *about = p.main->findChild<QWidget *>("frmAbout");
    QVERIFY(about && about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("About"));
    // It tells which key this counter's documents under entry are kept under.
    QVERIFY(about->findChild<QLabel *>("lblDetails")->text().contains("[ POS1 ]"));
}

void tst_frmmdi::administratorMode()
{
    Program p;
    p.fake("frmStockIn");
    p.fake("frmAdd", Placement::OwnWindow);
    p.fake("frmAdmin");
    // With a fake sign-in screen in place, its maker count shows when the program brings it up.
    p.fake("frmLogin", Placement::Fill);
    QAction *item = p.menuItem("Main", "Administrartor");
    QVERIFY(item->isEnabled());
    p.main->openScreen("frmMain");
    p.main->openScreen("frmStockIn");
    p.main->openScreen("frmAdd");
    // Leaves an unfinished entry behind; the later check for zero message boxes shows that the
    // screen is closed without a question.
    p.opened("frmStockIn")->findChild<QLineEdit *>("box")->setText("half entered");

    item->trigger();
    p.settle();
    QVERIFY(!p.main->openedScreen("frmMain"));
    QVERIFY(!p.opened("frmStockIn"));
    QVERIFY(!p.opened("frmAdd"));
    QVERIFY(p.opened("frmAdmin"));
    // The administrator screen must be the only frame left. frmAdd has its own window and would
    // not be counted here, so it is checked separately above.
    QCOMPARE(p.subWindows(), 1);
    QVERIFY(!p.main->menusEnabled());
    QVERIFY(!p.action("B1")->isEnabled());
    QCOMPARE(p.boxes.count(), 0);

    // Nobody is signed in: closing the administrator screen brings the sign-in screen
    // back, the navigation still off, rather than a window where nothing can be done.
    QCOMPARE(p.made["frmLogin"], 0);
    p.opened("frmAdmin")->close();
    p.settle();
    QVERIFY(!p.main->menusEnabled());
    QVERIFY(!p.opened("frmAdmin"));
    QVERIFY(p.opened("frmLogin"));
    QCOMPARE(p.made["frmLogin"], 1);

    // Child windows carry the program's icon, not the toolkit's.
    const auto image = [](const QIcon &icon) { return icon.pixmap(32).toImage(); };
    // Two missing icons would give equal empty images, so the comparison below means something
    // only after this check.
    QVERIFY(!QApplication::windowIcon().isNull());
    QCOMPARE(image(QApplication::windowIcon()), image(p.main->windowIcon()));
    // Declared after p, so it is destroyed first. In the other order its parent, the main window,
    // would try to delete an object that lives on the stack.
    QWidget child(p.main.get(), Qt::Window);
    QCOMPARE(image(child.windowIcon()), image(p.main->windowIcon()));
}

QTEST_MAIN(tst_frmmdi)
#include "tst_frmmdi.moc"
