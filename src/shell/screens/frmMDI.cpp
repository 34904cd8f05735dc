/*
 * Runs the main window around a registry of screens and commands keyed by name. Two tables become
 * menu and toolbar actions, each with an Item behind it; a click passes through trigger, which
 * checks rights, and run, which calls a command or opens a screen. m_open remembers screens by
 * name, so a second request brings the open one forward. Registering a name and switching the
 * menus both end in updateNavigation, which alone decides what is enabled. Closing a screen
 * deletes it, and its destroyed signal drives what follows, such as moving the focus.
 */
#include "shell/screens/frmMDI.h"

#include "accounts/screens/PartyAccounts.h"
#include "auth/Rights.h"
#include "foundation/AppState.h"
#include "foundation/report/ReportHeading.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenKeys.h"
#include "maintenance/DataUpdate.h"
#include "shell/DesktopPrograms.h"
#include "shell/StartOfDay.h"
#include "shell/report/ReceiptPrinter.h"
#include "shell/screens/AboutBox.h"
#include "shell/screens/Desktop.h"
#include "shell/screens/ScreenIcons.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace celvano {

namespace {

const QString AdminScreen = QStringLiteral("frmAdmin");

// A menu item: "Menu/Item" or "Menu/Submenu/Item"; the item "-" is a separator line.
struct MenuEntry
{
    QString path;
    QString shortcut;
    // The registered name this item runs, which also picks its icon. A name that is never
    // registered leaves the item disabled.
    QString target;
    // Handed to the screen's selectTab; -1 leaves the tab alone.
    int tab = -1;
    // An empty rule means that nothing is checked before the target opens.
    RightsRule rights;
    bool hidden = false;
};

const std::vector<MenuEntry> &menuTable()
{
    // The order here is the order on screen, and entries with the same leading parts share a menu.
    // The tab numbers follow frmAdd, not the menu: "Add/Category" stands third but opens tab 4.
    static const std::vector<MenuEntry> entries{
        {"Main/Basic Info", "Ctrl+J", "frmInfo"},
        {"Main/Administrartor", "Ctrl+M", AdminScreen},
        {"Main/Change User Password", "", "frmChangePW"},
        {"Main/-"},
        {"Main/Printer Settings", "Ctrl+P", "frmPrinter"},
        {"Main/Change Default Printer", "F6", "NextPrinter"},
        {"Main/-"},
        {"Main/Options", "", "frmOptions"},
        {"Main/Calculator", "Ctrl+T", "Calculator"},
        {"Main/-"},
        {"Main/Exit", "F4", "Exit"},
        // frmAdd's tabs: 0 Company, 1 Model, 2 Suppliers, 3 Customers, 4 Category.
        {"Add/Company", "Ctrl+U", "frmAdd", 0},
        {"Add/Device Model", "", "frmAdd", 1},
        {"Add/Category", "", "frmAdd", 4},
        {"Add/-"},
        {"Add/Customer", "", "frmAdd", 3},
        {"Add/Supplier", "", "frmAdd", 2},
        {"Stock/Stock Card", "", "frmStockCard"},
        {"Stock/-"},
        {"Stock/Purchase", "Ctrl+F1", "frmStockIn"},
        {"Stock/Purchase Return", "Ctrl+F2", "frmStockRet"},
        {"Stock/-"},
        {"Stock/Sale Invoice", "Ctrl+F3", "frmInvoice"},
        {"Stock/Sale Return", "Ctrl+F4", "frmSaleRet"},
        {"Stock/-"},
        {"Stock/Purchase View", "Ctrl+F5", "frmStockInVw"},
        {"Stock/Purch Return View", "Ctrl+F6", "frmPRView"},
        {"Stock/-"},
        {"Stock/Invoice View", "Ctrl+F7", "frmInvVw"},
        {"Stock/Sale Return View", "Ctrl+F8", "frmSaleRetVw"},
        {"Accounts/Customer Accounts", "F11", "frmCustAcc", -1, saveRightOf(CustomerAccounts)},
        {"Accounts/Supplier Accounts", "F12", "frmSuppAcc", -1, saveRightOf(SupplierAccounts)},
        {"Accounts/-"},
        {"Accounts/Bank Accounts", "F8", "frmBank", -1, saveRightOf(BankSection)},
        {"Accounts/Expenses", "F9", "frmExpenses", -1, saveRightOf(ExpensesSection)},
        {"Accounts/-"},
        {"Accounts/Cash Book", "", "frmCBook", -1, cashBookAllowed},
        {"Reports/Purchase Report", "", "frmPurchRep"},
        {"Reports/Sale Report", "Ctrl+K", "frmSaleRep"},
        {"Reports/Search Device", "Ctrl+I", "frmSearch"},
        {"Reports/-"},
        {"Reports/Present Stock/Plain Report", "", "rptPresentStock"},
        {"Reports/Present Stock/Category Wise", "", "rptPStockCatComp"},
        {"Data Base/Copy Data base", "", "frmDataSetting"},
        {"Data Base/Emptyfiy Data Base", "", "frmDataClear"},
        {"Data Base/Data Update", "", "DataUpdate"},
        {"Data Base/Closing", "", "", -1, {}, true},
        {"Quillon/Web Site " + links::WebSiteLabel, "", "WebSite"},
        {"Quillon/Learning Tutorial", "", "Tutorial"},
        {"Quillon/About Us", "", "About"},
    };
    return entries;
}

// The maker's menu stays usable while the navigation is off.
const QString MakerMenu = QStringLiteral("Quillon");

struct ToolbarEntry
{
    QString caption; // empty: a separator
    // Becomes the object name of both the action and its button.
    QString key;
    QString target;
};

const std::vector<ToolbarEntry> &toolbarTable()
{
    // The toolbar opens its screens without the menus' rights checks; the screens
    // still enable their own buttons from the user's rights.
    static const std::vector<ToolbarEntry> entries{
        {"Main", "B1", "frmMain"},
        {"Add", "B2", "frmAdd"},
        {"Purchase", "B4", "frmStockIn"},
        {"Purch Vw", "B5", "frmStockInVw"},
        {"Sale", "B6", "frmInvoice"},
        {"Sale Vw", "B7", "frmInvVw"},
        {},
        {"Supplier", "B9", "frmSuppAcc"},
        {"Cust", "B10", "frmCustAcc"},
        {"Bank", "B11", "frmBank"},
        {"Exp", "B12", "frmExpenses"},
        {},
        {"Report", "B14", "frmSaleRep"},
        {"Search", "S12", "frmSearch"},
        {"Close", "B15", "Exit"},
    };
    return entries;
}

// Keeps letters and digits only: "Basic Info" becomes "mnuBasicInfo". Equal texts give equal
// names, whichever menu they are in.
QString actionName(const QString &text)
{
    QString name = QStringLiteral("mnu");
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            name += c;
    return name;
}

// Maximised screens keep their own title bar inside the workspace, so that the main
// window's caption stays exactly as set.
class ScreenWindowStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Workspace_FillSpaceOnMaximize)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A menu's key reaches its menu even from a text box of the main window that binds the
// same key to an edit of its own (Ctrl+U and Ctrl+K delete text on some desktops).
class MenuKeysFirst : public QObject
{
public:
    MenuKeysFirst(QWidget *main, QList<QKeySequence> keys)
        : QObject(main), m_main(main), m_keys(std::move(keys))
    {
        // Installed on the application because the event goes to whichever widget has the focus.
        // As a child of the main window the filter is deleted with it.
        qApp->installEventFilter(this);
    }

protected:
    // Qt sends ShortcutOverride to the focused widget before it tries shortcuts, and a text box
    // that accepts it keeps the key for editing. Returning true hides the event from the box.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Screens in windows of their own have a different window(), so their text boxes keep
        // their editing keys.
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType() ||
            static_cast<QWidget *>(watched)->window() != m_main)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+U is caught because Add/Company uses it; Ctrl+C is in no menu entry and passes
        // through to the box.
        if (!m_keys.contains(QKeySequence(key->keyCombination())))
            return false;
        event->ignore(); // not overridden: the shortcut runs
        return true;
    }

