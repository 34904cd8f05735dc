#include "shell/screens/Application.h"

#include "foundation/AppState.h"
#include "foundation/CounterHold.h"
#include "foundation/screens/GuardedApplication.h"
#include "foundation/screens/ReportPreview.h"
#include "maintenance/Installation.h"
#include "maintenance/Startup.h"
#include "shell/report/ReceiptPrinter.h"
#include "shell/screens/FirstStart.h"
#include "shell/screens/InstanceGuard.h"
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
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Celvano"));
    QApplication::setOrganizationName(QStringLiteral("Celvano"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Start-up stops with the reason when it cannot go on: nothing has been written.
    auto stop = [](const QString &text) {
        std::fprintf(stderr, "celvano: %s\n", qPrintable(text));
        QMessageBox::critical(nullptr, QStringLiteral("Celvano"), text);
        return 1;
    };

    AppState state;
    state.programDir = QCoreApplication::applicationDirPath();
    try {
        state.config = loadProgramSettings(state.programDir);
    } catch (const DbError &e) {
        return stop(e.text());
    }
    // A misspelled setting is named, not passed over.
    if (!state.config.warnings.isEmpty()) {
        const QString text = state.config.warnings.join(QLatin1Char('\n'));
        std::fprintf(stderr, "celvano: %s\n", qPrintable(text));
        QMessageBox::warning(nullptr, QStringLiteral("Celvano"), text);
    }
    state.CompN = counterKey(state.config);

    // A second start under this counter's key brings the running program forward: two
    // programs under one key clear each other's documents under entry.
    InstanceGuard guard(state.CompN);
    switch (guard.claim()) {
    case InstanceGuard::Outcome::First:
        break;
    case InstanceGuard::Outcome::Raised:
        std::fprintf(stderr, "celvano: already running here under the key %s; brought forward\n",
                     qPrintable(state.CompN));
        return 0;
    case InstanceGuard::Outcome::AlreadyRunning:
        std::fprintf(stderr, "celvano: %s\n",
                     qPrintable(InstanceGuard::alreadyRunningText(state.CompN)));
        QMessageBox::information(nullptr, QStringLiteral("Celvano"),
                                 InstanceGuard::alreadyRunningText(state.CompN));
        return 0;
    }

    frmSplash splash;
    splash.show();
    QApplication::processEvents();

    std::unique_ptr<Database> db;
    try {
        db = openOrMakeDatabase(state, &splash);
    } catch (const DbError &e) {
        splash.hide();
        return stop(e.text());
    }
    state.db = db.get();
    // A preview's thermal page goes to a receipt printer as ESC/POS (never opening the
    // drawer: that is for cash coming in on the invoice screen).
    installReceiptPrinting(
        [&state](const ReportDocument &document, const QString &printer) -> std::optional<QString> {
            CounterPrinter counter = CounterPrinter::of(state);
            counter.printer = printer;
            const auto outcome = printOnReceiptPrinter(counter, document);
            if (!outcome)
                return std::nullopt;
            return outcome->message;
        });

    frmMDI mainWindow(state);
    registerScreens(mainWindow);
    QObject::connect(&guard, &InstanceGuard::raiseRequested, &mainWindow, [&mainWindow] {
        if (!mainWindow.isVisible())
            return; // still on the splash, which is in front anyway
        mainWindow.setWindowState(mainWindow.windowState() & ~Qt::WindowMinimized);
        mainWindow.raise();
        mainWindow.activateWindow();
    });
    // A second after the splash: the main window with the sign-in screen in it.
    QTimer::singleShot(1000, &splash, [&] {
        // Without a window manager a maximised window keeps its size: give it the screen.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            mainWindow.setGeometry(screen->availableGeometry());
        mainWindow.showMaximized();
        mainWindow.openScreen(QStringLiteral("frmLogin"));
        splash.close();
    });
    const int result = app.exec();
    // The key goes back while the connection is still open.
    state.counterHold.reset();
    return result;
}

} // namespace celvano
