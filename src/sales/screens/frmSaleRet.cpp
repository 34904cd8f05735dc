/*
 * Adapts the shared return screen to goods coming back from customers. The base screen is given
 * the sale return's document kind and captions, and calls back here to search items and customers,
 * to check a picked item and to describe its last sale. That check can refuse an item, while the
 * note about its sale only informs.
 */
#include "sales/screens/frmSaleRet.h"

#include "foundation/Database.h"
#include "foundation/Display.h"
#include "foundation/screens/EntryScreenParts.h"
#include "masterdata/Lookups.h"
#include "sales/SaleReturnPosting.h"

#include <QLineEdit>

namespace celvano {

frmSaleRet::frmSaleRet(AppState &state, ScreenHost &main)
    : ReturnScreen(state, main, saleReturn(),
                   {"frmSaleRet",
                    "Sale  Return",
                    "SALE RETURN",
                    {"Customer:", "SR No.", "lblSRNo", "Label14", "Balance", "lblTime", 1245, 2460,
                     [db = state.db](qint64 cid) { return customerBalance(*db, cid); }},
                    "Customer",
                    "S.Price",
                    false,
                    "Sale Ret View",
                    "frmSaleRetVw",
                    "Do you want to save this InvoiceR?",
                    SaleSection,
                    Heading::Sale})
{
}

Rows frmSaleRet::searchItems(const QString &text)
{
    // What comes back has left the shop: every device is searched.
    return findStock(m_db, text, false);
}

Rows frmSaleRet::findParties(const QString &typed)
{
    return findCustomers(m_db, typed);
}

Check frmSaleRet::checkPicked(const PickedItem &item, bool)
{
    // The flag passed in is not used: the same check applies however the item was picked.
    return checkSaleReturnItem(m_db, item);
}

std::pair<QString, bool> frmSaleRet::pickedNote(const PickedItem &item)
{
    const std::optional<SaleOrigin> sale = lastSaleOf(m_db, item.code);
    // An item never sold gets an empty note and no mark.
    if (!sale)
        return {};
    QString note = QStringLiteral("Sold on Invoice # %1 of %2 to %3 %4 for %5")
                       .arg(sale->invoice)
                       .arg(dateText(sale->date))
                       .arg(sale->customer)
                       .arg(sale->customerName, entry::amount(sale->sale));
    // Information only: the clerk decides whether a return from someone else stands.
    const QString code = m_party->code()->text().trimmed();
    // Sold to customer 12 with 15 in the code box, the note gains its warning and the result is
    // true; with no customer entered yet there is nothing to compare.
    const bool otherBuyer = !code.isEmpty() && toWhole(code) != sale->customer;
    if (otherBuyer)
        note += QStringLiteral(". Not bought by this customer.");
    return {note, otherBuyer};
}

} // namespace celvano
