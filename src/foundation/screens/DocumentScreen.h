#pragma once

#include "foundation/AppState.h"
#include "foundation/DocumentEntry.h"
#include "foundation/Settings.h"
#include "foundation/screens/KeyFlow.h"
#include "foundation/screens/PartyHeader.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace celvano {

class EntryRow;
class GridModel;
class PopupList;
class ScreenHost;
class TotalsBand;
struct ReportRequest;

// What every document-entry screen (purchase, invoice, and a return either way) is
// made of: the party header, an entry row, the grid of this computer's scratch lines
// with a pick list over it, the totals band with Save, Print, Clear, the view and
// Close, and the keyboard flow of its boxes as a table. A screen describes itself by a
// Look and its DocumentKind, adds the boxes of its entry row and fills the key table;
// what happens the same way on every such screen is written here.
class DocumentScreen : public QWidget
{
    Q_OBJECT
public:
    struct Totals
    {
        QString countCaption;   // "TOTAL:"
        const char *countLabel; // lblLines
        bool costSum;           // a cost sum (lblCostSum) before the sale sum (lblSaleSum)
        QString paymentCaption; // "Payment:", none for a document settled in full
        int paymentWidth;
    };
    struct Look
    {
        const char *objectName; // frmStockIn
        QString windowTitle;    // "Purchase"
        QString title;          // "STOCK IN"
        PartyHeader::Kind party;
        bool walkInDefaults;  // a walk-in party chosen from the list gets default details
        QString viewCaption;  // "Purchase View"
        QString viewScreen;   // frmStockInVw
        QString saveQuestion; // "Do you want to save this purchase?"
        Section rights;       // whose Save and Reports rights the buttons follow
        Heading heading;      // the printed heading flag
        Totals totals;
        std::vector<std::pair<int, int>> gridTwips; // grid column widths
        std::vector<int> gridCentred, gridRight;    // grid columns aligned
    };

    void ClearAll();
    Q_INVOKABLE int saveState() const { return m_saveState; }

protected:
    DocumentScreen(AppState &state, ScreenHost &main, const DocumentKind &kind, Look look);

    // The constructor of a screen adds its entry row's boxes to m_entry, then calls this:
    // it lays out the grid and the totals, applies the shared keyboard rules and hands
    // the key presses in `boxes` to the key table, and clears the screen.
    void finishBuilding(std::initializer_list<QWidget *> boxes);

    // The parties the code box finds.
    virtual Rows findParties(const QString &typed) = 0;
    // A party found by its code (`fromList` false) or chosen from the list.
    virtual void partyTaken(bool fromList) = 0;
    // A row of the pick list chosen while it lists items.
    virtual void itemChosen(int row) = 0;
    // Enter or a double click on a grid line brings it back to the entry row.
    virtual void editGridLine(int gridRow) = 0;
    // What a screen clears besides the shared boxes.
    virtual void clearEntry() {}
    // After the grid was filled again, before the totals.
    virtual void gridFilled() {}
    // The lines or the party changed: the screen's own balances.
    virtual void balancesChanged() {}
    // The buttons besides Save, Print and the view that rights switch.
    virtual void applyOwnRights() {}
    // After a line was deleted (the lines after it renumbered).
    virtual void lineDeleted() {}

    void refreshGrid();
    void partyLookup();
    // Focus to the box of that object name (enabled, its text selected).
    void focusBox(const QString &objectName);
    // Shows a refusal and puts the focus on its box; false when there is none.
    bool refused(const Check &check);
    // The save: the screen's checks, the question, then `post` (refusals found on the
    // way are shown, nothing is saved) and `after` with what was saved.
    void saveDocument(const Check &headerRefusal, const std::function<DocumentSaved()> &post,
                      const std::function<void(const DocumentSaved &)> &after);
    // The amount in the payment box posted on the saved document; `what` names the
    // document in the refusal before its save ("invoice").
    bool postSettled(const QString &what, const QString &title);
    // A saved document back on the screen for correction; nothing when it is not there.
    std::optional<LoadedDocument> loadSaved(int number, const QString &view);
    // The preview of a printing the logic allowed (its refusal shown otherwise).
    void showPrinting(const Check &refusal, const std::optional<ReportRequest> &request);
    void deleteGridLine();
    int lineCount() const;

    AppState &m_state;
    ScreenHost &m_main;
    Database &m_db;
    const DocumentKind &m_kind;
    Look m_look;
    KeyFlow m_keys;

    QVBoxLayout *m_layout;
    QFrame *m_frame;
    PartyHeader *m_party;
    QLineEdit *m_code, *m_name, *m_address, *m_cnic, *m_contact;
    EntryRow *m_entry;
    QLineEdit *m_sno;
    QLineEdit *m_itemCode = nullptr; // editable only while it has the focus
    QLineEdit *m_search = nullptr;   // names "Mobile Device" when left empty
    QLineEdit *m_qty = nullptr;
    QWidget *m_afterParty = nullptr;        // where Enter in the contact box leads
    QWidget *m_escapeItemsTo = nullptr;     // Escape in the item list: the code box if none
    QLineEdit *m_noSelectOnEntry = nullptr; // a box that keeps its caret when entered
    QTableView *m_grid = nullptr;
    GridModel *m_lines = nullptr;
    PopupList *m_popup = nullptr;
    TotalsBand *m_totals = nullptr;
    QLineEdit *m_payment = nullptr;
    QPushButton *m_save = nullptr, *m_print = nullptr, *m_clear = nullptr, *m_view = nullptr,
                *m_close = nullptr;

    int m_saveState = 0; // 0 nothing entered, 1 lines not saved, 2 saved
    bool m_editingSaved = false;
    bool m_lineEditing = false;
    int m_nextSNo = 1;
    int m_number = 0;
    bool m_printHeading = true;
    bool m_popupParties = false; // the pick list lists parties, not items
    bool m_askClearYes = false;  // Clear's question proposes Yes

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void clearClicked();
    void popupChosen(int row);
    void applyRights();
};

} // namespace celvano
