// The entry row of the invoice screen: the stock search and pick list, the checks on
// a picked device, storing, editing and deleting lines, and the keyboard flow.
#include "sales/screens/frmInvoice.h"

#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/screens/EntryRow.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/PartyHeader.h"
#include "foundation/screens/PickedEntry.h"
#include "foundation/screens/PopupList.h"
#include "masterdata/Lookups.h"
#include "sales/ScanAnswer.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace celvano {

using entry::amount;

void frmInvoice::fillKeyFlow()
{
    m_keys.enter(m_code, [this] { partyLookup(); });
    m_keys.enter(m_search, [this] { stockSearch(); });
    m_keys.enterTo(m_qty, m_sale);
    m_keys.enter(m_sale, [this] { storeLine(); });
    m_keys.enter(m_payment, [this] { postReceipt(); });
    m_row->fillKeyFlow(m_keys, m_itemCode, m_contact);
}

void frmInvoice::stockSearch()
{
    if (m_saveState == 2 && !m_search->text().trimmed().isEmpty()) {
        // The saved invoice is in the books: the scan is the next customer's first line.
        const QString scanned = m_search->text();
        startNextInvoice();
        m_search->setText(scanned);
        m_search->setFocus();
    }
    runReportingErrors(this, [&] {
        const Rows rows = findStock(m_db, m_search->text());
        if (rows.size() == 1) {
            pick(pickedItem(rows.front()), true);
            return;
        }
        if (rows.empty()) {
            nothingInStock();
            return;
        }
        m_popupParties = false;
        PickedEntry::list(m_popup, rows, false);
    });
}

// A whole IMEI that finds nothing says why, and waits for the next scan to replace it;
// any other text leaves the fields open for typing.
void frmInvoice::nothingInStock()
{
    m_popup->close();
    const Check answer = notInStockAnswer(m_db, m_search->text());
    if (!answer) {
        m_row->companyCode->setFocus();
        return;
    }
    showRefusal(this, *answer);
    m_search->setFocus();
    m_search->selectAll();
}

// Runs the checks on a picked device and fills the entry row when it is taken.
bool frmInvoice::pick(const PickedItem &device, bool anyComputer)
{
    const PickCheck check = checkPickedDevice(m_db, m_state.CompN, device, anyComputer);
    if (check.outcome == PickCheck::Refuse) {
        showRefusal(this, check.message);
        return false;
    }
    if (check.outcome == PickCheck::Ask &&
        !askQuestion(this, check.message.text, check.message.title, false))
        return false;
    m_picked = device;
    m_row->show(device, device.sale);
    m_costHint->setText("C : " + amount(device.cost));
    return true;
}

void frmInvoice::itemChosen(int index)
{
    const PickedItem device = pickedItem(m_popup->row(index));
    if (pick(device, false)) {
        m_popup->close();
        (device.handset() ? m_sale : m_qty)->setFocus();
    } else {
        m_popup->setFocus();
    }
}

void frmInvoice::storeLine()
{
    // The line is the item as it was picked, with the quantity and price typed.
    const InvoiceEntry e =
        invoiceEntry(m_picked, int(readNumber(m_sno->text())), m_qty->text(), m_sale->text());
    if (refused(checkInvoiceEntry(e)))
        return;
    runReportingErrors(this, [&] {
        if (refused(checkInHand(e, m_editingSaved, m_oldQty)) || refused(checkSalePrice(e)))
            return;
        if (const auto question = lossQuestion(e)) {
            if (!askQuestion(this, *question, "Loss in Item", false)) {
                m_sale->setFocus();
                return;
            }
        }
        lineStored(storeInvoiceLine(m_db, m_state.CompN, e));
    });
}

void frmInvoice::rowEmptied()
{
    m_oldQty = 0;
}

void frmInvoice::lineBroughtBack()
{
    m_oldQty = readNumber(m_qty->text());
}

} // namespace celvano
