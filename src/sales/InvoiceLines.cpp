/*
 * Turns a picked item and the typed texts into an entry row, checks it, and keeps it as a scratch
 * line of one computer until the invoice is posted. Amounts stay text in the entry, so each step
 * reads them for itself. Storing does not run the checks, so a caller has to run them first. The
 * scratch work goes to shared routines, told by invoiceKind() which tables to use.
 */
#include "sales/InvoiceLines.h"

#include "foundation/Amounts.h"
#include "foundation/Routines.h"
#include "sales/InvoicePosting.h"

namespace celvano {

namespace {
EntryText entryText(const InvoiceEntry &e)
{
    return {e.code,      e.productName, e.companyCode, e.companyName,
            e.modelCode, e.modelName,   e.quantity,    e.sale};
}
} // namespace

InvoiceEntry invoiceEntry(const PickedItem &item, int sno, const QString &quantity,
                          const QString &sale)
{
    const EntryText text = entryText(item, quantity, sale);
    InvoiceEntry e;
    e.sno = sno;
    e.code = text.code;
    e.productName = text.name;
    e.companyCode = text.companyCode;
    e.companyName = text.companyName;
    e.modelCode = text.modelCode;
    e.modelName = text.modelName;
    e.quantity = quantity;
    e.sale = sale;
    // Fifteen digits keep a cost like 1234567.89 whole; the default six would give 1.23457e+06,
    // and lossQuestion would then compare the price with 1234570.
    e.cost = QString::number(item.cost, 'g', 15);
    e.imei = item.imei;
    e.itemType = item.itemType;
    e.inHand = item.qty;
    return e;
}

PickCheck checkPickedDevice(Database &db, const QString &compN, const PickedItem &device,
                            bool anyComputer)
{
    // Only handsets are stopped here for lack of stock; other goods are measured against their
    // quantity in checkInHand.
    if (device.handset() && device.qty <= 0)
        return {PickCheck::Refuse,
                {"This mobile device is not present is stock. Cannot sale it.",
                 "Not Present",
                 MessageIcon::Error,
                 {}}};
    return checkAlreadyEntered(db, invoiceKind(), device, anyComputer ? QString() : compN);
}

Check checkInvoiceEntry(const InvoiceEntry &e)
{
    double qty = 0, sale = 0;
    return checkEntry(entryText(e), qty, sale);
}

Check checkInHand(const InvoiceEntry &e, bool editingSaved, double oldQty)
{
    // Outside an edit the old quantity is passed as 0, so a value left over from an earlier edit
    // cannot change the result.
    return celvano::checkInHand(e.inHand, readNumber(e.quantity), editingSaved ? oldQty : 0.0);
}

Check checkSalePrice(const InvoiceEntry &e)
{
    return checkPriceGiven(readNumber(e.sale));
}

std::optional<QString> lossQuestion(const InvoiceEntry &e)
{
    const double sale = readNumber(e.sale), cost = readNumber(e.cost);
    // Selling 3 at 90 that cost 100 each asks about a loss of 30. A price equal to the cost asks
    // nothing.
    if (sale < cost)
        return QStringLiteral("You have loss of Rs. %1. Do you want to proceed?")
            .arg(readNumber(e.quantity) * (cost - sale));
    return std::nullopt;
}

// All three amounts are read before anything is stored, so a refused one leaves the scratch lines
// as they were.
int storeInvoiceLine(Database &db, const QString &compN, const InvoiceEntry &e)
{
    ScratchLine line;
    line.sno = e.sno;
    // Read whole, whatever path brought the entry: "1e20" is not a price of 1.
    line.qty = amountOrRefuse(e.quantity, "Qty", "Text19");
    line.sale = amountOrRefuse(e.sale, "S.Price", "Text16");
    line.cost = amountOrRefuse(e.cost, "Cost", "Text15");
    PickedItem &item = line.item;
    item.code = e.code;
    item.name = e.productName;
    item.companyCode = qint64(readNumber(e.companyCode));
    item.companyName = e.companyName;
    item.modelCode = qint64(readNumber(e.modelCode));
    item.modelName = e.modelName;
    item.imei = e.imei;
    item.itemType = e.itemType;
    return storeScratchLine(db, invoiceKind(), compN, line);
}

void deleteInvoiceLine(Database &db, const QString &compN, int sno)
{
    deleteScratchLine(db, invoiceKind(), compN, sno);
}

void clearInvoiceLines(Database &db, const QString &compN)
{
    clearDocumentLines(db, invoiceKind(), compN);
}

int nextInvoiceSNo(Database &db, const QString &compN)
{
    return nextScratchSNo(db, invoiceKind(), compN);
}

InvoiceTotals invoiceTotals(Database &db, const QString &compN)
{
    return scratchTotals(db, invoiceKind(), compN);
}

} // namespace celvano
