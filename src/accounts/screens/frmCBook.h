#pragma once

#include "accounts/CashBook.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QTableView;

namespace celvano {

struct AppState;

// "Cash Book": the cash that moved in a period, in three lists (purchase side, sale side,
// expenses) with their totals and the net amount, recomputed on every change of the
// period or the sources; a detailed and a summary report. The menus open it only for a
// user with the Reports right of the supplier, customer and expense sections.
class frmCBook : public QWidget
{
    Q_OBJECT
public:
    explicit frmCBook(AppState &state, QWidget *parent = nullptr);
    ~frmCBook() override;

    // Fills the lists and totals for the period and sources on the screen.
    void Recompute();

private:
    CashBook book() const;
    void SummaryReport();
    void DetailReport();

    AppState &m_state;
    QDateEdit *m_from = nullptr, *m_to = nullptr; // Dt1, Dt2
    QCheckBox *m_purchasePayments = nullptr, *m_saleRecovery = nullptr, *m_purchaseReturn = nullptr,
              *m_saleReturn = nullptr, *m_expenses = nullptr;
    QTableView *m_purchases = nullptr, *m_sales = nullptr, *m_spent = nullptr; // MSP, MSS, MSE
    QLabel *m_purchaseTotal = nullptr, *m_saleTotal = nullptr, *m_expenseTotal = nullptr,
           *m_net = nullptr;
};

} // namespace celvano
