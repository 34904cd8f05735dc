#include "purchasing/PurchaseReturnPosting.h"

namespace celvano {

const DocumentKind &purchaseReturnKind()
{
    // A return never changes the prices stored for an item; only the casual supplier's
    // details are the return's to write.
    static const DocumentKind kind{.scratch = "TempPR",
                                   .master = "PRetM",
                                   .number = "Crd",
                                   .lines = "PReturn",
                                   .devices = DeviceWrite::Names,
                                   .stock = StockDirection::Out,
                                   .side = PartySide::Supplier,
                                   .partyWrite = PartyWrite::CasualOnly,
                                   .loc = 2,
                                   .details = "Purchase Return card  # :",
                                   .settlesInFull = true};
    return kind;
}

} // namespace celvano
