/*
 * Builds the purchase screen and ties its header, save, payment and print to the shared document
 * screen. The base class calls back into the overrides here when a supplier is taken, the grid is
 * filled or balances change, while the entry row's own logic stores the lines. Saving collects the
 * header into plain values, checks it and posts the stored lines; the payment is entered after
 * that. m_saveState, m_editingSaved and m_lineEditing are shared by these steps and decide what is
 * locked, checked or printable.
 */
#include "purchasing/screens/frmStockIn.h"

#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/screens/EntryRow.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/PartyButtons.h"
#include "foundation/screens/PartyHeader.h"
#include "foundation/screens/PopupList.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/TotalsBand.h"
#include "masterdata/Lookups.h"
#include "purchasing/PurchasePosting.h"
#include "purchasing/screens/PurchaseViews.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace celvano {

using namespace entry;

// The order of the body matters: the entry boxes must exist before finishBuilding receives them
// and before fillKeyFlow attaches keys to them, and the signals are connected before the first
// item type is set up.
frmStockIn::frmStockIn(AppState &state, ScreenHost &main)
    : DocumentScreen(state, main, purchaseKind(),
                     {"frmStockIn",
                      "Purchase",
                      "STOCK IN",
                      {"Supplier:", "P.No:", "lblPNo", "Label13", "Balance:", nullptr, 600, 2000,
                       [db = state.db](qint64 sid) { return supplierBalance(*db, sid); }},
                      true,
                      "Purchase View",
                      "frmStockInVw",
                      "Do you want to save this purchase?",
                      PurchaseSection,
                      Heading::Purchase,
                      {"TOTAL:", "lblLines", true, "Payment:", 120},
                      // IMEIs are shown whole: wider than their designed 1,500 twips.
                      {{1, 375},
                       {2, 525},
                       {3, 2235},
                       {4, 1365},
                       {5, 0},
                       {6, 1590},
                       {7, 0},
                       {8, 1830},
                       {9, 645},
                       {10, 900},
                       {11, 900},
                       {12, 2100},
                       {13, 2100},
                       {14, 0},
                       {15, 0},
                       {16, 1365},
                       {17, 0}},
                      {},
                      {9, 10, 11, 16}})
{
    m_rep = m_party->addButton("Rep", "cmdRep", 0, 4);
    m_acc = m_party->addButton("Acc", "cmdAcc", 0, 5);
    buildEntryRow();
    m_askClearYes = true;
    finishBuilding({m_itemCode, m_itemType, m_itemName, m_category, m_companyCode, m_modelCode,
                    m_qty, m_cost, m_sale, m_imei[0], m_imei[1], m_imei[2], m_imei[3]});
    fillKeyFlow();

    connect(m_itemType, &QComboBox::currentIndexChanged, this, &frmStockIn::itemTypeChanged);
    for (QLineEdit *box : {m_qty, m_cost})
        connect(box, &QLineEdit::textChanged, this, [this] {
            // The amount follows each change of quantity or cost: 3 at 150 shows 450. It is for
            // display; storeLine does not send it on.
            m_lineAmount->setText(amount(readNumber(m_qty->text()) * readNumber(m_cost->text())));
            balancesChanged();
        });
    // textEdited reports typing only, so the setText below does not call this handler again.
    // setText would leave the cursor at the end, so its place is kept for a correction made in the
    // middle of the IMEI.
    for (QLineEdit *imei : m_imei)
        connect(imei, &QLineEdit::textEdited, imei, [imei](const QString &text) {
            if (text != text.toUpper()) {
                const int cursor = imei->cursorPosition();
                imei->setText(text.toUpper());
                imei->setCursorPosition(cursor);
            }
        });
    connect(m_smallPopup, &PopupList::chosen, this, &frmStockIn::smallPopupChosen);
    connect(m_smallPopup, &PopupList::escaped, this, [this] {
        // Escape goes back to the box the list was opened for, which m_smallPopupModels remembers.
        m_smallPopup->close();
        (m_smallPopupModels ? m_modelCode : m_companyCode)->setFocus();
    });
    connect(m_save, &QPushButton::clicked, this, &frmStockIn::save);
    connectPartyButtons(this, m_main, PartySide::Supplier, m_code, m_rep, m_acc, &m_printHeading);
    connect(m_print, &QPushButton::clicked, this, [this] {
        // The texts are those on the screen at the click. The time is left empty because
        // screenPurchaseVoucher reads it from the saved purchase.
        const PartyText party = m_party->text();
        printPurchaseFromScreen(this, m_state, m_saveState,
                                {party.name,
                                 party.address,
                                 party.cnic,
                                 party.contact,
                                 m_party->numberText(),
                                 m_party->dateText(),
                                 {}},
                                m_number, m_printHeading);
    });

    // The list of item types starts on Mobile Device, which draws a handset code.
    m_itemType->setCurrentIndex(0);
    // Called directly because the combo box already stands on its first entry once filled, and
    // setting the same index again sends no signal. Without this call the screen would open with
    // no handset code.
    itemTypeChanged(0);
    FillCombo(m_db, categoryListQuery(), m_category, true, false);
    // The second to fourth IMEI boxes open one at a time, as imeiEnter accepts the box before.
    for (int box = 1; box < 4; ++box)
        m_imei[size_t(box)]->setEnabled(false);
}

