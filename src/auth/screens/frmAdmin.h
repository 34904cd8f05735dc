#pragma once

#include "foundation/Refusal.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QModelIndex;
class QTabWidget;
class QTableView;

namespace celvano {

struct AppState;

// The administrator screen: users, their rights and the administrator password.
// The tabs stay hidden until the administrator password is typed; it is asked each
// time the screen opens. While it is still the default that anyone reading the
// settings file knows, the owner first chooses one of their own. Passwords are never shown or read
// back: the user grid has no password column, and editing a user with an empty password box keeps
// the stored password.
class frmAdmin : public QWidget
{
    Q_OBJECT
public:
    explicit frmAdmin(AppState &state);

private:
    QWidget *buildGate(QWidget *frame);
    QWidget *buildFirstPassword(QWidget *frame);
    QWidget *buildUsersTab();
    QWidget *buildAdminTab();
    QWidget *buildRightsTab();

    void openTabs();
    void showTabs();
    void saveFirstPassword();
    void ClearAll();
    void fillUsers();
    void editUser(const QModelIndex &index);
    // The boxes of the "Users" tab hold a stored user, without a password.
    void showEditing(int user, const QString &login);
    void saveUser();
    void deleteUser();
    void showRights();
    void saveRights();
    void saveAdminPassword();
    // The user number at the start of the rights list's current item; 0 for none.
    int chosenUser() const;
    void refuse(const Refusal &refusal);

    AppState &m_state;
    int m_editing = 0; // the user in the boxes of the "Users" tab; 0 for a new one

    QLineEdit *m_gatePassword = nullptr; // Text1
    // Asked for while the administrator password is still the default.
    QWidget *m_firstPassword = nullptr;
    QLineEdit *m_firstNew = nullptr;
    QLineEdit *m_firstConfirm = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTableView *m_grid = nullptr;    // GRD
    QLineEdit *m_number = nullptr;   // Text2
    QLineEdit *m_login = nullptr;    // Text3
    QLineEdit *m_password = nullptr; // Text6
    QCheckBox *m_seeCharacters = nullptr;
    QLineEdit *m_adminOld = nullptr;     // Text7
    QLineEdit *m_adminNew = nullptr;     // Text8
    QLineEdit *m_adminConfirm = nullptr; // Text9
    QComboBox *m_users = nullptr;        // Combo1
    // Per section 1..7 (index 0 unused): the Save, Delete, Reports and Edit boxes.
    std::array<std::array<QCheckBox *, 4>, 8> m_rightBoxes{};
};

} // namespace celvano
