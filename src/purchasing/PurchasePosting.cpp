/*
 * Describes a purchase to the shared document routines and translates between their types and
 * those of the purchase screen. purchaseKind() names the tables, the direction of stock and the
 * line check; saving, paying and loading all pass it on, so a change there reaches each of them.
 * The lines come from the scratch table by computer, not from the header. The line check refuses
 * by throwing a RefusedError, while checkPurchaseBeforeSave returns its refusal.
 */
#include "purchasing/PurchasePosting.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/DocumentEntry.h"
#include "foundation/DocumentPosting.h"
#include "foundation/Routines.h"
#include "purchasing/PurchaseLines.h"

#include <QSet>

namespace celvano {

namespace {

// Only builds the error; the caller throws it.
RefusedError imeiRefusal(const Row &line, const QString &imei, const QString &why,
                         const char *title)
{
    return RefusedError{{QStringLiteral("The handset of line %1 (IMEI %2) %3")
                             .arg(toWhole(line.value("SNO")))
                             .arg(imei, why),
                         title,
                         MessageIcon::Error,
                         {}}};
}

// Whatever brought a handset's line here, its IMEIs are 15 digits, on the document
// once, and of no handset in stock but its own. One indexed look-up per IMEI.
void refuseImeisInStockOrTwice(Database &db, const Row &line, QSet<QString> &onDocument)
{
    for (const char *column : {"IME1", "IME2", "IME3", "IME4"}) {
        const QString imei = toText(line.value(column)).trimmed();
        // IME1 is required, so an empty one goes on to the 15-digit test and is refused there. The
        // other three may be empty.
        if (imei.isEmpty() && QLatin1String(column) != QLatin1String("IME1"))
            continue;
        if (!isValidImei(imei))
            throw imeiRefusal(line, imei, "is not an IMEI of 15 digits.", "IME Invalid");
        // The set is shared by all lines of the purchase, so it finds a repeat within one handset
        // as well as between two.
        if (onDocument.contains(imei))
            throw imeiRefusal(line, imei, "is on this purchase twice.", "Double");
        onDocument.insert(imei);
        // RNDT <> ? leaves out the handset's own record. Without it, a saved purchase could not be
        // saved again, as its handsets are in stock already.
        if (!db.rows("select RNDT from Devices where (IME1 = ? or IME2 = ? or IME3 = ? or IME4 = ?)"
                     " and Qty > 0 and RNDT <> ?",
                     {imei, imei, imei, imei, line.value("RNDT")})
                 .empty())
            throw imeiRefusal(line, imei, "is already in stock. Cannot receive again.", "Present");
    }
}

// A handset is bought once: lines still on the screen after a save must not be
// posted again as a second purchase of the same handsets.
void refuseHandsetsBoughtBefore(Database &db, const DocumentKind &, const Rows &lines,
                                const StoredItems &, int number, bool)
{
    QSet<QString> onDocument;
    for (const Row &line : lines) {
        // Only handsets are unique pieces; other items may be bought again under the same code.
        if (toWhole(line.value("ITM")) != MobileDevice)
            continue;
        refuseImeisInStockOrTwice(db, line, onDocument);
        // The purchase's own number is left out: saving purchase 12 again passes, but a handset of
        // purchase 12 on purchase 13 is refused.
        const QVariant other = db.scalar("select CRD from Purchase where RNDT = ? and CRD <> ?",
                                         {line.value("RNDT"), number});
        if (other.isValid())
            throw RefusedError{
                {QStringLiteral("The handset of line %1 (IMEI %2) is already on purchase %3. "
                                "Clear the screen to start a new purchase.")
                     .arg(toWhole(line.value("SNO")))
                     .arg(toText(line.value("IME1")))
                     .arg(toWhole(other)),
                 "Saved",
                 MessageIcon::Error,
                 {}}};
    }
}

} // namespace

// The casual supplier 0 is not written.
const DocumentKind &purchaseKind()
{
    // Made on the first call and shared afterwards, so the returned reference stays valid.
    static const DocumentKind kind{.scratch = "TempPurch",
                                   .master = "PurchM",
                                   .number = "CRD",
                                   .lines = "Purchase",
                                   .lineExtra = LineExtra::ItemType,
                                   .devices = DeviceWrite::Create,
                                   .stock = StockDirection::In,
                                   .side = PartySide::Supplier,
                                   .partyWrite = PartyWrite::KnownOnly,
                                   .loc = 1,
                                   .details = "Purchase card  # :",
                                   .checkLines = &refuseHandsetsBoughtBefore};
    return kind;
}

// Counts the lines in this computer's scratch table, so a row typed but not yet stored does not
// count.
Check checkPurchaseBeforeSave(Database &db, const PurchaseHeader &h, int saveState)
{
    HeaderText text{h.supplierCode, h.name, h.address, h.cnic, h.contact};
    return checkHeaderBeforeSave(purchaseTotals(db, h.compN).lines, saveState, "Supplier", text);
}

PurchaseSaved savePurchase(Database &db, const PurchaseHeader &h, const QDateTime &now)
{
    // The payment text is turned into an amount while the arguments are built, before postDocument
    // starts, so a refusal of it comes before anything is posted.
    const DocumentSaved saved =
        postDocument(db, purchaseKind(),
                     {h.supplierCode, h.name, h.address, h.cnic, h.contact, h.number, h.date,
                      h.editingSaved, h.userId, h.compN},
                     now, {.settled = amountOrRefuse(h.payment, "Payment:", "LbRec")});
    return PurchaseSaved{saved.number, saved.party, saved.total};
}

void postPurchasePayment(Database &db, int number, int supplier, const QString &payment)
{
    postSettlement(db, purchaseKind(), number, supplier, payment, "Payment:");
}

LoadedPurchase loadPurchaseForEdit(Database &db, int number, const QString &compN)
{
    const LoadedDocument doc = loadDocumentForEdit(db, purchaseKind(), "QStockIn", number, compN);
    LoadedPurchase loaded;
    // The caller has to look at found first; the other fields are copied whether or not the
    // purchase exists.
    loaded.found = doc.found;
    // The shared header calls this field partyCode, so it is copied by hand beside copyHeader.
    loaded.header.supplierCode = doc.header.partyCode;
    copyHeader(doc.header, loaded.header);
    loaded.storedBalance = doc.storedBalance;
    loaded.amountPaid = doc.settled;
    loaded.nextSNo = doc.nextSNo;
    return loaded;
}

} // namespace celvano