void frmStockIn::buildEntryRow()
{
    m_itemCode = m_entry->addBox("Code", "Text17", 120, true);
    m_itemType = new QComboBox(m_entry);
    m_itemType->setObjectName("Combo1");
    m_itemType->addItems({"0    Mobile Device", "1    Accessory"});
    // The whole "0    Mobile Device" stays readable when the row is tight.
    m_itemType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The width is measured after the entries are added, since the size hint depends on them.
    m_itemType->setMinimumWidth(m_itemType->sizeHint().width());
    m_entry->add("Item Type", m_itemType);
    m_itemName = m_entry->addBox("Item Name", "Text18", 170);
    m_category = new QComboBox(m_entry);
    m_category->setObjectName("Combo2");
    m_category->setMinimumWidth(150);
    m_entry->add("Category", m_category);
    m_companyCode = m_entry->addBox("Company Name", "Text6", 50);
    m_companyName = m_entry->addBox("", "Text7", 130, true);
    m_modelCode = m_entry->addBox("Device Model", "Text8", 50);
    m_modelName = m_entry->addBox("", "Text9", 130, true);
    m_qty = m_entry->addBox("Qty", "Text19", 50);
    m_cost = m_entry->addBox("Cost Pr", "Text15", 80);
    m_sale = m_entry->addBox("S.Price", "Text16", 80);
    m_imei = m_entry->addImeiBoxes(3, 160);
    for (int i = 0; i < 4; ++i) {
        // The length limit holds for all four boxes; whether a shorter text is an IMEI is decided
        // when Enter is pressed.
        m_imei[size_t(i)]->setMaxLength(15);
        if (i > 0)
            m_imei[size_t(i)]->setToolTip("Ctrl + to add");
    }
    m_entry->place(caption(m_entry, "Amount"), 2, 11);
    m_lineAmount = box(m_entry, "Text20", 80);
    m_lineAmount->setReadOnly(true);
    m_entry->place(m_lineAmount, 3, 11);
    m_entry->setEditedBoxes({m_companyCode, m_companyName, m_modelCode, m_modelName, m_cost, m_sale,
                             m_itemCode, m_itemName, m_qty});
    m_layout->addWidget(m_entry);
    // The pick list of companies or models, over the lines like the item list.
    m_smallPopup = new PopupList(m_frame);
    m_smallPopup->setObjectName("MSSr");

    // Keyboard rules of these boxes, before the shared ones.
    screen::chooseOnly(m_itemType);
    screen::chooseOnly(m_category);
    screen::quantityBox(m_qty);
    for (QLineEdit *money : {m_cost, m_sale})
        screen::amountBox(money);
    m_afterParty = m_itemType;
}

void frmStockIn::applyOwnRights()
{
    // Both buttons lead to supplier accounts, so they follow the one report right for that section
    // and not the purchase rights.
    const bool supplierReports = m_state.rights(SupplierAccounts).reports;
    m_rep->setEnabled(supplierReports);
    m_acc->setEnabled(supplierReports);
}

void frmStockIn::clearEntry()
{
    // Locks left by an item found by its code would otherwise keep the company and model boxes
    // closed for the next entry.
    releaseItemLocks();
    m_smallPopup->close();
}

