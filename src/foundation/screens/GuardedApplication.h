#pragma once

#include <QApplication>

namespace celvano {

// The program's application object. A failure of the data layer that a screen's action
// did not catch (the server went away under a look-up) is shown as a message, and the
// program goes on with its windows and their documents as they were, instead of ending.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace celvano
