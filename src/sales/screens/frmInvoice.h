#pragma once

#include "sales/InvoiceLines.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace celvano {

struct AppState;
class Database;
class ScreenHost;
class EntryRow;
class GridModel;
class PartyHeader;
class PopupList;
class TotalsBand;
struct ReceiptOutcome;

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

    Q_INVOKABLE int saveState() const { return m_saveState; }
    int invoiceNumber() const { return m_invoiceNo; }
    // Called again from the menu or toolbar: a saved invoice makes way for a new one.
    Q_INVOKABLE void broughtToFront();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // frmInvoice.cpp: the screen, its header, the totals and the posting
    void buildScreen(QWidget *frame);
    void applyRights();
    void refreshGrid();
    void updateTotals();
    void customerLookup();
    void save();
    void postReceipt();
    void print();
    // The cash drawer: its own key, and what an opening said when it failed.
    void openDrawerByKey();
    void drawerOutcome(const std::optional<ReceiptOutcome> &outcome);
    void clearClicked();
    // A new invoice after a saved one, for the same walk-in customer if it was one.
    void startNextInvoice();

    // frmInvoiceEntry.cpp: the entry row
    bool handleKey(QWidget *w, int key, int cursor);
    void stockSearch();
    bool pick(const StockHit &device, bool anyComputer);
    void nothingInStock();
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

    PartyHeader *m_party;
    QLineEdit *m_code, *m_name, *m_address, *m_cnic, *m_contact;
    QPushButton *m_report, *m_accounts;
    EntryRow *m_entry;
    QLineEdit *m_sno, *m_search, *m_itemCode, *m_companyCode, *m_companyName, *m_modelCode,
        *m_modelName;
    QLineEdit *m_qty, *m_sale, *m_cost, *m_net;
    std::array<QLineEdit *, 4> m_imei;
    QLabel *m_itemType, *m_costHint;
    QTableView *m_grid;
    GridModel *m_lines = nullptr;
    PopupList *m_popup;
    TotalsBand *m_totals;
    QLineEdit *m_received;
    QPushButton *m_save, *m_print, *m_clear, *m_view, *m_close;

    int m_saveState = 0;
    bool m_editingSaved = false;
    bool m_lineEditing = false;
    double m_oldQty = 0;
    int m_nextSNo = 1;
    int m_invoiceNo = 0;
    bool m_printHeading = true;
    bool m_popupCustomers = false; // the pick list lists customers, not devices
};

} // namespace celvano
