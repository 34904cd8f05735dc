#include "purchasing/screens/frmStockRet.h"

#include "masterdata/Lookups.h"
#include "purchasing/PurchaseReturnPosting.h"

namespace celvano {

frmStockRet::frmStockRet(AppState &state, ScreenHost &main)
    : ReturnScreen(state, main, purchaseReturn(),
                   {"frmStockRet",
                    "Stock Return",
                    "STOCK RETURN",
                    {"Supplier:", "PR No.", "lblPRNo", "Label14", "Balance:", "Label13", 1245, 2460,
                     [db = state.db](qint64 sid) { return supplierBalance(*db, sid); }},
                    "Supplier",
                    "C.Price",
                    true,
                    "Stock Ret View",
                    "frmPRView",
                    "Do you want to save this PReturn?",
                    PurchaseSection,
                    Heading::Purchase})
{
}

Rows frmStockRet::searchItems(const QString &text)
{
    // Only what is in stock can go back.
    return findStock(m_db, text, true);
}

Rows frmStockRet::findParties(const QString &typed)
{
    return findSuppliers(m_db, typed);
}

Check frmStockRet::checkPicked(const PickedItem &item, bool fromList)
{
    // A single search hit is in stock already; a pick list lists what was in stock.
    return fromList ? checkReturnStock(item) : std::nullopt;
}

Check frmStockRet::checkStoring(const PickedItem &item, const QString &quantity)
{
    return checkReturnInHand(item, quantity);
}

} // namespace celvano