private:
    QWidget *m_main;
    QList<QKeySequence> m_keys;
};

// The frame of a screen in the workspace. When the screen closes itself, the frame
// goes with it; its own Close shortcuts are dropped, since Ctrl+F4 belongs to a menu.
class ScreenWindow : public QMdiSubWindow
{
public:
    // Makes the screen a child of the frame, which from then on owns it. The style is only
    // borrowed, since setStyle does not take ownership.
    ScreenWindow(QWidget *screen, QStyle *style)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setStyle(style);
        setWidget(screen);
        setWindowIcon(screen->windowIcon());
        m_screen = screen;
        for (QAction *action : systemMenu()->actions())
            action->setShortcuts({});
    }

protected:
    void childEvent(QChildEvent *event) override
    {
        // A closed screen is deleted, and Qt then tells its parent that the child is gone. The
        // child is already being destroyed at this point, so it is compared by address and not
        // used.
        if (event->type() == QEvent::ChildRemoved && event->child() == m_screen) {
            m_screen = nullptr;
            hide();
            // Deferred because the frame is still handling its own event; hiding it first takes it
            // off the workspace at once.
            deleteLater();
            return;
        }
        QMdiSubWindow::childEvent(event);
    }

private:
    QObject *m_screen = nullptr;
};

// Marks the frames of screens that fill the workspace.
constexpr char FillsWorkspace[] = "celvanoFillsWorkspace";

