#pragma once

#include "purchasing/PurchaseLines.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace celvano {

struct AppState;
class Database;
class ScreenHost;
class GridModel;
class PopupList;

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

    int saveState() const { return m_saveState; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Building (frmStockIn.cpp)
    void buildScreen();
    void applyRights();
    void refreshGrid();
    void updateBalances();
    void setBalance(double balance, bool afterSave);
    void lockParty(bool lockFilled);
    void setGeneralSupplier();
    void releaseItemLocks();
    void setLineEditing(bool editing);
    void focusBox(const QString &objectName);

    // The header and the posting (frmStockIn.cpp)
    void supplierLookup();
    void takeSupplierRow(const QVariantList &row);
    void save();
    void postPayment();
    void clearClicked();

    // The entry row (frmStockInEntry.cpp)
    bool handleKey(QWidget *box, int key, const QString &text, int cursor);
    void itemTypeChanged(int index);
    void codeLookup();
    void itemNameEnter();
    void takeItem(const QVariantList &row, bool disableCategory, bool lockCodes);
    void companyLookup(bool moveFocus = true);
    void modelLookup(bool moveFocus = true);
    void popupChosen(int row);
    void smallPopupChosen(int row);
    void costEnter();
    void salePriceEnter();
    void imeiEnter(int box);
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
    QLineEdit *m_code, *m_name, *m_address, *m_cnic, *m_contact;
    QPushButton *m_rep, *m_acc;
    QLabel *m_number, *m_date, *m_balanceCaption, *m_balance, *m_supplierType;
    // Entry row
    QLineEdit *m_sno, *m_itemCode, *m_itemName, *m_companyCode, *m_companyName, *m_modelCode,
        *m_modelName;
    QLineEdit *m_qty, *m_cost, *m_sale, *m_lineAmount;
    std::array<QLineEdit *, 4> m_imei;
    QComboBox *m_itemType, *m_category;
    // Lines and totals
    QTableView *m_grid;
    GridModel *m_lines = nullptr;
    PopupList *m_popup, *m_smallPopup;
    QLabel *m_lineCount, *m_costSum, *m_saleSum, *m_total, *m_prev, *m_grandTotal, *m_netBalance;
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
    double m_prevBalance = 0;
    double m_totalValue = 0;
};

} // namespace celvano
