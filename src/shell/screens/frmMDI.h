#pragma once

#include "foundation/screens/ScreenHost.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>

class QMdiArea;
class QToolBar;

namespace celvano {

struct AppState;
class Desktop;

// How a screen is shown: in the workspace filling it (with or without a title bar),
// in the workspace at its own size, or as a window of its own.
enum class Placement { Maximised, Fill, DesignedSize, OwnWindow };

// The main window: menus, toolbar TB1 and the workspace in which screens open.
// Screens and commands are registered by name (see Screens.cpp); a menu item, toolbar
// button or dashboard button whose name is not registered stays disabled. Screens reach
// it as their ScreenHost.
class frmMDI : public QMainWindow, public ScreenHost
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget *(AppState &, ScreenHost &)>;

    explicit frmMDI(AppState &state, QWidget *parent = nullptr);
    ~frmMDI() override;

    AppState &state() const { return m_state; }
    QMdiArea *workspace() const { return m_workspace; }

    // Registering. A second registration under a name replaces the first.
    void addScreen(const QString &name, Factory factory,
                   Placement placement = Placement::Maximised);
    // A screen class built from (AppState &, ScreenHost &) or from (AppState &); the
    // shell's own screens may take the main window itself.
    template <class Screen>
    void addScreen(const QString &name, Placement placement = Placement::Maximised);
    void addCommand(const QString &name, std::function<void()> command);
    bool isAvailable(const QString &name) const override;

    QWidget *openScreen(const QString &name, int tab = -1) override;
    // Opens a screen or runs a command, whichever the name is.
    void run(const QString &name, int tab = -1);
    QWidget *openedScreen(const QString &name) const override;
    void closeAllScreens();

    // The navigation: the six menus "Main" to "Data Base" and every toolbar button.
    void EnableMenu() override;
    void DisableMenu() override;
    bool menusEnabled() const { return m_menusEnabled; }

    QWidget *openScreenOnParty(const QString &name, qint64 party) override;
    void showPartyStatement(QWidget *screen, PartySide side, qint64 party,
                            bool withHeading) override;
    using ScreenHost::checkRights;
    bool checkRights(const RightsCheck &rule, const QString &title) override;
    std::optional<ReceiptOutcome> printReceipt(const ReportRequest &request,
                                               int invoiceNo) override;
    std::optional<ReceiptOutcome> openCashDrawer(const QString &reason, int invoiceNo) override;
    std::optional<ReceiptOutcome> openCashDrawerForInvoice(int invoiceNo) override;

    void showSignedOutCaption();
    void showPrinterCaption(const QString &printerName);

    // Closes everything, takes the navigation away and opens the administrator screen;
    // the sign-in screen opens when it closes.
    void administratorMode();
    // Ends the program; when a screen holds lines not saved, asks once, naming them.
    void endProgram() override;
    // The captions of the open screens holding lines not saved.
    QStringList unsavedScreens() const;

    // For tests: another desktop, another way of ending.
    void setDesktop(Desktop *desktop);
    void setProgramEnd(std::function<void()> end) { m_programEnd = std::move(end); }

private:
    struct Registration
    {
        Factory factory;
        Placement placement = Placement::Maximised;
        std::function<void()> command;
    };
    struct Item; // a menu item or toolbar button and what it runs

    void buildMenus();
    void buildToolbar();
    void addBuiltInCommands();
    void trigger(const Item &item);
    void updateNavigation();
    QWidget *showScreen(const QString &name, const Registration &registration);
    void startCalculator();
    // The keyboard back to the screen in front, once a window of the program has gone.
    void focusScreenInFront();
    void showAbout();

    AppState &m_state;
    QMdiArea *m_workspace = nullptr;
    QToolBar *m_toolbar = nullptr;
    std::map<QString, Registration> m_registry;
    std::map<QString, QPointer<QWidget>> m_open;
    std::vector<std::unique_ptr<Item>> m_items;
    QList<QAction *> m_navigationMenus;
    std::unique_ptr<Desktop> m_ownDesktop;
    Desktop *m_desktop = nullptr;
    std::function<void()> m_programEnd;
    QPointer<QWidget> m_about;
    QMetaObject::Connection m_afterAdministrator;
    bool m_menusEnabled = true;
};

template <class Screen> void frmMDI::addScreen(const QString &name, Placement placement)
{
    addScreen(
        name,
        [this](AppState &state, ScreenHost &host) -> QWidget * {
            if constexpr (std::is_constructible_v<Screen, AppState &, ScreenHost &>)
                return new Screen(state, host);
            else if constexpr (std::is_constructible_v<Screen, AppState &, frmMDI &>)
                return new Screen(state, *this);
            else
                return new Screen(state);
        },
        placement);
}

} // namespace celvano