// Null for a screen in a window of its own, whose parent is the main window and not a frame. The
// functions below use this to tell the two kinds apart.
QMdiSubWindow *frameOf(QWidget *screen)
{
    return qobject_cast<QMdiSubWindow *>(screen->parentWidget());
}

// The window a screen lives in: its frame in the workspace, or itself.
QWidget *windowOf(QWidget *screen)
{
    QMdiSubWindow *sub = frameOf(screen);
    return sub ? static_cast<QWidget *>(sub) : screen;
}

void bringToFront(QWidget *screen, QMdiArea *workspace)
{
    if (QMdiSubWindow *sub = frameOf(screen)) {
        // Restored first, because raising a minimised window would leave it minimised.
        if (sub->isMinimized())
            sub->showNormal();
        workspace->setActiveSubWindow(sub);
        sub->raise();
    } else {
        if (screen->isMinimized())
            screen->showNormal();
        screen->raise();
        screen->activateWindow();
    }
}

// Takes a window away at once, without asking it anything.
void dropWindow(QWidget *window)
{
    // No close event is sent, so the window cannot refuse or ask about unsaved lines. Deletion
    // waits for the event loop, and until then openedScreen takes the hidden screen as gone.
    window->hide();
    window->deleteLater();
}

} // namespace

// What one menu item or toolbar button does when clicked. The click handlers hold plain pointers
// to Items, so each lives in its own allocation, stays in place while m_items grows, and must last
// as long as its action can fire.
struct frmMDI::Item
{
    QString target;
    int tab = -1;
    RightsRule rights;
    bool navigation = true; // off with DisableMenu
    // Sends the click to administratorMode, which closes the other screens first, instead of
    // simply opening the target.
    bool administratorMode = false;
    QAction *action = nullptr;
};

frmMDI::frmMDI(AppState &state, QWidget *parent) : QMainWindow(parent), m_state(state)
{
    setObjectName("frmMDI");
    setWindowIcon(glyphIcon(Glyph::Home));
    // Every window without an icon of its own (previews, message boxes, the windows
    // beside the workspace) shows the program's rather than the toolkit's.
    QApplication::setWindowIcon(windowIcon());
    showSignedOutCaption();
    m_workspace = new QMdiArea(this);
    m_workspace->setObjectName("workspace");
    m_workspace->setBackground(QColor("#e9eef3"));
    setCentralWidget(m_workspace);
    // The workspace shows a screen restored when a maximised one in front of it closes;
    // a screen made to fill the workspace (the dashboard among them) fills it again.
    connect(m_workspace, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow *sub) {
        // The isMaximized test keeps a screen that already fills the workspace from being
        // maximised again at each activation.
        if (sub && sub->property(FillsWorkspace).toBool() && !sub->isMaximized())
            sub->showMaximized();
    });

    m_ownDesktop = std::make_unique<SystemDesktop>(state.config.calculator);
    m_desktop = m_ownDesktop.get();
    installDesktop(m_desktop); // the screens reach the desktop through it
    // Leaves the event loop with 0, which runApplication then returns after giving back the
    // counter's key.
    m_programEnd = [] { QCoreApplication::exit(0); };

    addBuiltInCommands();
    buildMenus();
    buildToolbar();
    // Only the built-in commands are registered by now, so items for screens stay disabled until
    // registerScreens adds them.
    updateNavigation();
}

