#pragma once

#include "foundation/DocumentPosting.h"

namespace celvano {

// Goods taken back from a customer (lines under entry in TempSR, saved to InvR and
// InvoiceR, ledger rows with Loc 2): they come back into stock, and the customer owes
// their return price less. A handset comes back only once it has left the shop.
// Lines are stored with storeDeviceLine and the return saved with postDocument.
const DocumentKind &saleReturnKind();

} // namespace celvano
