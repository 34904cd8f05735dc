#pragma once

#include "foundation/DocumentPosting.h"
#include "returns/ReturnLines.h"

namespace celvano {

// Goods sent back to a supplier (lines under entry in TempPR, saved to PRetM and
// PReturn, ledger rows with Loc 2): they leave the stock, and the shop owes the
// supplier their return price less. A handset goes back only from stock. Lines are
// stored with storeDeviceLine and the return saved with postDocument.
const DocumentKind &purchaseReturnKind();
// The same with its view (QStockRet) and voucher (rptPReturn).
const ReturnKind &purchaseReturn();

// Saved purchase returns as their view reads and prints them.
const ViewedDocument &purchaseReturnViewed();

// A handset picked that was no longer in stock when it was read.
Check checkReturnStock(const PickedItem &item);
// More than the stock in hand of the item (when it was picked) cannot go back.
Check checkReturnInHand(const PickedItem &item, const QString &quantity);

} // namespace celvano
