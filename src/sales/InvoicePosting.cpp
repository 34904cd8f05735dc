#include "sales/InvoicePosting.h"

#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "foundation/Parties.h"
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
void refuseHandsetsOutOfStock(Database &db, const Rows &lines, int number, bool editingSaved)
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
    return db.posting([&] {
        const int customer = int(readNumber(h.customerCode));
        const QString name = h.name.trimmed(), address = h.address.trimmed(),
                      cnic = h.cnic.trimmed(), contact = h.contact.trimmed();
        const Rows lines = db.rows(
            "select SNO, RNDT, PName, CMP, MDID, IME1, IME2, IME3, IME4, Cost, Sale, Qty, Net"
            " from TempInv where CompN = ? order by SNO",
            {h.compN});
        if (lines.empty())
            throw RefusedError{{"No record to save.", "No Record", MessageIcon::Error, "Text3"}};

        const int number = h.editingSaved ? h.number : int(NextNo(db, "InvM", "InvNo"));
        refuseHandsetsOutOfStock(db, lines, number, h.editingSaved);

        writeParty(db, PartySide::Customer, customer, name, address, cnic, contact);

        // Codes taken off a corrected invoice are recounted too; its former customer,
        // if it moved to another, is recomputed as well.
        QStringList codes;
        const QVariant formerCustomer =
            db.scalar("select CID from CustAcc where RefNo = ? and Loc = 1", {number});
        if (h.editingSaved) {
            for (const Row &old : db.rows("select RNDT from Invoice where InvNo = ?", {number}))
                codes << old.value(0).toString();
            db.run("delete from Invoice where InvNo = ?", {number});
            db.run("delete from CustAcc where RefNo = ? and Loc = 1", {number});
        }

        double total = 0;
        for (const Row &line : lines)
            total += toNumber(line.value("Net"));
        const double received = readNumber(h.received);

        if (CountWhere(db, "InvM", "InvNo = ?", {number}) > 0)
            db.run("update InvM set CID = ?, CName = ?, Address = ?, CNIC = ?, Contact = ?, USRID "
                   "= ?, BillTot = ?,"
                   " Rec = ? where InvNo = ?",
                   {customer, name, address, cnic, contact, h.userId, total, received, number});
        else
            db.run("insert into InvM (InvNo, Dat, CID, CName, Address, CNIC, Contact, STime, "
                   "USRID, PrevBal, BillTot,"
                   " Rec) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {number, now.date(), customer, name, address, cnic, contact,
                    now.time().toString("HH:mm:ss"), h.userId, h.prevBalance, total, received});

        Statement updateDevice(
            db, "update Devices set PName = ?, CMP = ?, MDID = ?, IME1 = ?, IME2 = ?, IME3 = ?,"
                " IME4 = ?, Cost = ?, Sale = ? where RNDT = ?");
        Statement addDevice(
            db,
            "insert into Devices (PName, CMP, MDID, IME1, IME2, IME3, IME4, Cost, Sale, RNDT, Qty)"
            " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
        Statement addLine(db, "insert into Invoice (SNO, InvNo, RNDT, Cost, Sale, Qty, Net, Profit)"
                              " values (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const Row &line : lines) {
            const QVariant code = line.value("RNDT");
            const double cost = toNumber(line.value("Cost")), sale = toNumber(line.value("Sale")),
                         qty = toNumber(line.value("Qty"));
            const QVariantList device{line.value("PName"),
                                      line.value("CMP"),
                                      line.value("MDID"),
                                      toText(line.value("IME1")),
                                      toText(line.value("IME2")),
                                      toText(line.value("IME3")),
                                      toText(line.value("IME4")),
                                      qint64(cost),
                                      qint64(sale),
                                      code};
            if (updateDevice.run(device) == 0)
                addDevice.run(device);
            addLine.run({line.value("SNO"), number, code, cost, sale, qty, line.value("Net"),
                         qty * (sale - cost)});
            codes << code.toString();
        }
        RecountStockFor(db, codes);

        const qint64 sno = NextNoWhere(db, "CustAcc", "SNO", "CID = ?", {customer});
        db.run("insert into CustAcc (SNO, RefNo, Loc, Dat, Details, CID, BillTot, AmtDue, AmtRec, "
               "Balance, USRID)"
               " values (?, ?, 1, ?, ?, ?, ?, ?, ?, 0, ?)",
               {sno, number, h.date.isValid() ? h.date : now.date(),
                QStringLiteral("Sale Inv # :%1").arg(number), customer, total, total, received,
                h.userId});
        if (h.editingSaved) {
            // The old ledger row went and a new one came: the whole ledger is recomputed.
            int n = 1;
            RecalcCustomerLedger(db, n, customer);
            if (formerCustomer.isValid() && toWhole(formerCustomer) != customer) {
                n = 1;
                RecalcCustomerLedger(db, n, int(toWhole(formerCustomer)));
            }
        } else {
            RecalcCustomerLedgerFrom(db, customer, sno);
        }
        return InvoiceSaved{number, customer, total};
    });
}

void postInvoiceReceipt(Database &db, int number, int customer, const QString &received)
{
    const double amount = readNumber(received);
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
        Statement add(db, "insert into TempInv (SNO, RNDT, PName, CMP, CName, MDID, MDName, Qty, "
                          "Cost, Sale, IME1,"
                          " IME2, IME3, IME4, Net, ITM, CompN) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?, ?, ?, ?, ?)");
        for (const Row &r : rows)
            add.run({r.value("SNO"), r.value("RNDT"), r.value("PName"), r.value("CMP"),
                     r.value("CmpName"), r.value("MDID"), r.value("MdName"), r.value("Qty"),
                     r.value("Cost"), r.value("Sale"), toText(r.value("IME1")),
                     toText(r.value("IME2")), toText(r.value("IME3")), toText(r.value("IME4")),
                     r.value("Net"), r.value("ITM"), compN});
        loaded.found = true;
        loaded.amountReceived =
            toNumber(GetValue(db, "CustAcc", "AmtRec", "RefNo = ? and Loc = 1", {number}));
        loaded.nextSNo = nextInvoiceSNo(db, compN);
    });
    return loaded;
}

} // namespace celvano
