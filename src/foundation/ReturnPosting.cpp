/*
 * Posts goods returned to a supplier or by a customer through one shared course, with the table
 * names, column names and ledger functions of the chosen side picked at the start. Lines are first
 * gathered one by one in a scratch table, kept apart by computer; saving then reads them back,
 * checks the handsets against stock, and writes the return's master, lines, device texts and
 * ledger row. The stock recount follows the lines and the ledger recomputation comes last, since
 * each works from rows written before it. Saving reads the scratch lines but does not clear them.
 */
#include "foundation/ReturnPosting.h"

#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "foundation/Parties.h"
#include "foundation/Routines.h"

namespace celvano {

namespace {

// What differs between the two sides. The table and column names are joined into SQL text, so they
// must stay the program's own and match the columns that Schema.cpp creates.
struct Tables
{
    QString scratch, master, number, lines, ledger, party, partyTable, paid, details;
    bool withProfit;
    void (*recalc)(Database &, int &, int);
    void (*recalcFrom)(Database &, int, qint64);
};

// The braces fill Tables by position, so a new member needs its value at the same place in both
// lists.
Tables tablesOf(ReturnKind kind)
{
    if (kind == ReturnKind::ToSupplier)
        return {"TempPR",
                "PRetM",
                "Crd",
                "PReturn",
                "SuppAcc",
                "SID",
                "Supplier",
                "AmtPaid",
                "Purchase Return card  # :",
                false,
                &RecalcSupplierLedger,
                &RecalcSupplierLedgerFrom};
    return {"TempSR",
            "InvR",
            "InvNo",
            "InvoiceR",
            "CustAcc",
            "CID",
            "Customer",
            "AmtRec",
            "Sale Return Invoice # :",
            true,
            &RecalcCustomerLedger,
            &RecalcCustomerLedgerFrom};
}

} // namespace

// A line is known by computer, item code and S.No. together: storing the same three again
// overwrites the row, so a corrected quantity or price adds no second line.
int storeReturnLine(Database &db, ReturnKind kind, const QString &compN, const ReturnLine &line)
{
    const Tables t = tablesOf(kind);
    const QString code = line.code.trimmed();
    // Typed texts are read leniently: "2" and "150.5" store a Net of 301, and an empty quantity
    // counts as 0.
    const double qty = readNumber(line.quantity), price = readNumber(line.price);
    db.posting([&] {
        const Rows device =
            db.rows("select PName, CMP, CName, MDID, MdName, IME1, IME2, IME3, IME4, Sale"
                    " from QDevDetail where RNDT = ?",
                    {code});
        if (device.empty())
            throw RefusedError{{"Enter Itemcode Please.", "Code", MessageIcon::Error, "Text17"}};
        // The positions used below follow the select list: 0 to 4 are names and numbers, 5 to 8
        // the IMEIs, 9 the sale price.
        const Row &d = device.front();
        if (CountWhere(db, t.scratch, "CompN = ? and RNDT = ? and SNO = ?",
                       {compN, code, line.sno}) == 0)
            db.run("insert into " + t.scratch + " (SNO, RNDT, CompN) values (?, ?, ?)",
                   {line.sno, code, compN});
        // On a return line Cost holds the item's stored sale price, Sale the return price.
        db.run("update " + t.scratch +
                   " set PName = ?, CMP = ?, CName = ?, MDID = ?, MDName = ?, IME1 = ?, IME2 = ?,"
                   " IME3 = ?, IME4 = ?, Cost = ?, Sale = ?, Qty = ?, Net = ? where CompN = ? and "
                   "RNDT = ? and SNO = ?",
               {d.value(0), d.value(1), d.value(2), d.value(3), d.value(4), toText(d.value(5)),
                toText(d.value(6)), toText(d.value(7)), toText(d.value(8)), toNumber(d.value(9)),
                price, qty, qty * price, compN, code, line.sno});
    });
    return int(NextNoWhere(db, t.scratch, "SNO", "CompN = ?", {compN}));
}

// The order matters: refusals come before the first write, the old lines go before the new ones
// are added, and the recounts follow both.
ReturnSaved saveReturn(Database &db, ReturnKind kind, const ReturnHeader &h, const QDateTime &now)
{
    const Tables t = tablesOf(kind);
    return db.posting([&] {
        const Rows lines = db.rows("select SNO, RNDT, PName, CMP, MDID, IME1, IME2, IME3, IME4, "
                                   "Cost, Sale, Qty, Net from " +
                                       t.scratch + " where CompN = ? order by SNO",
                                   {h.compN});
        if (lines.empty())
            throw RefusedError{{"No record to save.", "No Record", MessageIcon::Error, "Text3"}};
        // An empty party code reads as 0, the casual party, whose record takes the typed name and
        // address below.
        const int party = int(readNumber(h.partyCode));
        const QString name = h.name.trimmed(), address = h.address.trimmed(),
                      cnic = h.cnic.trimmed(), contact = h.contact.trimmed();
        // A new return takes the highest number plus one, inside the transaction that also stores
        // its master row; an edited one keeps its number.
        const int number = h.editingSaved ? h.number : int(NextNo(db, t.master, t.number));

        // A handset goes back to its supplier only from stock, and comes back from a
        // customer only once it has left the shop.
        for (const Row &line : lines) {
            const Rows device =
                db.rows("select ITM, Qty from Devices where RNDT = ?", {line.value("RNDT")});
            // Items without a device row and items whose ITM is not 0 skip the stock check.
            if (device.empty() || toWhole(device[0].value(0)) != 0)
                continue;
            // On a second save the stock already counts the first one: a handset sent to the
            // supplier is out of stock by then and would be refused, though it is on this very
            // return.
            const bool onThisReturn =
                h.editingSaved && CountWhere(db, t.lines, t.number + " = ? and RNDT = ?",
                                             {number, line.value("RNDT")}) > 0;
            const bool inStock = toNumber(device[0].value(1)) > 0;
            const bool allowed =
                onThisReturn || (kind == ReturnKind::ToSupplier ? inStock : !inStock);
            if (!allowed)
                throw RefusedError{{QStringLiteral("The handset of line %1 (IMEI %2) is %3.")
                                        .arg(toWhole(line.value("SNO")))
                                        .arg(toText(line.value("IME1")))
                                        .arg(kind == ReturnKind::ToSupplier ? "no longer in stock"
                                                                            : "already in stock"),
                                    "Not Present",
                                    MessageIcon::Error,
                                    {}}};
        }

        // Only party 0 (the casual one) is written by a return.
        if (party == 0)
            writeParty(db,
                       kind == ReturnKind::ToSupplier ? PartySide::Supplier : PartySide::Customer,
                       0, name, address, cnic, contact);

        // The codes of the old lines are gathered as well as those of the new, because an item
        // taken off the return during editing needs its stock recounted too.
        QStringList codes;
        if (h.editingSaved) {
            for (const Row &old :
                 db.rows("select RNDT from " + t.lines + " where " + t.number + " = ?", {number}))
                codes << old.value(0).toString();
            db.run("delete from " + t.lines + " where " + t.number + " = ?", {number});
        }
        const QString nameColumn = kind == ReturnKind::ToSupplier ? "SName" : "CName";
        // An existing master row keeps its Dat and STime; the party's particulars and the user are
        // replaced.
        if (CountWhere(db, t.master, t.number + " = ?", {number}) > 0)
            db.run("update " + t.master + " set " + t.party + " = ?, " + nameColumn +
                       " = ?, Address = ?, CNIC = ?, Contact = ?, USRID = ? where " + t.number +
                       " = ?",
                   {party, name, address, cnic, contact, h.userId, number});
        else
            db.run("insert into " + t.master + " (" + t.number + ", Dat, " + t.party + ", " +
                       nameColumn +
                       ", Address, CNIC, Contact, STime, USRID) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {number, now.date(), party, name, address, cnic, contact,
                    now.time().toString("HH:mm:ss"), h.userId});

        // A return never changes the prices stored for an item; a sale return's device
        // row takes the line's prices as a sale does.
        Statement updateDevice(
            db, kind == ReturnKind::ToSupplier
                    ? "update Devices set PName = ?, CMP = ?, MDID = ?, IME1 = ?, IME2 = ?,"
                      " IME3 = ?, IME4 = ? where RNDT = ?"
                    : "update Devices set PName = ?, CMP = ?, MDID = ?, IME1 = ?, IME2 = ?,"
                      " IME3 = ?, IME4 = ?, Cost = ?, Sale = ? where RNDT = ?");
        // The column list must keep step with the values bound in the loop. MoveNo is left out so
        // that the database numbers the line itself.
        Statement addLine(
            db, t.withProfit
                    ? "insert into " + t.lines + " (SNO, " + t.number +
                          ", RNDT, Cost, Sale, Qty, Net, Profit) values (?, ?, ?, ?, ?, ?, ?, ?)"
                    : "insert into " + t.lines + " (SNO, " + t.number +
                          ", RNDT, Cost, Sale, Qty, Net) values (?, ?, ?, ?, ?, ?, ?)");
        double total = 0;
        for (const Row &line : lines) {
            const double cost = toNumber(line.value("Cost")), sale = toNumber(line.value("Sale")),
                         qty = toNumber(line.value("Qty"));
            QVariantList device{line.value("PName"),        line.value("CMP"),
                                line.value("MDID"),         toText(line.value("IME1")),
                                toText(line.value("IME2")), toText(line.value("IME3")),
                                toText(line.value("IME4"))};
            if (kind == ReturnKind::FromCustomer)
                device << qint64(cost) << qint64(sale);
            updateDevice.run(device + QVariantList{line.value("RNDT")});
            QVariantList values{line.value("SNO"), number, line.value("RNDT"), cost, sale, qty,
                                line.value("Net")};
            if (t.withProfit)
                values << qty * (sale - cost);
            addLine.run(values);
            codes << line.value("RNDT").toString();
            total += toNumber(line.value("Net"));
        }
        RecountStockFor(db, codes);

        // The party this return was posted to before, or an invalid value when it has no ledger
        // row yet. It must be read before the update overwrites it.
        const QVariant formerParty = db.scalar(
            "select " + t.party + " from " + t.ledger + " where RefNo = ? and Loc = 2", {number});
        if (!formerParty.isValid())
            db.run("insert into " + t.ledger + " (SNO, RefNo, Loc, " + t.party +
                       ") values (?, ?, 2, ?)",
                   {NextNoWhere(db, t.ledger, "SNO", t.party + " = ?", {party}), number, party});
        db.run("update " + t.ledger + " set Dat = ?, Details = ?, " + t.party +
                   " = ?, BillTot = ?, AmtDue = 0, " + t.paid +
                   " = ?, Balance = 0, USRID = ? where RefNo = ? and Loc = 2",
               {h.date.isValid() ? h.date : now.date(), t.details + QString::number(number), party,
                total, total, h.userId, number});
        // When an edit moves the return from party 5 to party 8, the row leaves one ledger and
        // joins the other, so both are recomputed from number 1. Otherwise the work starts at this
        // row's S.No. and leaves the rows before it alone.
        if (formerParty.isValid() && toWhole(formerParty) != party) {
            int n = 1;
            t.recalc(db, n, party);
            // The function takes the counter by reference and may have moved it, so it is set to 1
            // again.
            n = 1;
            t.recalc(db, n, int(toWhole(formerParty)));
        } else {
            t.recalcFrom(
                db, party,
                toWhole(db.scalar("select SNO from " + t.ledger + " where RefNo = ? and Loc = 2",
                                  {number})));
        }
        return ReturnSaved{number, total};
    });
}

} // namespace celvano
