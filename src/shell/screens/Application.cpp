#include "shell/screens/Application.h"

#include "foundation/AppState.h"
#include "foundation/Startup.h"
#include "foundation/SystemInfo.h"
#include "shell/screens/Screens.h"
#include "shell/screens/frmMDI.h"
#include "shell/screens/frmSplash.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace celvano {

int runApplication(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Celvano"));
    QApplication::setOrganizationName(QStringLiteral("Celvano"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    AppState state;
    state.programDir = QCoreApplication::applicationDirPath();
    state.CompN = thisComputerKey();

    frmSplash splash;
    splash.show();
    QApplication::processEvents();

    std::unique_ptr<Database> db;
    try {
        state.config = loadProgramConfig(state.programDir);
        db = openSharedDatabase(state.config);
    } catch (const DbError &e) {
        // Start-up stops here: nothing has been created or written.
        std::fprintf(stderr, "celvano: %s\n", qPrintable(e.text()));
        splash.hide();
        QMessageBox::critical(nullptr, QStringLiteral("Celvano"), e.text());
        return 1;
    }
    state.db = db.get();

    frmMDI mainWindow(state);
    registerScreens(mainWindow);
    // A second after the splash: the main window with the sign-in screen in it.
    QTimer::singleShot(1000, &splash, [&] {
        // Without a window manager a maximised window keeps its size: give it the screen.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            mainWindow.setGeometry(screen->availableGeometry());
        mainWindow.showMaximized();
        mainWindow.openScreen(QStringLiteral("frmLogin"));
        splash.close();
    });
    return app.exec();
}

} // namespace celvano