void frmStockIn::gridFilled()
{
    // No heading or value is cut short ("SNO", a whole handset code, the category).
    for (int column = 1; column < m_lines->columnCount(); ++column) {
        if (m_grid->isColumnHidden(column))
            continue;
        // Fitting to the contents can also narrow a column, so the larger width wins: designed 90
        // and contents 120 give 120, while contents 60 leave 90. Hidden columns are skipped and
        // stay hidden.
        const int designed = m_grid->columnWidth(column);
        m_grid->resizeColumnToContents(column);
        m_grid->setColumnWidth(column, std::max(designed, m_grid->columnWidth(column)));
    }
}

void frmStockIn::balancesChanged()
{
    // The walk-in seller is paid in full.
    m_totals->showBalance(m_party->previousBalance(), m_party->walkIn(), m_editingSaved);
}

void frmStockIn::releaseItemLocks()
{
    // Undoes what takeItem locks. The flag and the boxes must change together, because the
    // look-ups use the flag to choose the next box.
    m_codesLocked = false;
    m_companyCode->setReadOnly(false);
    m_modelCode->setReadOnly(false);
    m_category->setEnabled(true);
}

void frmStockIn::setLineEditing(bool editing)
{
    // The flag does more than colour the row: while it is set, imeiEnter skips its stock and
    // duplicate checks and keepImei does not ask about the check digit.
    m_lineEditing = editing;
    m_entry->paintEditing(editing);
}

Rows frmStockIn::findParties(const QString &typed)
{
    return findSuppliers(m_db, typed);
}

void frmStockIn::partyTaken(bool fromList)
{
    // A supplier found by typing leads to the item type, so the kind of item is chosen first. One
    // picked from the list leads straight into the item's details, or to the name for the walk-in
    // seller, whose details are typed by hand.
    if (!fromList) {
        if (isHandset())
            newHandsetCode();
        m_itemType->setFocus();
        return;
    }
    // The quantity is fixed at one here whatever the item type; for an accessory, takeItem or the
    // model look-up opens the box again.
    m_qty->setText("1");
    m_qty->setReadOnly(true);
    if (isHandset())
        newHandsetCode();
    if (m_party->walkIn()) {
        m_name->setFocus();
        m_name->selectAll();
    } else {
        m_companyCode->setFocus();
    }
}

void frmStockIn::save()
{
    // The header is filled once and used by both the check and the posting, so what was checked is
    // what gets saved.
    PurchaseHeader header;
    header.supplierCode = m_code->text();
    m_party->copyDetailsTo(header);
    header.number = m_number;
    header.date = m_party->date();
    header.payment = m_payment->text();
    header.editingSaved = m_editingSaved;
    header.userId = m_state.CurrentUserId;
    header.compN = m_state.CompN;
    // Details already filled in are locked and empty ones stay open, so that missing details can
    // still be typed if the save is refused.
    if (m_saveState != 2) {
        for (QLineEdit *party : {m_address, m_cnic, m_contact})
            party->setReadOnly(!party->text().isEmpty());
    }
    // The check runs first, as an argument. The posting is passed as a function, so its time stamp
    // is taken when it runs and not when the button was pressed.
    saveDocument(
        checkPurchaseBeforeSave(m_db, header, m_saveState),
        [&] {
            const PurchaseSaved saved = savePurchase(m_db, header, QDateTime::currentDateTime());
            return DocumentSaved{saved.number, saved.supplier, saved.total};
        },
        [this](const DocumentSaved &) {
            // After a save the header is locked and the cursor waits in the payment box with its
            // text selected, ready to be typed over.
            m_party->lockAll();
            setLineEditing(false);
            m_payment->setFocus();
            m_payment->selectAll();
        });
}

void frmStockIn::postPayment()
{
    // If the payment was not posted the cursor is not moved on and the balance shown stays as it
    // was.
    if (!postSettled("purchase", "Payment?"))
        return;
    m_totals->showNetBalance(m_party->previousBalance());
    m_code->setFocus();
}

void frmStockIn::EditCard(int number)
{
    // The cursor moves to the code box only when the purchase was loaded.
    if (loadSaved(number, "QStockIn"))
        m_itemCode->setFocus();
}

} // namespace celvano
