#pragma once

// Header only: the GUI tests that include it link the UI library.

#include "foundation/AppState.h"
#include "shell/screens/Screens.h"
#include "shell/screens/frmMDI.h"

#include <QApplication>

#include <memory>

namespace celvano::test {

// The main window with every screen registered, shown and active, for a user who holds
// every right on this computer: where the GUI tests of the screens start.
struct SignedInWindow
{
    explicit SignedInWindow(Database &db, const QString &compN = QStringLiteral("[ POS1 ]"))
    {
        state.db = &db;
        state.CompN = compN;
        state.CurrentUserId = 1;
        for (int s = 1; s <= 7; ++s)
            state.SectionRights[size_t(s)] = {true, true, true, true};
    }
    // Builds and shows the window (after the test has set what it needs in `state`).
    template <class Screen> Screen *open(const char *name)
    {
        if (!main) {
            main = std::make_unique<frmMDI>(state);
            registerScreens(*main);
            main->resize(1366, 900);
            main->show();
            QApplication::setActiveWindow(main.get());
        }
        return qobject_cast<Screen *>(main->openScreen(name));
    }

    AppState state;
    std::unique_ptr<frmMDI> main;
};

} // namespace celvano::test
