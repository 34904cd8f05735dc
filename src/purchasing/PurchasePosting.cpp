#include "purchasing/PurchasePosting.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/DocumentPosting.h"
#include "foundation/Ledger.h"
#include "foundation/Routines.h"
#include "purchasing/PurchaseLines.h"

#include <QRegularExpression>
#include <QSet>

namespace celvano {

namespace {

bool isNumeric(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[0-9]+(\\.[0-9]*)?\\s*$"));
    return number.match(text).hasMatch();
}

// The number of a purchase's row in its supplier's ledger.
qint64 ledgerRowOf(Database &db, int number, int supplier)
{
    return toWhole(db.scalar("select SNO from SuppAcc where RefNo = ? and Loc = 1 and SID = ?",
                             {number, supplier}));
}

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
        if (imei.isEmpty() && QLatin1String(column) != QLatin1String("IME1"))
            continue;
        if (!isValidImei(imei))
            throw imeiRefusal(line, imei, "is not an IMEI of 15 digits.", "IME Invalid");
        if (onDocument.contains(imei))
            throw imeiRefusal(line, imei, "is on this purchase twice.", "Double");
        onDocument.insert(imei);
        if (!db.rows("select RNDT from Devices where (IME1 = ? or IME2 = ? or IME3 = ? or IME4 = ?)"
                     " and Qty > 0 and RNDT <> ?",
                     {imei, imei, imei, imei, line.value("RNDT")})
                 .empty())
            throw imeiRefusal(line, imei, "is already in stock. Cannot receive again.", "Present");
    }
}

// A handset is bought once: lines still on the screen after a save must not be
// posted again as a second purchase of the same handsets.
void refuseHandsetsBoughtBefore(Database &db, const DocumentKind &, const Rows &lines, int number,
                                bool)
{
    QSet<QString> onDocument;
    for (const Row &line : lines) {
        if (toWhole(line.value("ITM")) != MobileDevice)
            continue;
        refuseImeisInStockOrTwice(db, line, onDocument);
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

// The purchase brings its items in and creates their device rows; it owes the
// supplier its total less the payment made. The casual supplier 0 is not written.
const DocumentKind &purchaseKind()
{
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

Refusal supplierRefusal(const char *text, const char *focus)
{
    return {text, "Supplier", MessageIcon::Error, focus};
}

} // namespace

Check checkPurchaseBeforeSave(Database &db, const PurchaseHeader &h, int saveState)
{
    if (purchaseTotals(db, h.compN).lines == 0)
        return Refusal{"No record to save.", "No Record", MessageIcon::Error, "Text3"};
    if (saveState == 2)
        return Refusal{"Record already saved.", "Saved", MessageIcon::Information, {}};
    if (h.supplierCode.trimmed().isEmpty())
        return supplierRefusal("Enter Supplier Code please.", "Text1");
    if (!isNumeric(h.supplierCode))
        return supplierRefusal("Enter correc Code please.", "Text1");
    if (h.name.trimmed().isEmpty())
        return supplierRefusal("Enter Supplier Name, please.", "Text2");
    if (h.address.trimmed().isEmpty())
        return supplierRefusal("Enter Supplier Address, please.", "Text3");
    if (h.cnic.trimmed().isEmpty())
        return supplierRefusal("Enter Supplier CNIC, please.", "Text4");
    if (h.contact.trimmed().isEmpty())
        return supplierRefusal("Enter Supplier Contact, please.", "Text5");
    return std::nullopt;
}

PurchaseSaved savePurchase(Database &db, const PurchaseHeader &h, const QDateTime &now)
{
    const DocumentSaved saved =
        postDocument(db, purchaseKind(),
                     {h.supplierCode, h.name, h.address, h.cnic, h.contact, h.number, h.date,
                      h.editingSaved, h.userId, h.compN},
                     now, {.settled = amountOrRefuse(h.payment, "Payment:", "LbRec")});
    return PurchaseSaved{saved.number, saved.party, saved.total};
}

void postPurchasePayment(Database &db, int number, int supplier, const QString &payment)
{
    const double paid = amountOrRefuse(payment, "Payment:", "LbRec");
    db.posting([&] {
        db.run("update SuppAcc set AmtPaid = ? where RefNo = ? and Loc = 1 and SID = ?",
               {paid, number, supplier});
        RecalcSupplierLedgerFrom(db, supplier, ledgerRowOf(db, number, supplier));
    });
}

LoadedPurchase loadPurchaseForEdit(Database &db, int number, const QString &compN)
{
    LoadedPurchase loaded;
    db.posting([&] {
        clearPurchaseLines(db, compN);
        const Rows rows = db.rows("select * from QStockIn where CRD = ? order by SNO", {number});
        if (rows.empty())
            return;
        const Row &first = rows.front();
        PurchaseHeader &h = loaded.header;
        h.supplierCode = toText(first.value("SID"));
        h.name = toText(first.value("SName"));
        h.address = toText(first.value("Address"));
        h.cnic = toText(first.value("CNIC"));
        h.contact = toText(first.value("Contact"));
        h.number = number;
        h.date = toDate(first.value("Dat"));
        h.editingSaved = true;
        h.compN = compN;
        loadDocumentLines(db, QStringLiteral("TempPurch"), rows, compN);
        loaded.found = true;
        loaded.storedBalance = GetValue(db, "Supplier", "Balance", "SID = ?", {first.value("SID")});
        loaded.amountPaid =
            toNumber(GetValue(db, "SuppAcc", "AmtPaid", "RefNo = ? and Loc = 1", {number}));
        loaded.nextSNo = nextPurchaseSNo(db, compN);
    });
    return loaded;
}

} // namespace celvano
