/*
 * Runs the first-start step, shows the password it returns, then opens the shared database. Errors
 * are not caught here: they reach the caller, which ends start-up with their text.
 */
#include "shell/screens/FirstStart.h"

#include "maintenance/Installation.h"
#include "maintenance/Startup.h"

#include <QMessageBox>

#include <cstdio>

namespace celvano {

std::unique_ptr<Database> openOrMakeDatabase(const AppState &state, QWidget *over)
{
    const QString password = makeFirstDatabase(state.programDir, state.config);
    // An empty password means there is nothing to show, and the database is opened straight away.
    if (!password.isEmpty()) {
        const QString text =
            QStringLiteral("Made the database %1.\n\nFirst user: admin (every right)\n"
                           "Password: %2\n\nWrite it down now: it is stored only as a hash "
                           "and is shown this once.")
                .arg(state.config.connection.describe(), password);
        std::fprintf(stderr, "celvano: %s\n", qPrintable(text));
        QMessageBox box(QMessageBox::Information, QStringLiteral("Celvano"), text, QMessageBox::Ok,
                        over);
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Blocks until the window is dismissed, so opening waits for the reader.
        box.exec();
    }
    return openSharedDatabase(state.config);
}

} // namespace celvano
