#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QWidget;

namespace celvano {

struct AppState;

// The copy screen: the folder for dated copies, today's copy, and the removal of old
// ones when it opens. Its statement box runs a statement typed by hand, so it opens
// only after the administrator password, and runs each statement in a transaction.
class frmDataSetting : public QWidget
{
    Q_OBJECT
public:
    explicit frmDataSetting(AppState &state);

    // The folder chosen through "Change Location" (a folder picker asks for it).
    void setLocation(const QString &folder);

private:
    QWidget *buildCopyTab();
    QWidget *buildQueryTab();
    void showLocation();
    void changeLocation();
    void copyDatabase();
    void openStatementBox();
    void execute();

    AppState &m_state;
    QString m_folder;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_location = nullptr; // Label2
    QPushButton *m_change = nullptr;
    QPushButton *m_copy = nullptr;
    QLabel *m_lastCopy = nullptr;
    QLineEdit *m_adminPassword = nullptr;
    QWidget *m_statementFrame = nullptr;
    QLineEdit *m_statement = nullptr; // Text2
    QPushButton *m_execute = nullptr;
    QLabel *m_outcome = nullptr;
    QTableView *m_rows = nullptr;
    QStandardItemModel *m_rowsModel = nullptr;
};

} // namespace celvano
