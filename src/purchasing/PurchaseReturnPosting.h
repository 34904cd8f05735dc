#pragma once

#include "foundation/DocumentPosting.h"

namespace celvano {

// Goods sent back to a supplier (lines under entry in TempPR, saved to PRetM and
// PReturn, ledger rows with Loc 2): they leave the stock, and the shop owes the
// supplier their return price less. A handset goes back only from stock. Lines are
// stored with storeDeviceLine and the return saved with postDocument.
const DocumentKind &purchaseReturnKind();

} // namespace celvano
