// The entry row of the return screens: the search and pick list, the checks on a
// picked item, storing, editing and deleting lines, and the keyboard flow.
#include "returns/screens/ReturnScreen.h"

#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/screens/EntryRow.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/PickedEntry.h"
#include "foundation/screens/PopupList.h"
#include "masterdata/Lookups.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace celvano {

using entry::amount;

void ReturnScreen::fillKeyFlow()
{
    m_keys.enter(m_code, [this] { partyLookup(); });
    m_keys.enter(m_search, [this] { search(); });
    m_keys.enterIgnored(m_itemCode);
    m_keys.enterTo(m_qty, m_price);
    m_keys.enter(m_price, [this] { storeLine(); });
    m_row->fillKeyFlow(m_keys, m_code, m_contact);
}

void ReturnScreen::search()
{
    runReportingErrors(this, [&] {
        const Rows rows = searchItems(m_search->text());
        if (rows.size() == 1) {
            // Refused: the next scan replaces the text.
            if (!pick(pickedItem(rows.front()), false))
                focusBox("Text18");
            return;
        }
        if (rows.empty()) {
            m_popup->close();
            m_row->companyCode->setFocus();
            return;
        }
        m_popupParties = false;
        PickedEntry::list(m_popup, rows, m_proposesCost);
    });
}

// Runs the checks on a picked item and fills the entry row when it is taken.
bool ReturnScreen::pick(const PickedItem &item, bool fromList)
{
    if (refused(checkPicked(item, fromList)))
        return false;
    const PickCheck entered = checkAlreadyEntered(m_db, m_kind, item);
    if (entered.outcome == PickCheck::Refuse) {
        showRefusal(this, entered.message);
        return false;
    }
    if (entered.outcome == PickCheck::Ask &&
        !askQuestion(this, entered.message.text, entered.message.title, false))
        return false;
    m_picked = item;
    // A purchase return proposes the cost, a sale return the last sale price.
    m_row->show(item, m_proposesCost ? item.cost : item.sale);
    const auto [note, warning] = pickedNote(item);
    showNote(note, warning);
    return true;
}

void ReturnScreen::showNote(const QString &text, bool warning)
{
    m_note->setText(text);
    m_note->setStyleSheet(warning ? "color: #b3261e; font-weight: bold;" : "color: #0f3d63;");
    m_note->setVisible(!text.isEmpty());
}

void ReturnScreen::itemChosen(int index)
{
    const PickedItem item = pickedItem(m_popup->row(index));
    if (pick(item, true)) {
        m_popup->close();
        (item.handset() ? m_price : m_qty)->setFocus();
    } else {
        m_popup->setFocus();
    }
}

void ReturnScreen::storeLine()
{
    // The line is the item as it was picked, with the quantity and price typed.
    double qty = 0, price = 0;
    if (refused(checkEntry(entryText(m_picked, m_qty->text(), m_price->text()), qty, price)) ||
        refused(checkStoring(m_picked, m_qty->text())) || refused(checkPriceGiven(price)))
        return;
    runReportingErrors(this, [&] {
        try {
            m_nextSNo = storePickedLine(
                m_db, m_kind, m_state.CompN, m_picked,
                {int(readNumber(m_sno->text())), m_picked.code, m_qty->text(), m_price->text()});
        } catch (const RefusedError &e) {
            refused(e.refusal);
            return;
        }
        lineStored(m_nextSNo);
    });
}

void ReturnScreen::rowEmptied()
{
    showNote({}, false);
}

} // namespace celvano
