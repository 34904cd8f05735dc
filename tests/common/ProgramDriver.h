#pragma once

#include "common/ScriptedMessageBoxes.h"
#include "common/TestDatabase.h"
#include "foundation/AppState.h"
#include "shell/screens/frmMDI.h"

#include <QLineEdit>
#include <QSize>

#include <memory>

class QAction;

namespace celvano {
class ReportPreview;
}

namespace celvano::test {

// One run of the program on a database: the main window with every screen registered,
// as the application has it after the splash. A test puts what it needs in `state`
// first; the window is made by start() (or by the first screen opened).
class ProgramDriver
{
public:
    explicit ProgramDriver(Database &db, const QString &compN = QStringLiteral("[ POS1 ]"));
    ~ProgramDriver();
    ProgramDriver(const ProgramDriver &) = delete;
    ProgramDriver &operator=(const ProgramDriver &) = delete;

    // User 1 signed in, holding every right in every section.
    void grantEveryRight();
    // Makes the main window once, registers every screen, shows it at `size` and makes
    // it the active window. Ending the program is only counted in `ended`.
    frmMDI &start(const QSize &size = {1200, 800});

    // Opens a screen as the toolbar does; nullptr when it did not open as a `Screen`.
    template <class Screen = QWidget> Screen *open(const QString &name)
    {
        return qobject_cast<Screen *>(start().openScreen(name));
    }
    // The open instance of a screen, or nullptr.
    template <class Screen = QWidget> Screen *opened(const QString &name) const
    {
        return main ? qobject_cast<Screen *>(main->openedScreen(name)) : nullptr;
    }
    // The item `item` of the menu `menu` ("Main", "Change User Password"), or nullptr.
    QAction *menuItem(const QString &menu, const QString &item) const;
    // Chooses a menu item as a click does; false when it is missing or disabled.
    bool choose(const QString &menu, const QString &item);
    // Opens `screen` as a signed-in clerk does: `how` is a menu item ("Stock/Sale Return")
    // or a dashboard button's name (cmdSaleReturn), pressed with Enter. nullptr when the
    // item or button is missing or disabled, or the screen did not open.
    QWidget *openFromMainWindow(const QString &how, const QString &screen);

    AppState state;
    std::unique_ptr<frmMDI> main;
    int ended = 0; // times the program was ended
};

// Scripted message boxes and a database of the test's own, for a driver that derives from
// this first: the boxes are installed before any window opens and outlive them all.
struct TestBench
{
    ScriptedMessageBoxes boxes;
    TestDatabase t;
    Database &db = t.db();
};

// One screen of the signed-in program, driven by keys as a counter clerk drives it; the
// database comes from the test (a base class made before this one).
template <class Screen> struct ScreenDriver
{
    explicit ScreenDriver(Database &db, const QString &compN = QStringLiteral("[ POS1 ]"))
        : program(db, compN)
    {
        program.grantEveryRight();
    }

    // Opens the screen, after the test has put what it needs in the database and state.
    Screen *openScreen(const QString &name, const QSize &size = {1366, 900})
    {
        program.start(size);
        screen = program.open<Screen>(name);
        return screen;
    }
    template <class W = QLineEdit> W *w(const char *name) const
    {
        return screen->template findChild<W *>(QLatin1String(name));
    }
    QWidget *focus() const;
    // Types into whatever has the focus, then Enter.
    void type(const QString &text) const;
    // Puts the focus in `box`, types, then Enter.
    void type(QWidget *box, const QString &text) const;

    ScriptedMessageBoxes boxes;
    ProgramDriver program;
    AppState &state = program.state;
    Screen *screen = nullptr;
};

// What has the keyboard focus.
QWidget *focused();
// The report preview on screen (the last shown when several are), or nullptr.
ReportPreview *openPreview();
// Types `text` into `target` and presses Enter; the box may select its text when
// entered, so pending events run first.
void typeAndEnter(QWidget *target, const QString &text);
// The names of a screen's enabled push buttons among `names`, space-separated in that
// order; "not opened" for no screen.
QString enabledButtons(QWidget *screen,
                       const QStringList &names = {"cmdSave", "cmdPrint", "cmdView"});
// Presses Tab from whatever has the focus until `target` has it, as a clerk reaches a
// button without the mouse; false when `presses` Tabs do not get there.
bool tabTo(QWidget *target, int presses = 60);

template <class Screen> QWidget *ScreenDriver<Screen>::focus() const
{
    return focused();
}

template <class Screen> void ScreenDriver<Screen>::type(const QString &text) const
{
    typeAndEnter(nullptr, text);
}

template <class Screen> void ScreenDriver<Screen>::type(QWidget *box, const QString &text) const
{
    box->setFocus();
    typeAndEnter(box, text);
}

} // namespace celvano::test
