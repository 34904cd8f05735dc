#pragma once

#include "foundation/AppState.h"
#include "foundation/Settings.h"
#include "foundation/screens/PartyHeader.h"
#include "returns/ReturnLines.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace celvano {

class Database;
class EntryRow;
class GridModel;
class PopupList;
class ScreenHost;
class TotalsBand;

// A return screen, either way: a party, items found by IMEI, code or name and priced
// line by line as this computer's scratch lines, then Save through the return's
// posting, and its voucher. The purchase return (frmStockRet) and the sale return
// (frmSaleRet) give their look, their search and their checks on a picked item.
class ReturnScreen : public QWidget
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

    void ClearAll();
    Q_INVOKABLE int saveState() const { return m_saveState; }
    int returnNumber() const { return m_number; }

protected:
    ReturnScreen(AppState &state, ScreenHost &main, const ReturnKind &kind, Look look);

    // Brings saved return `number` back for correction (EditPR, EditSR).
    void editSaved(int number);

    // The items a search finds (QDevDetail rows).
    virtual Rows searchItems(const QString &text) = 0;
    // The parties the code box finds.
    virtual Rows findParties(const QString &typed) = 0;
    // The refusal of a picked item, before the check for lines already entered;
    // `fromList`: picked from the pick list rather than a single search hit.
    virtual Check checkPicked(const ReturnItem &item, bool fromList) = 0;
    // A refusal of storing the line, after the entry is complete.
    virtual Check checkStoring(const QString &code, const QString &quantity);
    // What the line under the entry row says about a picked item (nothing: hidden),
    // and whether it warns.
    virtual std::pair<QString, bool> pickedNote(const ReturnItem &item);

    AppState &m_state;
    Database &m_db;
    PartyHeader *m_party;

private:
    // ReturnScreen.cpp: the screen, the header, save, print, editing a saved return
    void buildScreen();
    void applyRights();
    void refreshGrid();
    void partyLookup();
    void save();
    void print();
    void clearClicked();
    void focusBox(const QString &objectName);
    void closeEvent(QCloseEvent *event) override;

    // ReturnScreenEntry.cpp: the entry row
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool handleKey(QWidget *w, int key, int cursor);
    void search();
    bool pick(const ReturnItem &item, bool fromList);
    void popupChosen(int row);
    void storeLine();
    void emptyEntryRow();
    void editGridLine(int gridRow);
    void deleteGridLine();
    void showNote(const QString &text, bool warning);

    ScreenHost &m_main;
    const ReturnKind &m_kind;
    Look m_look;

    QLineEdit *m_code, *m_name, *m_address, *m_cnic, *m_contact;
    EntryRow *m_entry;
    QLineEdit *m_sno, *m_search, *m_itemCode, *m_companyCode, *m_companyName, *m_modelCode,
        *m_modelName, *m_qty, *m_price, *m_hidden, *m_net;
    std::array<QLineEdit *, 4> m_imei;
    QLabel *m_note;
    QTableView *m_grid;
    GridModel *m_lines = nullptr;
    PopupList *m_popup;
    TotalsBand *m_totals;
    QPushButton *m_save, *m_print, *m_clear, *m_view, *m_close;

    int m_saveState = 0;
    bool m_editingSaved = false;
    bool m_lineEditing = false;
    int m_nextSNo = 1;
    int m_number = 0;
    int m_itemType = 0; // of the item on the entry row
    bool m_printHeading = true;
    bool m_popupParties = false; // the pick list lists parties, not items
};

} // namespace celvano