frmMDI::~frmMDI()
{
    // Without this, deleting an open administrator screen here would run the handler that opens
    // the sign-in screen in a window being destroyed.
    disconnect(m_afterAdministrator); // the screens go with the window, nothing comes back
    // Clears the shared desktop only if it is still the one this window installed, so that no
    // pointer to a destroyed object stays behind.
    if (&desktop() == m_desktop)
        installDesktop(nullptr);
}

void frmMDI::addBuiltInCommands()
{
    addCommand("Exit", [this] { endProgram(); });
    addCommand("Calculator", [this] { startCalculator(); });
    // Reads m_desktop at the click, so a desktop given later through setDesktop is used without
    // registering the command again.
    addCommand("WebSite", [this] { m_desktop->openUrl(QUrl(links::WebSite)); });
    addCommand("Tutorial", [this] { m_desktop->openUrl(QUrl(links::Tutorial)); });
    addCommand("About", [this] { showAbout(); });
    // Open to every user and silent; errors of each step are skipped inside.
    addCommand("DataUpdate", [this] { DataUpdate(*m_state.db); });
}

void frmMDI::buildMenus()
{
    // Menus by their path so far, with a trailing slash. "Reports/Present Stock/Plain Report"
    // makes "Reports/" and "Reports/Present Stock/", and the "Category Wise" entry after it finds
    // both.
    std::map<QString, QMenu *> menus;
    auto menuFor = [&](const QStringList &parts) {
        QString path;
        QMenu *menu = nullptr;
        // Stops before the last part, which is the item's own text and not a menu.
        for (int i = 0; i + 1 < parts.size(); ++i) {
            path += parts[i] + '/';
            // A new path starts as a null pointer in the map, which is the sign to create the
            // menu. The reference stays valid while the map grows.
            QMenu *&slot = menus[path];
            if (!slot) {
                slot = menu ? menu->addMenu(parts[i]) : menuBar()->addMenu(parts[i]);
                slot->setObjectName(actionName(parts[i]));
                // Only top-level menus are collected for switching off, since a submenu cannot be
                // reached through a disabled parent. The maker's menu is left out.
                if (!menu && parts[i] != MakerMenu)
                    m_navigationMenus << slot->menuAction();
            }
            menu = slot;
        }
        return menu;
    };

    for (const MenuEntry &entry : menuTable()) {
        const QStringList parts = entry.path.split('/');
        QMenu *menu = menuFor(parts);
        if (parts.last() == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(screenIcon(entry.target), parts.last());
        action->setObjectName(actionName(parts.last()));
        action->setIconVisibleInMenu(true);
        if (!entry.shortcut.isEmpty())
            action->setShortcut(QKeySequence(entry.shortcut));
        action->setVisible(!entry.hidden);
        auto item = std::make_unique<Item>();
        item->target = entry.target;
        item->tab = entry.tab;
        item->rights = entry.rights;
        item->navigation = parts.first() != MakerMenu;
        item->administratorMode = entry.target == AdminScreen;
        item->action = action;
        // The raw pointer is taken before the Item is moved into m_items. Moving the unique_ptr
        // does not move the Item, so the pointer stays good.
        connect(action, &QAction::triggered, this, [this, raw = item.get()] { trigger(*raw); });
        m_items.push_back(std::move(item));
    }
    QList<QKeySequence> keys;
    for (const MenuEntry &entry : menuTable())
        if (!entry.shortcut.isEmpty())
            keys << QKeySequence(entry.shortcut);
    // Gets every shortcut in the table, so a key added there is also protected from the text
    // boxes.
    new MenuKeysFirst(this, keys);
}

void frmMDI::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("TB1"));
    m_toolbar->setObjectName("TB1");
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(30, 30));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolbarEntry &entry : toolbarTable()) {
        if (entry.caption.isEmpty()) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction *action = m_toolbar->addAction(screenIcon(entry.target), entry.caption);
        action->setObjectName(entry.key);
        if (QWidget *button = m_toolbar->widgetForAction(action)) {
            button->setObjectName(entry.key);
            button->setMinimumWidth(64);
        }
        // Rights, tab and navigation keep their defaults: no check, no tab, and off with
        // DisableMenu. That includes the Close button, although its target is a built-in command.
        auto item = std::make_unique<Item>();
        item->target = entry.target;
        item->action = action;
        connect(action, &QAction::triggered, this, [this, raw = item.get()] { trigger(*raw); });
        m_items.push_back(std::move(item));
    }
}

