#pragma once

#include "accounts/BankAccounts.h"

#include <QWidget>

#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace celvano {

struct AppState;

// The Bank Ledger screen: banks, their deposits and withdrawals with the running
// balance, and a bank's statement over a period (printed or exported to a workbook), on
// four tabs. The screen writes through BankAccounts.
class frmBank : public QWidget
{
    Q_OBJECT
public:
    explicit frmBank(AppState &state, QWidget *parent = nullptr);
    ~frmBank() override;

    // Tabs: 0 "Add/ Remove Bank", 1 "Depostite", 2 "Withdrawal", 3 "Report".
    Q_INVOKABLE void selectTab(int tab);
    int currentTab() const;
    qint64 currentBank() const { return m_bank; }
    bool printHeading() const { return m_printHeading; }

    // Empties every box, proposes the next bank code and entry number, dates the
    // entries today, reads the print-heading flag and enables the buttons by rights.
    void ClearAll();

private:
    // The deposit and withdrawal tabs are built and run alike.
    struct EntryPage
    {
        BankEntryKind kind = BankEntryKind::Deposit;
        QComboBox *banks = nullptr;
        QLabel *heading = nullptr, *balance = nullptr;
        QLineEdit *number = nullptr, *amount = nullptr;
        QDateEdit *date = nullptr;
        QPlainTextEdit *details = nullptr;
        QPushButton *save = nullptr, *remove = nullptr, *clear = nullptr;
        QTableView *grid = nullptr;
        // The number is an entry's own (loaded or saved) of bank `heldBank`, which a
        // save changes only as it was at edit count `version`.
        bool held = false;
        qint64 heldBank = 0;
        int version = 0;
    };

    void buildScreen();
    QWidget *buildBankPage();
    QWidget *buildEntryPage(EntryPage &page);
    QWidget *buildReportPage();
    void tabChanged(int tab);
    void enableByRights();

    // Banks.
    void fillBankGrid();
    void SaveBank();
    void LoadBank(int row);
    void DeleteBank();
    void PrintBankList();

    // Deposits and withdrawals.
    void fillBankList(EntryPage &page);
    void chooseBank(EntryPage &page);
    void refreshBank();
    void SaveEntry(EntryPage &page);
    void LoadEntry(EntryPage &page, int row);
    void DeleteEntry(EntryPage &page);
    // Whether the page holds an entry of the bank now chosen.
    bool holdsEntry(const EntryPage &page) const;
    // After another computer's change: the lists as they are now, and the refusal.
    void refuseChangedMeanwhile(EntryPage &page, Refusal refusal);

    // The statement.
    StatementCriteria criteria() const;
    void ShowList();
    void PrintStatement();
    void ExportStatement();

    void refuse(const Refusal &refusal);

    AppState &m_state;
    BankAccounts m_accounts;
    qint64 m_bank = 1;
    bool m_printHeading = false;
    bool m_bankHeld = false;

    QTabWidget *m_tabs = nullptr;
    // Bank tab.
    QLineEdit *m_code = nullptr, *m_name = nullptr, *m_accountNo = nullptr, *m_title = nullptr,
              *m_contact = nullptr;
    QPushButton *m_saveBank = nullptr, *m_clearBank = nullptr, *m_deleteBank = nullptr,
                *m_bankReport = nullptr;
    QTableView *m_bankGrid = nullptr;
    std::array<EntryPage, 2> m_pages;
    // Report tab.
    QComboBox *m_reportBanks = nullptr;
    QDateEdit *m_from = nullptr, *m_to = nullptr;
    QRadioButton *m_all = nullptr, *m_deposits = nullptr, *m_withdrawals = nullptr;
    QPushButton *m_show = nullptr, *m_print = nullptr, *m_export = nullptr;
    QProgressBar *m_progress = nullptr;
    QTableView *m_statement = nullptr;
    QPushButton *m_exit = nullptr;
};

} // namespace celvano
