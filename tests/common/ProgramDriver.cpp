/*
 * Drives the real main window inside the test's process, through menu actions and key presses. The
 * window is built from `state` by the first start(), and openFromMainWindow() goes from there
 * through a menu item or a dashboard button. The free functions at the end need no driver: they
 * work on a given widget or on what QApplication reports as focused or visible.
 */
#include "common/ProgramDriver.h"

#include "foundation/screens/ReportPreview.h"

#include "shell/screens/Screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace celvano::test {

ProgramDriver::ProgramDriver(Database &db, const QString &compN)
{
    state.db = &db;
    state.CompN = compN;
}

ProgramDriver::~ProgramDriver() = default;

void ProgramDriver::grantEveryRight()
{
    state.CurrentUserId = 1;
    // Sections count from 1, so element 0 is left as it was.
    for (int s = 1; s <= 7; ++s)
        state.SectionRights[size_t(s)] = {true, true, true, true};
}

frmMDI &ProgramDriver::start(const QSize &size)
{
    // A later call returns the same window and ignores `size`.
    if (!main) {
        main = std::make_unique<frmMDI>(state);
        main->setProgramEnd([this] { ++ended; });
        registerScreens(*main);
        main->resize(size);
        main->show();
        // QApplication::focusWidget() answers for the active window, so the focus helpers below
        // depend on this.
        QApplication::setActiveWindow(main.get());
    }
    return *main;
}

QAction *ProgramDriver::menuItem(const QString &menu, const QString &item) const
{
    if (!main)
        return nullptr;
    // Texts must match exactly, including any & that marks a shortcut key.
    for (QAction *top : main->menuBar()->actions())
        if (top->text() == menu && top->menu())
            for (QAction *action : top->menu()->actions())
                if (action->text() == item)
                    return action;
    return nullptr;
}

bool ProgramDriver::choose(const QString &menu, const QString &item)
{
    QAction *action = menuItem(menu, item);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    QCoreApplication::processEvents();
    return true;
}

QWidget *ProgramDriver::openFromMainWindow(const QString &how, const QString &screen)
{
    start().EnableMenu();
    // Split at the first slash: "Stock/Sale Return" gives the menu "Stock" and the item "Sale
    // Return". A name without a slash is a button on the dashboard.
    if (how.contains('/')) {
        if (!choose(how.section('/', 0, 0), how.section('/', 1)))
            return nullptr;
    } else {
        main->openScreen(QStringLiteral("frmMain"));
        QWidget *dashboard = main->openedScreen(QStringLiteral("frmMain"));
        auto *button = dashboard ? dashboard->findChild<QAbstractButton *>(how) : nullptr;
        if (!button || !button->isEnabled())
            return nullptr;
        QTest::keyClick(button, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    return opened(screen);
}

ReportPreview *openPreview()
{
    ReportPreview *preview = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<ReportPreview *>(w); r && r->isVisible())
            preview = r;
    return preview;
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

void typeAndEnter(QWidget *target, const QString &text)
{
    QCoreApplication::processEvents(); // the box selects its text when entered
    QWidget *into = target ? target : focused();
    // On failure QVERIFY returns from this function only; the caller runs on.
    QVERIFY(into);
    QTest::keyClicks(into, text);
    // Without a target the focus is asked for again, since typing may have moved it.
    QTest::keyClick(target ? target : focused(), Qt::Key_Return);
}

QString enabledButtons(QWidget *screen, const QStringList &names)
{
    if (!screen)
        return QStringLiteral("not opened");
    QStringList enabled;
    // A name with no such button is left out, just like a disabled one.
    for (const QString &name : names)
        if (auto *button = screen->findChild<QAbstractButton *>(name);
            button && button->isEnabled())
            enabled << name;
    return enabled.join(' ');
}

bool tabTo(QWidget *target, int presses)
{
    // The focus is checked before each press, so a target that already has it gets no Tab; the
    // check after the loop covers the last press.
    for (int n = 0; n < presses && focused() != target; ++n) {
        QWidget *from = focused();
        if (!from)
            return false;
        QTest::keyClick(from, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return focused() == target;
}

} // namespace celvano::test