// A name registered again replaces its earlier entry; a screen already open under it stays. The
// refresh enables the items that waited for this name, so screens can be added after the menus are
// built.
void frmMDI::addScreen(const QString &name, Factory factory, Placement placement)
{
    m_registry[name] = Registration{std::move(factory), placement, {}};
    updateNavigation();
}

// The factory is left empty, which is how openScreen tells a command from a screen; the placement
// has no effect here.
void frmMDI::addCommand(const QString &name, std::function<void()> command)
{
    m_registry[name] = Registration{{}, Placement::Maximised, std::move(command)};
    updateNavigation();
}

bool frmMDI::isAvailable(const QString &name) const
{
    return m_registry.count(name) > 0;
}

// An item needs both a registered target and, if it belongs to the navigation, the menus switched
// on. With the menus off, "About" stays usable because it sits in the maker's menu, while "Exit"
// does not.
void frmMDI::updateNavigation()
{
    for (QAction *menu : std::as_const(m_navigationMenus))
        menu->setEnabled(m_menusEnabled);
    for (const auto &item : m_items)
        item->action->setEnabled(isAvailable(item->target) &&
                                 (m_menusEnabled || !item->navigation));
}

void frmMDI::EnableMenu()
{
    m_menusEnabled = true;
    updateNavigation();
}

void frmMDI::DisableMenu()
{
    m_menusEnabled = false;
    updateNavigation();
}

// The rule is tested at this point only, so code that calls run or openScreen directly skips the
// menu's rights check.
void frmMDI::trigger(const Item &item)
{
    if (item.rights && !checkRights(item.rights))
        return;
    if (item.administratorMode)
        administratorMode();
    else
        run(item.target, item.tab);
}

bool frmMDI::checkRights(const RightsCheck &rule, const QString &title)
{
    // Tests the rights held in the state at this moment, so a change of user needs no rebuilding
    // of the menus.
    if (rule(m_state.SectionRights))
        return true;
    showError(this, QStringLiteral("User rights restrictions."), title);
    return false;
}

// An unknown name is ignored. Commands run under runReportingErrors here, while for screens
// showScreen wraps the factory itself.
void frmMDI::run(const QString &name, int tab)
{
    const auto it = m_registry.find(name);
    if (it == m_registry.end())
        return;
    if (it->second.command) {
        const auto command = it->second.command; // the command may replace registrations
        runReportingErrors(this, command);
    } else {
        // Taken before openScreen, because afterwards a screen just made cannot be told from one
        // that was already there. Only the latter gets broughtToFront, and only if it declares
        // that method.
        QWidget *wasOpen = openedScreen(name);
        // Called again from the menus or the toolbar, a screen may start afresh (a saved
        // invoice makes way for the next customer's).
        if (openScreen(name, tab) == wasOpen && wasOpen &&
            wasOpen->metaObject()->indexOfMethod("broughtToFront()") >= 0)
            QMetaObject::invokeMethod(wasOpen, "broughtToFront");
    }
}

// Answers for screens the user still has, not for objects that still exist: an entry may be null,
// or hidden and waiting for deletion. Opening the name again then makes a new screen.
QWidget *frmMDI::openedScreen(const QString &name) const
{
    const auto it = m_open.find(name);
    if (it == m_open.end() || !it->second)
        return nullptr;
    QWidget *screen = it->second;
    // A screen that closed itself may wait a moment for its deletion: it is gone.
    if (const QMdiSubWindow *sub = frameOf(screen)) {
        // A minimised frame hides its screen too, so a hidden screen counts as gone only when the
        // frame is not minimised.
        if (sub->isHidden() || (screen->isHidden() && !sub->isMinimized()))
            return nullptr;
    } else if (screen->isHidden()) {
        return nullptr;
    }
    return screen;
}

// Returns null for an unknown name, for a command, and when the screen could not be made. Callers
// must test the result before using it.
QWidget *frmMDI::openScreen(const QString &name, int tab)
{
    const auto it = m_registry.find(name);
    if (it == m_registry.end() || !it->second.factory)
        return nullptr;
    QWidget *screen = openedScreen(name);
    if (screen)
        bringToFront(screen, m_workspace);
    else
        screen = showScreen(name, it->second);
    // Invoked by name, on a new screen and on one brought forward alike: "Add/Customer" passes 3
    // and switches frmAdd to Customers even when it was open on another tab.
    if (screen && tab >= 0)
        QMetaObject::invokeMethod(screen, "selectTab", Q_ARG(int, tab));
    return screen;
}

