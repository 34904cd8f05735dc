#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace celvano {

struct AppState;
class ScreenHost;
class LastUserStore;

// The sign-in screen: the first screen after the splash, filling the workspace while
// the navigation is off. A successful sign-in loads the user's rights, turns the
// navigation on, remembers the name on this computer and opens the dashboard.
class frmLogin : public QWidget
{
    Q_OBJECT
public:
    // Without `lastUser` the name is kept in the per-user config folder.
    frmLogin(AppState &state, ScreenHost &main, LastUserStore *lastUser = nullptr);
    ~frmLogin() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void signIn();
    void openAdministrator();

    AppState &m_state;
    ScreenHost &m_main;
    std::unique_ptr<LastUserStore> m_ownStore;
    LastUserStore *m_lastUser = nullptr;
    QLineEdit *m_user = nullptr;     // Text2
    QLineEdit *m_password = nullptr; // Text3
    QPushButton *m_login = nullptr;  // Command1
};

} // namespace celvano
