#pragma once

#include "sales/InvoiceLines.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace celvano {

struct AppState;
class Database;
class ScreenHost;
class GridModel;
class PopupList;

// The sale invoice screen: a customer, devices found in stock by IMEI, code or name,
// priced line by line as this computer's scratch lines; Save, the amount received and
// printing.
class frmInvoice : public QWidget
{
    Q_OBJECT
public:
    frmInvoice(AppState &state, ScreenHost &main);

    void ClearAll();
    // Brings a saved invoice back onto the screen for correction.
    Q_INVOKABLE void EditInv(int number);

    int saveState() const { return m_saveState; }
    int invoiceNumber() const { return m_invoiceNo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // frmInvoice.cpp: the screen, its header, the totals and the posting
    void buildScreen(QWidget *frame);
    void applyRights();
    void refreshGrid();
    void updateTotals();
    void setBalance(double balance, bool afterSave);
    void lockParty(bool lockFilled);
    void customerLookup();
    void takeCustomer(const QVariantList &row, bool fromList);
    void save();
    void postReceipt();
    void print();
    void clearClicked();

    // frmInvoiceEntry.cpp: the entry row
    bool handleKey(QWidget *w, int key, int cursor);
    void stockSearch();
    bool pick(const StockHit &device, bool anyComputer);
    void popupChosen(int row);
    void storeLine();
    void emptyEntryRow();
    void editGridLine(int gridRow);
    void deleteGridLine();
    InvoiceEntry entry() const;
    bool isHandset() const;

    AppState &m_state;
    ScreenHost &m_main;
    Database &m_db;

    QLineEdit *m_code, *m_name, *m_address, *m_cnic, *m_contact;
    QLabel *m_number, *m_date, *m_time, *m_balanceCaption, *m_balance, *m_customerType;
    QPushButton *m_report, *m_accounts;
    QLineEdit *m_sno, *m_search, *m_itemCode, *m_companyCode, *m_companyName, *m_modelCode,
        *m_modelName;
    QLineEdit *m_qty, *m_sale, *m_cost, *m_net;
    std::array<QLineEdit *, 4> m_imei;
    QLabel *m_itemType, *m_costHint;
    QTableView *m_grid;
    GridModel *m_lines = nullptr;
    PopupList *m_popup;
    QLabel *m_items, *m_saleSum, *m_total, *m_prev, *m_grandTotal, *m_netBalance;
    QLineEdit *m_received;
    QPushButton *m_save, *m_print, *m_clear, *m_view, *m_close;
    QTimer *m_clock;

    int m_saveState = 0;
    bool m_editingSaved = false;
    bool m_lineEditing = false;
    double m_oldQty = 0;
    int m_nextSNo = 1;
    int m_invoiceNo = 0;
    bool m_printHeading = true;
    double m_prevBalance = 0;
    double m_totalValue = 0;
    std::vector<StockHit> m_hits; // the pick list's devices
};

} // namespace celvano
