#pragma once

#include "accounts/Expenses.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace celvano {

struct AppState;

// "Expenses Details": the shop's running expenses on three tabs: adding, changing and
// deleting expenses beside the list from a day on; searching and printing them by period
// and head; the expense heads. The screen writes through ExpenseBook.
class frmExpenses : public QWidget
{
    Q_OBJECT
public:
    explicit frmExpenses(AppState &state, QWidget *parent = nullptr);
    ~frmExpenses() override;

    // Tabs: 0 "Add Expenses", 1 "Search and Report", 2 "Expense Head".
    Q_INVOKABLE void selectTab(int tab);
    bool printHeading() const { return m_printHeading; }

    // Empties every box, proposes the next expense number and enables the buttons by
    // the user's rights.
    void ClearAll();

private:
    QWidget *buildAddTab();
    QWidget *buildSearchTab();
    QWidget *buildHeadTab();
    void SaveExpense();
    void EditExpense(int row = -1);
    void DeleteExpense();
    void fillExpenseList();
    void ShowList();
    void PrintReport();
    void fillHeadLists();
    void fillHeadGrid();
    void SaveHead();
    void ClearHead();
    void EditHead(int row);
    void DeleteHead();
    ExpenseCriteria criteria() const;
    void showRefusalAt(const Refusal &refusal);

    AppState &m_state;
    ExpenseBook m_book;
    bool m_printHeading = false;
    QTabWidget *m_tabs = nullptr;
    // Add Expenses
    QLineEdit *m_sno = nullptr;          // Text1
    QDateEdit *m_date = nullptr;         // DTP
    QComboBox *m_head = nullptr;         // Combo3
    QPlainTextEdit *m_details = nullptr; // Text4
    QLineEdit *m_amount = nullptr;       // Text5
    QPushButton *m_save = nullptr, *m_clear = nullptr, *m_edit = nullptr, *m_delete = nullptr,
                *m_print = nullptr;
    QDateEdit *m_listFrom = nullptr; // DTS
    QTableView *m_list = nullptr;    // AsGrd
    QLabel *m_listTotal = nullptr;   // Label3
    // Search and Report
    QCheckBox *m_byDate = nullptr, *m_byHead = nullptr;
    QDateEdit *m_from = nullptr, *m_to = nullptr; // DT1, DT2
    QLabel *m_fromLabel = nullptr, *m_toLabel = nullptr;
    QComboBox *m_searchHead = nullptr; // Combo1
    QPushButton *m_showList = nullptr, *m_report = nullptr;
    QTableView *m_found = nullptr;  // MSS
    QLabel *m_foundTotal = nullptr; // Label4
    // Expense Head
    QLineEdit *m_headId = nullptr, *m_headName = nullptr; // Text2, Text3
    QPushButton *m_headSave = nullptr, *m_headClear = nullptr;
    QTableView *m_heads = nullptr; // MSExp
    // The expense the boxes show that is stored (loaded by Edit, or just saved), with the
    // edit count it was loaded at; none for a new expense. After a save the boxes hold a
    // saved expense: a second Save writes nothing until Clear or Edit.
    std::optional<ExpenseInput> m_current;
    bool m_saved = false;
};

} // namespace celvano
