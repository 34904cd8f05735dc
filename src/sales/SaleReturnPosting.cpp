#include "sales/SaleReturnPosting.h"

namespace celvano {

const DocumentKind &saleReturnKind()
{
    // The item's device row takes the line's prices, as at a sale; only the casual
    // customer's details are the return's to write.
    static const DocumentKind kind{.scratch = "TempSR",
                                   .master = "InvR",
                                   .number = "InvNo",
                                   .lines = "InvoiceR",
                                   .lineExtra = LineExtra::Profit,
                                   .devices = DeviceWrite::NamesAndPrices,
                                   .stock = StockDirection::In,
                                   .side = PartySide::Customer,
                                   .partyWrite = PartyWrite::CasualOnly,
                                   .loc = 2,
                                   .details = "Sale Return Invoice # :",
                                   .settlesInFull = true};
    return kind;
}

} // namespace celvano
