#pragma once

#include "foundation/screens/DocumentScreen.h"
#include "purchasing/PurchaseLines.h"

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace celvano {

// The purchase screen: a supplier, then handsets (by IMEI) and accessories line by
// line as this computer's scratch lines, then Save, and the payment.
class frmStockIn : public DocumentScreen
{
    Q_OBJECT
public:
    frmStockIn(AppState &state, ScreenHost &main);

    // Brings a saved purchase back onto the screen for correction.
    Q_INVOKABLE void EditCard(int number);

private:
    // Building, the header and the posting (frmStockIn.cpp)
    void buildEntryRow();
    Rows findParties(const QString &typed) override;
    void partyTaken(bool fromList) override;
    void clearEntry() override;
    void gridFilled() override;
    void balancesChanged() override;
    void applyOwnRights() override;
    void releaseItemLocks();
    void setLineEditing(bool editing);
    void save();
    void postPayment();

    // The entry row (frmStockInEntry.cpp)
    void fillKeyFlow();
    void itemTypeChanged(int index);
    void codeLookup();
    void itemNameEnter();
    void takeItem(const Row &row, bool disableCategory, bool lockCodes);
    void listItems(const Rows &rows, bool widths);
    void companyLookup(bool moveFocus = true);
    void modelLookup(bool moveFocus = true);
    void itemChosen(int row) override;
    void smallPopupChosen(int row);
    void costEnter();
    void salePriceEnter();
    void imeiEnter(int box);
    // Whether the IMEI typed in `box` is kept: asked when its check digit fails.
    bool keepImei(int box);
    void imeiPlus(int box);
    void storeLine();
    void resetEntryRow();
    void editGridLine(int gridRow) override;
    void newHandsetCode();
    PurchaseEntry entry() const;
    int imeiBoxCount() const;
    bool isHandset() const;

    QPushButton *m_rep, *m_acc;
    QLineEdit *m_itemName, *m_companyCode, *m_companyName, *m_modelCode, *m_modelName;
    QLineEdit *m_cost, *m_sale, *m_lineAmount;
    std::array<QLineEdit *, 4> m_imei;
    QComboBox *m_itemType, *m_category;
    PopupList *m_smallPopup;

    bool m_codesLocked = false; // company and model codes held by a code hit
    bool m_smallPopupModels = false;
};

} // namespace celvano
