#pragma once

#include "foundation/DocumentPosting.h"
#include "returns/ReturnLines.h"

#include <optional>

namespace celvano {

// Goods taken back from a customer (lines under entry in TempSR, saved to InvR and
// InvoiceR, ledger rows with Loc 2): they come back into stock, and the customer owes
// their return price less. A handset comes back only once a sale has taken it out
// (not a return to its supplier). Lines are stored with storeDeviceLine and the
// return saved with postDocument.
const DocumentKind &saleReturnKind();
// The same with its view (QInvoiceR) and voucher (rptSaleRet).
const ReturnKind &saleReturn();

// Saved sale returns as their view reads and prints them.
const ViewedDocument &saleReturnViewed();

// The last sale of an item: where a returned handset comes from.
struct SaleOrigin
{
    int invoice = 0;
    QDate date;
    qint64 customer = 0;
    QString customerName;
    double sale = 0;
    qint64 moveNo = 0; // where the sale stands among the item's moves
};
std::optional<SaleOrigin> lastSaleOf(Database &db, const QString &code);

// A handset offered back by a customer: refused while it is in stock, and unless its
// last way out of the shop was a sale.
Check checkSaleReturnItem(Database &db, const PickedItem &item);

} // namespace celvano
