#pragma once

#include "masterdata/MasterData.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace celvano {

struct AppState;

// The master data screen "Add Particulars": companies, device models, suppliers,
// customers and categories on five tabs, each an entry frame beside a grid of the
// records, with one column of buttons shared by all tabs. A window of its own, of a
// fixed size, centred on the screen. The screen writes through MasterData.
class frmAdd : public QWidget
{
    Q_OBJECT
public:
    explicit frmAdd(AppState &state, QWidget *parent = nullptr);
    ~frmAdd() override;

    // Tabs: 0 "Company", 1 "Model", 2 "Suppliers", 3 "Customers", 4 "Category".
    Q_INVOKABLE void selectTab(int tab);
    int currentTab() const;
    bool printHeading() const { return m_printHeading; }

    // Empties the boxes, proposes the next numbers, puts the focus into the first
    // field of the tab and enables the buttons by the user's rights.
    void ClearAll();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The entry widgets of one tab; the party boxes exist on the supplier and
    // customer tabs only.
    struct Page
    {
        QLineEdit *number = nullptr;
        QLineEdit *name = nullptr;
        QLineEdit *address = nullptr, *contact = nullptr, *cnic = nullptr;
        QComboBox *type = nullptr;
        QLineEdit *search = nullptr; // the grid's "Search by Name:"
        QTableView *grid = nullptr;
        bool held = false; // the number is a record's own, not a proposed one
    };

    void buildWindow();
    QWidget *buildPage(int tab);
    void SaveRecord();
    void EditRecord(int row = -1);
    void DeleteRecord();
    void PrintReport();
    // Fills a tab's grid (all records, or those the search finds) and sets its widths.
    void fillGrid(int tab, const QString &search = {});
    void fillCompanyList();
    void chooseCompany(qint64 number, const QString &name);
    void focusFirstField(int tab);
    void enableByRights();
    void showRefusalAt(const Refusal &refusal);

    AppState &m_state;
    MasterData m_data;
    std::array<Page, 5> m_pages;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_companySearch = nullptr; // Text5
    QComboBox *m_companies = nullptr;     // Combo1
    QPushButton *m_save = nullptr, *m_clear = nullptr, *m_edit = nullptr, *m_delete = nullptr,
                *m_report = nullptr, *m_close = nullptr;
    bool m_printHeading = false;
    bool m_placed = false;
};

} // namespace celvano
