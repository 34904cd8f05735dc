#pragma once

#include "foundation/screens/PickingScreen.h"
#include "returns/ReturnLines.h"

class QLabel;
class QLineEdit;

namespace celvano {

// A return screen, either way: a party, items found by IMEI, code or name and priced
// line by line as this computer's scratch lines, then Save through the return's
// posting, and its voucher. The purchase return (frmStockRet) and the sale return
// (frmSaleRet) give their look, their search and their checks on a picked item.
class ReturnScreen : public PickingScreen
{
    Q_OBJECT
public:
    struct Look
    {
        const char *objectName; // frmStockRet
        QString windowTitle;    // "Stock Return"
        QString title;          // "STOCK RETURN"
        PartyHeader::Kind party;
        QString partyWord;    // "Supplier", in the save refusals
        QString priceCaption; // the entry price: "C.Price"
        bool proposesCost;    // the price proposed is the item's cost, not its sale price
        QString viewCaption;  // "Stock Ret View"
        QString viewScreen;   // frmPRView
        QString saveQuestion; // "Do you want to save this PReturn?"
        Section rights;       // whose Save and Reports rights the buttons follow
        Heading heading;      // the voucher's heading flag
    };

    int returnNumber() const { return m_number; }

protected:
    ReturnScreen(AppState &state, ScreenHost &main, const ReturnKind &kind, const Look &look);

    // Brings saved return `number` back for correction (EditPR, EditSR).
    void editSaved(int number);

    // The items a search finds (rows of pickedItemColumns).
    virtual Rows searchItems(const QString &text) = 0;
    // The refusal of a picked item, before the check for lines already entered;
    // `fromList`: picked from the pick list rather than a single search hit.
    virtual Check checkPicked(const PickedItem &item, bool fromList) = 0;
    // A refusal of storing the line, after the entry is complete.
    virtual Check checkStoring(const PickedItem &item, const QString &quantity);
    // What the line under the entry row says about a picked item (nothing: hidden),
    // and whether it warns.
    virtual std::pair<QString, bool> pickedNote(const PickedItem &item);

private:
    // ReturnScreen.cpp: the screen, the header, save, print, editing a saved return
    void buildEntryRow();
    void partyTaken(bool fromList) override;
    void clearEntry() override;
    void lineDeleted() override;
    void save();
    void print();

    // ReturnScreenEntry.cpp: the entry row
    void fillKeyFlow();
    void search();
    bool pick(const PickedItem &item, bool fromList);
    void itemChosen(int row) override;
    void storeLine();
    void rowEmptied() override;
    void showNote(const QString &text, bool warning);

    const ReturnKind &m_return;
    QString m_partyWord;
    bool m_proposesCost;

    QLineEdit *m_price; // the row's price
    QLabel *m_note;
};

} // namespace celvano
