#pragma once

#include "reports/TradeReport.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace celvano {

// "Purchase Report" (frmPurchRep) and "Sale Report" (frmSaleRep): one screen given its
// side. The criteria on the left (kind, period, company, party, number range), each
// only when ticked; the lines on the right with their totals, and on the sale side the
// profit of every line. Show List and Report need the Reports right of the side's
// section.
class TradeReportScreen : public QWidget
{
    Q_OBJECT
public:
    TradeReportScreen(AppState &state, TradeSide side, QWidget *parent = nullptr);
    ~TradeReportScreen() override;

    // Empties the number boxes, fills the lists, proposes this month and the last
    // hundred documents of the kind, reads the print-heading flag and the rights.
    void ClearAll();
    void ShowList();
    void Report();

private:
    TradeKind kind() const;
    // The criteria on the screen; a ticked list that is empty is unticked first.
    TradeCriteria criteria();
    void showTotals(const TradeTotals &totals);

    AppState &m_state;
    const TradeSideInfo &m_info;
    TradeReport m_report;
    bool m_printHeading = true;
    std::vector<QRadioButton *> m_kinds;
    QCheckBox *m_byDate = nullptr, *m_byCompany = nullptr, *m_byParty = nullptr,
              *m_byNumber = nullptr;
    QDateEdit *m_from = nullptr, *m_to = nullptr;       // DTP1, DTP2
    QComboBox *m_company = nullptr, *m_party = nullptr; // Combo1, Combo2
    QLineEdit *m_fromNo = nullptr, *m_toNo = nullptr;   // Text1, Text2
    QPushButton *m_showList = nullptr, *m_print = nullptr;
    QTableView *m_grid = nullptr; // MSF
    QLabel *m_quantity = nullptr, *m_net = nullptr, *m_profit = nullptr;
};

} // namespace celvano
