/*
 * Describes the sale invoice to the shared posting routines and supplies the rule for handsets.
 * The path of an invoice is checkInvoiceBeforeSave, which completes the header, then saveInvoice,
 * which posts it with the scratch lines; a later receipt goes through postInvoiceReceipt, and
 * loadInvoiceForEdit brings a saved invoice back for correction. Posting, receipts and loading all
 * work from the one description in invoiceKind().
 */
#include "sales/InvoicePosting.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/DocumentEntry.h"
#include "foundation/DocumentPosting.h"
#include "foundation/Routines.h"
#include "sales/InvoiceLines.h"

#include <QSet>

namespace celvano {

namespace {

// A handset can leave the shop once: every handset line must still be in stock, or
// already be on the invoice being corrected.
void refuseHandsetsOutOfStock(Database &db, const DocumentKind &, const Rows &lines,
                              const StoredItems &items, int number, bool editingSaved)
{
    // Handsets already accepted in this pass. A second line with the same code is refused even
    // when the handset is in stock.
    QSet<QString> seen;
    for (const Row &line : lines) {
        const QString code = toText(line.value("RNDT"));
        const auto item = items.constFind(code);
        if (item == items.constEnd() || !item->handset)
            continue;
        // A handset on the invoice being corrected may show no stock because that invoice took it
        // out, so its own saved lines count as permission. For a new invoice the query is not run.
        const bool onThisInvoice =
            editingSaved && CountWhere(db, "Invoice", "InvNo = ? and RNDT = ?", {number, code}) > 0;
        const bool inStock = item->qty > 0 || onThisInvoice;
        if (inStock && !seen.contains(code)) {
            seen.insert(code);
            continue;
        }
        // max() over no rows gives null, and the message then leaves out the part about the
        // earlier invoice.
        const QVariant soldOn = db.scalar("select max(InvNo) from Invoice where RNDT = ?", {code});
        throw RefusedError{
            {QStringLiteral("The handset of line %1 (IMEI %2) is no longer in stock%3. "
                            "Delete the line or clear the screen.")
                 .arg(toWhole(line.value("SNO")))
                 .arg(toText(line.value("IME1")))
                 .arg(soldOn.isNull()
                          ? QString()
                          : QStringLiteral(": it was sold on invoice %1").arg(toWhole(soldOn))),
             "Not Present",
             MessageIcon::Error,
             {}}};
    }
}

} // namespace

// Its master row keeps the totals and the balance before it.
const DocumentKind &invoiceKind()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The three master columns named here are also read by name in
    // readInvoiceBalance, so a renamed column must change in both places. The handset rule is
    // reached only through checkLines.
    static const DocumentKind kind{.scratch = "TempInv",
                                   .master = "InvM",
                                   .number = "InvNo",
                                   .lines = "Invoice",
                                   .lineExtra = LineExtra::Profit,
                                   .devices = DeviceWrite::NamesAndPricesOrAdd,
                                   .stock = StockDirection::Out,
                                   .side = PartySide::Customer,
                                   .partyWrite = PartyWrite::Always,
                                   .loc = 1,
                                   .details = "Sale Inv # :",
                                   .ledgerRowMovesOnEdit = true,
                                   .masterTotal = "BillTot",
                                   .masterSettled = "Rec",
                                   .masterOpening = "PrevBal",
                                   .checkLines = &refuseHandsetsOutOfStock};
    return kind;
}

Check checkInvoiceBeforeSave(Database &db, InvoiceHeader &h, int saveState)
{
    // The check works on this copy of the header texts. Address, CNIC and contact are copied back
    // whether or not the save is refused; the code and name in the header stay as they were.
    HeaderText text{h.customerCode, h.name, h.address, h.cnic, h.contact};
    const Check refused = checkHeaderBeforeSave(invoiceTotals(db, h.compN).lines, saveState,
                                                "Customer", text, true, h.customerType);
    h.address = text.address;
    h.cnic = text.cnic;
    h.contact = text.contact;
    return refused;
}

InvoiceSaved saveInvoice(Database &db, const InvoiceHeader &h, const QDateTime &now)
{
    const DocumentSaved saved = postDocument(
        db, invoiceKind(),
        {h.customerCode, h.name, h.address, h.cnic, h.contact, h.number, h.date, h.editingSaved,
         h.userId, h.compN},
        now,
        {.settled = amountOrRefuse(h.received, "RECEIVED:", "LbRec"), .opening = h.prevBalance});
    // Number, party and total come from the posting result, not from the header passed in.
    return InvoiceSaved{saved.number, saved.party, saved.total};
}

void postInvoiceReceipt(Database &db, int number, int customer, const QString &received)
{
    postSettlement(db, invoiceKind(), number, customer, received, "RECEIVED:");
}

LoadedInvoice loadInvoiceForEdit(Database &db, int number, const QString &compN)
{
    const LoadedDocument doc = loadDocumentForEdit(db, invoiceKind(), "QInvoice", number, compN);
    LoadedInvoice loaded;
    loaded.found = doc.found;
    InvoiceHeader &h = loaded.header;
    h.customerCode = doc.header.partyCode;
    copyHeader(doc.header, h);
    h.customerType = doc.partyType;
    h.prevBalance = doc.opening;
    // Eight characters hold hh:mm:ss, so "14:05:09.123" becomes "14:05:09".
    loaded.time = doc.time.left(8);
    loaded.storedBalance = doc.storedBalance;
    loaded.amountReceived = doc.settled;
    loaded.nextSNo = doc.nextSNo;
    return loaded;
}

} // namespace celvano
