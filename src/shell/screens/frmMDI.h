#pragma once

#include "auth/Rights.h"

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
// button or dashboard button whose name is not registered stays disabled.
class frmMDI : public QMainWindow
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget *(AppState &, frmMDI &)>;

    explicit frmMDI(AppState &state, QWidget *parent = nullptr);
    ~frmMDI() override;

    AppState &state() const { return m_state; }
    QMdiArea *workspace() const { return m_workspace; }

    // Registering. A second registration under a name replaces the first.
    void addScreen(const QString &name, Factory factory,
                   Placement placement = Placement::Maximised);
    // A screen class built from (AppState &, frmMDI &) or from (AppState &).
    template <class Screen>
    void addScreen(const QString &name, Placement placement = Placement::Maximised);
    void addCommand(const QString &name, std::function<void()> command);
    bool isAvailable(const QString &name) const;

    // Opens a screen once: an open one is brought to the front. A `tab` of 0 or more
    // is passed to the screen's `selectTab(int)`. Returns the screen (nullptr when
    // it is not registered or could not be made).
    QWidget *openScreen(const QString &name, int tab = -1);
    // Opens a screen or runs a command, whichever the name is.
    void run(const QString &name, int tab = -1);
    // The open instance of a screen, or nullptr.
    QWidget *openedScreen(const QString &name) const;
    void closeAllScreens();

    // The navigation: the six menus "Main" to "Data Base" and every toolbar button.
    void EnableMenu();
    void DisableMenu();
    bool menusEnabled() const { return m_menusEnabled; }

    // Whether the signed-in user passes `rule`; when not, says "User rights restrictions.".
    bool checkRights(const RightsRule &rule);

    void showSignedOutCaption();
    void showPrinterCaption(const QString &printerName);

    // Closes everything, takes the navigation away and opens the administrator screen.
    void administratorMode();
    // Ends the program at once: nothing is asked and nothing is saved.
    void endProgram();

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
    bool m_menusEnabled = true;
};

template <class Screen> void frmMDI::addScreen(const QString &name, Placement placement)
{
    addScreen(
        name,
        [](AppState &state, frmMDI &main) -> QWidget * {
            if constexpr (std::is_constructible_v<Screen, AppState &, frmMDI &>)
                return new Screen(state, main);
            else
                return new Screen(state);
        },
        placement);
}

} // namespace celvano
