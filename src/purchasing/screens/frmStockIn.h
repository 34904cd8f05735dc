#pragma once

#include "foundation/Database.h"
#include "purchasing/PurchaseLines.h"

#include <QWidget>

#include <array>

class QComboBox;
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

// The purchase screen: a supplier, then handsets (by IMEI) and accessories line by
// line as this computer's scratch lines, then Save, and the payment.
class frmStockIn : public QWidget
{
    Q_OBJECT
public:
    frmStockIn(AppState &state, ScreenHost &main);

    void ClearAll();
    // Brings a saved purchase back onto the screen for correction.
    Q_INVOKABLE void EditCard(int number);

    Q_INVOKABLE int saveState() const { return m_saveState; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Building (frmStockIn.cpp)
    void buildScreen();
    void applyRights();
    void refreshGrid();
    void updateBalances();
    void releaseItemLocks();
    void setLineEditing(bool editing);
    void focusBox(const QString &objectName);

    // The header and the posting (frmStockIn.cpp)
    void supplierLookup();
    void supplierTaken();
    void save();
    void postPayment();
    void clearClicked();

    // The entry row (frmStockInEntry.cpp)
    bool handleKey(QWidget *box, int key, const QString &text, int cursor);
    void itemTypeChanged(int index);
    void codeLookup();
    void itemNameEnter();
    void takeItem(const Row &row, bool disableCategory, bool lockCodes);
    void listItems(const Rows &rows, bool widths);
    void companyLookup(bool moveFocus = true);
    void modelLookup(bool moveFocus = true);
    void popupChosen(int row);
    void smallPopupChosen(int row);
    void costEnter();
    void salePriceEnter();
    void imeiEnter(int box);
    // Whether the IMEI typed in `box` is kept: asked when its check digit fails.
    bool keepImei(int box);
    void imeiPlus(int box);
    void storeLine();
    void resetEntryRow();
    void editGridLine(int gridRow);
    void deleteGridLine();
    void newHandsetCode();
    PurchaseEntry entry() const;
    int imeiBoxCount() const;
    bool isHandset() const;

    AppState &m_state;
    ScreenHost &m_main;
    Database &m_db;

    // Header
    PartyHeader *m_party;
    QLineEdit *m_code, *m_name, *m_address, *m_cnic, *m_contact;
    QPushButton *m_rep, *m_acc;
    // Entry row
    EntryRow *m_entry;
    QLineEdit *m_sno, *m_itemCode, *m_itemName, *m_companyCode, *m_companyName, *m_modelCode,
        *m_modelName;
    QLineEdit *m_qty, *m_cost, *m_sale, *m_lineAmount;
    std::array<QLineEdit *, 4> m_imei;
    QComboBox *m_itemType, *m_category;
    // Lines and totals
    QTableView *m_grid;
    GridModel *m_lines = nullptr;
    PopupList *m_popup, *m_smallPopup;
    TotalsBand *m_totals;
    QLineEdit *m_payment;
    QPushButton *m_save, *m_print, *m_clear, *m_view, *m_close;

    int m_saveState = 0;
    bool m_editingSaved = false;
    bool m_lineEditing = false;
    int m_nextSNo = 1;
    int m_purchaseNo = 0;
    bool m_printHeading = true;
    bool m_codesLocked = false; // company and model codes held by a code hit
    bool m_smallPopupModels = false;
    bool m_popupSuppliers = false; // the pick list lists suppliers, not items
};

} // namespace celvano
