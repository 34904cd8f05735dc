/*
 * Describes the purchase return to the shared posting and viewing code as constant data, and adds
 * two stock checks for the picked item. The three descriptors build on one another: the viewed
 * document is made from the return kind, and that from the document kind, each constructed once at
 * its first call.
 */
#include "purchasing/PurchaseReturnPosting.h"

#include "foundation/Routines.h"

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

const ReturnKind &purchaseReturn()
{
    static const ReturnKind kind{purchaseReturnKind(), "QStockRet", "rptPReturn",
                                 "purchase return"};
    return kind;
}

const ViewedDocument &purchaseReturnViewed()
{
    static const ViewedDocument doc = returnViewed(purchaseReturn());
    return doc;
}

Check checkReturnStock(const PickedItem &item)
{
    // Only a handset is refused here. An accessory with nothing in hand passes and is left to the
    // quantity check below.
    if (item.handset() && item.qty <= 0)
        return Refusal{"This mobile device is not present is stock. Cannot return.",
                       "Not Present",
                       MessageIcon::Error,
                       {}};
    return std::nullopt;
}

Check checkReturnInHand(const PickedItem &item, const QString &quantity)
{
    // The limit is the quantity read when the item was picked; the stock is not queried again
    // here.
    return checkInHand(item.qty, readNumber(quantity));
}

} // namespace celvano
