#include "common/ProgramDriver.h"

#include "shell/screens/Screens.h"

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
    for (int s = 1; s <= 7; ++s)
        state.SectionRights[size_t(s)] = {true, true, true, true};
}

frmMDI &ProgramDriver::start(const QSize &size)
{
    if (!main) {
        main = std::make_unique<frmMDI>(state);
        main->setProgramEnd([this] { ++ended; });
        registerScreens(*main);
        main->resize(size);
        main->show();
        QApplication::setActiveWindow(main.get());
    }
    return *main;
}

QAction *ProgramDriver::menuItem(const QString &menu, const QString &item) const
{
    if (!main)
        return nullptr;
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

QWidget *focused()
{
    return QApplication::focusWidget();
}

void typeAndEnter(QWidget *target, const QString &text)
{
    QCoreApplication::processEvents(); // the box selects its text when entered
    QWidget *into = target ? target : focused();
    QVERIFY(into);
    QTest::keyClicks(into, text);
    QTest::keyClick(target ? target : focused(), Qt::Key_Return);
}

} // namespace celvano::test
