#include "sales/InvoicePosting.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/DocumentPosting.h"
#include "foundation/Ledger.h"
#include "foundation/Routines.h"
#include "sales/InvoiceLines.h"

#include <QRegularExpression>
#include <QSet>

namespace celvano {

namespace {

bool isNumeric(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[0-9]+(\\.[0-9]*)?\\s*$"));
    return number.match(text).hasMatch();
}

Refusal customerRefusal(const char *text, const char *focus)
{
    return {text, "Customer", MessageIcon::Error, focus};
}

// A handset can leave the shop once: every handset line must still be in stock, or
// already be on the invoice being corrected.
void refuseHandsetsOutOfStock(Database &db, const DocumentKind &, const Rows &lines, int number,
                              bool editingSaved)
{
    QSet<QString> seen;
    for (const Row &line : lines) {
        const QString code = toText(line.value("RNDT"));
        const Rows device = db.rows("select ITM, Qty from Devices where RNDT = ?", {code});
        if (device.empty() || toWhole(device[0].value(0)) != 0)
            continue;
        const bool onThisInvoice =
            editingSaved && CountWhere(db, "Invoice", "InvNo = ? and RNDT = ?", {number, code}) > 0;
        const bool inStock = toNumber(device[0].value(1)) > 0 || onThisInvoice;
        if (inStock && !seen.contains(code)) {
            seen.insert(code);
            continue;
        }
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

// The invoice takes its items out of stock and gives them the line's prices; the
// customer owes its total less what was received. Its master row keeps the totals and
// the balance before it.
const DocumentKind &invoiceKind()
{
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

} // namespace

Check checkInvoiceBeforeSave(Database &db, InvoiceHeader &h, int saveState)
{
    if (invoiceTotals(db, h.compN).lines == 0)
        return Refusal{"No record to save.", "No Record", MessageIcon::Error, "Text3"};
    if (saveState == 2)
        return Refusal{"Record already saved.", "Saved", MessageIcon::Information, {}};
    if (h.customerCode.trimmed().isEmpty())
        return customerRefusal("Enter Customer Code please.", "Text1");
    if (!isNumeric(h.customerCode))
        return customerRefusal("Enter correct Code please.", "Text1");
    if (h.name.trimmed().isEmpty())
        return customerRefusal("Enter Customer Name, please.", "Text2");
    if (h.customerType != 0) {
        if (h.address.trimmed().isEmpty())
            h.address = "Local";
        if (h.cnic.trimmed().isEmpty())
            h.cnic = "000";
        if (h.contact.trimmed().isEmpty())
            h.contact = "000";
        return std::nullopt;
    }
    if (h.address.trimmed().isEmpty())
        return customerRefusal("Enter Customer Address, please.", "Text3");
    if (h.cnic.trimmed().isEmpty())
        return customerRefusal("Enter Customer CNIC, please.", "Text4");
    if (h.contact.trimmed().isEmpty())
        return customerRefusal("Enter Customer Contact, please.", "Text5");
    return std::nullopt;
}

InvoiceSaved saveInvoice(Database &db, const InvoiceHeader &h, const QDateTime &now)
{
    const DocumentSaved saved = postDocument(
        db, invoiceKind(),
        {h.customerCode, h.name, h.address, h.cnic, h.contact, h.number, h.date, h.editingSaved,
         h.userId, h.compN},
        now,
        {.settled = amountOrRefuse(h.received, "RECEIVED:", "LbRec"), .opening = h.prevBalance});
    return InvoiceSaved{saved.number, saved.party, saved.total};
}

void postInvoiceReceipt(Database &db, int number, int customer, const QString &received)
{
    const double amount = amountOrRefuse(received, "RECEIVED:", "LbRec");
    db.posting([&] {
        db.run("update CustAcc set AmtRec = ? where RefNo = ? and Loc = 1 and CID = ?",
               {amount, number, customer});
        db.run("update InvM set Rec = ? where InvNo = ?", {amount, number});
        RecalcCustomerLedgerFrom(
            db, customer,
            toWhole(db.scalar("select SNO from CustAcc where RefNo = ? and Loc = 1 and CID = ?",
                              {number, customer})));
    });
}

LoadedInvoice loadInvoiceForEdit(Database &db, int number, const QString &compN)
{
    LoadedInvoice loaded;
    db.posting([&] {
        clearInvoiceLines(db, compN);
        const Rows rows = db.rows("select * from QInvoice where InvNo = ? order by SNO", {number});
        if (rows.empty())
            return;
        const Row &first = rows.front();
        InvoiceHeader &h = loaded.header;
        h.customerCode = toText(first.value("CID"));
        h.name = toText(first.value("CName"));
        h.address = toText(first.value("Address"));
        h.cnic = toText(first.value("CNIC"));
        h.contact = toText(first.value("Contact"));
        h.number = number;
        h.date = toDate(first.value("Dat"));
        h.editingSaved = true;
        h.compN = compN;
        h.customerType =
            int(toWhole(GetValue(db, "Customer", "Typ", "CID = ?", {first.value("CID")})));
        h.prevBalance = toNumber(GetValue(db, "InvM", "PrevBal", "InvNo = ?", {number}));
        loaded.time = toText(first.value("STime")).left(8);
        loaded.storedBalance = GetValue(db, "Customer", "Balance", "CID = ?", {first.value("CID")});
        loadDocumentLines(db, QStringLiteral("TempInv"), rows, compN);
        loaded.found = true;
        loaded.amountReceived =
            toNumber(GetValue(db, "CustAcc", "AmtRec", "RefNo = ? and Loc = 1", {number}));
        loaded.nextSNo = nextInvoiceSNo(db, compN);
    });
    return loaded;
}

} // namespace celvano