// An open screen is reused and moved to this party, so no second copy appears for another customer
// or supplier.
QWidget *frmMDI::openScreenOnParty(const QString &name, qint64 party)
{
    QWidget *screen = openScreen(name);
    if (screen)
        QMetaObject::invokeMethod(screen, "showParty", Q_ARG(qint64, party));
    return screen;
}

void frmMDI::showPartyStatement(QWidget *screen, PartySide side, qint64 party, bool withHeading)
{
    showStatement(screen, m_state, side, party, withHeading);
}

std::optional<ReceiptOutcome> frmMDI::printReceipt(const ReportRequest &request, int invoiceNo)
{
    // The printer settings and the heading are built from the state at each call, so changes made
    // to it count from the next receipt.
    return printOnReceiptPrinter(CounterPrinter::of(m_state), request, ReportHeading::of(m_state),
                                 invoiceNo);
}

std::optional<ReceiptOutcome> frmMDI::openCashDrawer(const QString &reason, int invoiceNo)
{
    // The namespace picks the free function; the plain name would find this member.
    return celvano::openCashDrawer(CounterPrinter::of(m_state), reason, invoiceNo);
}

std::optional<ReceiptOutcome> frmMDI::openCashDrawerForInvoice(int invoiceNo)
{
    return celvano::openCashDrawerForInvoice(CounterPrinter::of(m_state), invoiceNo);
}

// Makes a screen that is not open, records it in m_open, and places it by its registration. A
// factory that fails or returns null leaves nothing recorded, so the name can be tried again.
QWidget *frmMDI::showScreen(const QString &name, const Registration &registration)
{
    QWidget *screen = nullptr;
    // Loading a screen may do database work; when it fails the screen does not open.
    const Factory factory = registration.factory;
    if (!runReportingErrors(this, [&] { screen = factory(m_state, *this); }) || !screen)
        return nullptr;
    // The later steps rest on this: closing must destroy the screen for its frame to go, the focus
    // to move and the sign-in screen to come back.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    // Escape closes any screen but the dashboard and the sign-in, which the program
    // cannot be without.
    if (name != QLatin1String("frmMain") && name != QLatin1String("frmLogin"))
        screen::escapeCloses(screen);
    // A screen's window shows the icon its menu item and toolbar button show.
    if (const QIcon icon = screenIcon(name);
        !icon.isNull() && !screen->testAttribute(Qt::WA_SetWindowIcon))
        screen->setWindowIcon(icon);
    m_open[name] = screen;
    // Whatever closes, the keyboard goes back to the screen in front.
    connect(screen, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &frmMDI::focusScreenInFront); });

    if (registration.placement == Placement::OwnWindow) {
        // Setting a parent with window flags hides the widget, so it has to be shown afterwards.
        // With the main window as parent it is deleted along with it.
        screen->setParent(this, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                                    Qt::WindowMinimizeButtonHint);
        screen->show();
        bringToFront(screen, m_workspace);
        return screen;
    }

    // One style serves all frames. It belongs to the application because the frames do not own it
    // and it must outlast each of them.
    static QStyle *const windowStyle = [] {
        auto *style = new ScreenWindowStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        style->setParent(qApp);
        return style;
    }();
    auto *sub = new ScreenWindow(screen, windowStyle);
    if (registration.placement == Placement::Fill)
        sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    m_workspace->addSubWindow(sub);
    if (registration.placement == Placement::DesignedSize) {
        sub->adjustSize();
        // Centred across and placed at the top: a 1000 wide frame in a 1600 wide workspace goes to
        // x 300. A wider frame would give a negative x, so max holds it at 0 and its left edge
        // stays in view.
        sub->move(std::max(0, (m_workspace->viewport()->width() - sub->width()) / 2), 0);
        sub->show();
    } else {
        // Set before the frame is shown, because the subWindowActivated handler reads it to
        // maximise the frame again.
        sub->setProperty(FillsWorkspace, true);
        sub->showMaximized();
    }
    m_workspace->setActiveSubWindow(sub);
    return screen;
}

