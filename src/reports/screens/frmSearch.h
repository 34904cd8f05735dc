#pragma once

#include "reports/DeviceSearch.h"

#include <QWidget>

#include <array>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace celvano {

struct AppState;

// "Search": one handset's history by an IMEI (Text1) within a period (DTP1, DTP2): its
// name, company and model as soon as a known IMEI is typed, and the purchases, sales and
// returns it went through on four tabs (MSF1 to MSF4), newest first. Report prints the
// chosen document's record of it. Search and Report need the Reports right of both the
// purchase and the sale sections.
class frmSearch : public QWidget
{
    Q_OBJECT
public:
    explicit frmSearch(AppState &state, QWidget *parent = nullptr);
    ~frmSearch() override;

    // Empties the IMEI, proposes the last ninety days, reads the heading flag and rights.
    void ClearAll();
    // Fills the four lists; false (after saying so) when the IMEI is too short.
    bool Search();
    void Report();
    // Shows the tab (0 Purchase, 1 Sale, 2 Purchase Return, 3 Sale Return).
    Q_INVOKABLE void selectTab(int tab);

private:
    void showDevice();

    AppState &m_state;
    bool m_printHeading = true;
    QLineEdit *m_imei = nullptr; // Text1
    QLineEdit *m_name = nullptr, *m_company = nullptr, *m_model = nullptr;
    QDateEdit *m_from = nullptr, *m_to = nullptr; // DTP1, DTP2
    QPushButton *m_search = nullptr, *m_report = nullptr;
    QTabWidget *m_tabs = nullptr;
    std::array<QTableView *, 4> m_lists{}; // MSF1..MSF4, in tab order
};

} // namespace celvano
