/*
 * Wraps event delivery so that a DbError escaping a handler becomes a message box and the event
 * counts as handled; other exceptions pass through.
 */
#include "foundation/screens/GuardedApplication.h"

#include "foundation/Database.h"
#include "foundation/screens/MessageBox.h"

namespace celvano {

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        showError(activeWindow(), e.text(), applicationName());
        return true;
    }
}

} // namespace celvano