// Drops everything without asking about unsaved lines, so a caller that cares must look at
// unsavedScreens first.
void frmMDI::closeAllScreens()
{
    for (auto &[name, screen] : m_open)
        if (screen)
            dropWindow(windowOf(screen));
    m_open.clear();
    // Catches frames that m_open does not name. A frame already dropped above may come up again,
    // which does no harm: a second deleteLater has no further effect.
    for (QMdiSubWindow *sub : m_workspace->subWindowList())
        dropWindow(sub);
    if (m_about)
        dropWindow(m_about);
}

void frmMDI::administratorMode()
{
    closeAllScreens();
    // Must come before the screen opens and can close, since the handler below brings the sign-in
    // back only while the menus are off.
    DisableMenu();
    QWidget *admin = openScreen(AdminScreen);
    if (!admin)
        return;
    // Nobody is signed in any more: when the administrator screen closes, the sign-in
    // screen comes back rather than a window with every menu and button off.
    m_afterAdministrator = connect(admin, &QObject::destroyed, this, [this] {
        if (!m_menusEnabled && !openedScreen(QStringLiteral("frmLogin"))) {
            showSignedOutCaption();
            openScreen(QStringLiteral("frmLogin"));
        }
    });
}

QStringList frmMDI::unsavedScreens() const
{
    QStringList names;
    for (const auto &[name, screen] : m_open) {
        int state = 0;
        // Asks only screens that are still open and declare saveState, and counts the answer 1 as
        // unsaved. The other screens are passed over, so a new entry screen needs that method to
        // be included.
        if (screen && openedScreen(name) &&
            screen->metaObject()->indexOfMethod("saveState()") >= 0 &&
            QMetaObject::invokeMethod(screen, "saveState", Q_RETURN_ARG(int, state)) && state == 1)
            names << screen->windowTitle();
    }
    return names;
}

void frmMDI::endProgram()
{
    // A finger slipping onto F4 must not throw away a half-entered document.
    const QStringList unsaved = unsavedScreens();
    if (!unsaved.isEmpty() &&
        !askQuestion(this,
                     QStringLiteral("These screens hold lines that are not saved: %1.\n"
                                    "End the program and lose them?")
                         .arg(unsaved.join(QStringLiteral(", "))),
                     QStringLiteral("Exit"), false))
        return;
    // Reached at once when nothing is unsaved, otherwise only after the user agrees.
    m_programEnd();
}

// Runs one event-loop turn after a screen is destroyed, when the workspace has settled on what is
// left.
void frmMDI::focusScreenInFront()
{
    if (!isVisible())
        return;
    QMdiSubWindow *sub = m_workspace->activeSubWindow();
    if (!sub) {
        const auto windows = m_workspace->subWindowList(QMdiArea::ActivationHistoryOrder);
        // The list ends with the window activated last, so walking it backwards finds the latest
        // one still visible.
        for (auto it = windows.rbegin(); it != windows.rend() && !sub; ++it)
            if ((*it)->isVisible())
                sub = *it;
    }
    if (sub) {
        m_workspace->setActiveSubWindow(sub);
        if (QWidget *content = sub->widget()) {
            // The screen remembers which of its controls had the focus, so the cursor returns to
            // the box the user left; a screen without one takes the focus itself.
            QWidget *last = content->focusWidget();
            (last ? last : content)->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    screen::giveFocusBack(this);
}

// Null goes back to the window's own desktop. A desktop passed in is not owned and must stay alive
// while it is set.
void frmMDI::setDesktop(Desktop *desktop)
{
    m_desktop = desktop ? desktop : m_ownDesktop.get();
    installDesktop(m_desktop);
}

void frmMDI::showSignedOutCaption()
{
    setWindowTitle(signedOutCaption());
}

void frmMDI::showPrinterCaption(const QString &printerName)
{
    setWindowTitle(signedInCaption(printerName));
}

void frmMDI::startCalculator()
{
    if (!m_desktop->startCalculator())
        showWarning(this, QStringLiteral("Calculater missing"),
                    QStringLiteral("Calculater Missing"));
}

void frmMDI::showAbout()
{
    // An open box is brought forward instead of doubled. A closed one has deleted itself, so the
    // next request builds a new one with the key held in the state then.
    if (!m_about)
        m_about = makeAboutBox(this, m_state.CompN);
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

} // namespace celvano
