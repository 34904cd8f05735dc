#include "purchasing/PurchasePosting.h"

#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "foundation/Parties.h"
#include "foundation/Routines.h"
#include "purchasing/PurchaseLines.h"

#include <QRegularExpression>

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
    return db.posting([&] {
        const int supplier = int(readNumber(h.supplierCode));
        const QString name = h.name.trimmed(), address = h.address.trimmed(),
                      cnic = h.cnic.trimmed(), contact = h.contact.trimmed();

        const Rows lines = db.rows(
            "select SNO, RNDT, PName, CMP, MDID, IME1, IME2, IME3, IME4, Cost, Sale, Qty, Net,"
            " ITM, CatName from TempPurch where CompN = ? order by SNO",
            {h.compN});
        if (lines.empty())
            throw RefusedError{{"No record to save.", "No Record", MessageIcon::Error, "Text3"}};

        const int number = h.editingSaved ? h.number : int(NextNo(db, "PurchM", "CRD"));
        // A handset is bought once: lines still on the screen after a save must not
        // be posted again as a second purchase of the same handsets.
        for (const Row &line : lines) {
            if (toWhole(line.value("ITM")) != MobileDevice)
                continue;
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

        if (supplier > 0)
            writeParty(db, PartySide::Supplier, supplier, name, address, cnic, contact);

        // An edited purchase may have moved to another supplier: that one's ledger
        // is recomputed too, so that its balance no longer counts this purchase.
        const QVariant formerSupplier =
            db.scalar("select SID from SuppAcc where RefNo = ? and Loc = 1", {number});
        QStringList codes;
        if (h.editingSaved) {
            // Lines taken off the purchase are recounted too.
            for (const Row &old : db.rows("select RNDT from Purchase where CRD = ?", {number}))
                codes << old.value(0).toString();
            db.run("delete from Purchase where CRD = ?", {number});
        }
        if (CountWhere(db, "PurchM", "CRD = ?", {number}) > 0)
            db.run("update PurchM set SID = ?, SName = ?, Address = ?, CNIC = ?, Contact = ?, "
                   "USRID = ? where CRD = ?",
                   {supplier, name, address, cnic, contact, h.userId, number});
        else
            db.run("insert into PurchM (CRD, Dat, SID, SName, Address, CNIC, Contact, STime, USRID)"
                   " values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {number, now.date(), supplier, name, address, cnic, contact,
                    now.time().toString("HH:mm:ss"), h.userId});

        Statement updateDevice(
            db, "update Devices set PName = ?, CMP = ?, MDID = ?, IME1 = ?, IME2 = ?, IME3 = ?,"
                " IME4 = ?, Cost = ?, Sale = ? where RNDT = ?");
        Statement addDevice(
            db, "insert into Devices (RNDT, PName, CMP, MDID, IME1, IME2, IME3, IME4, Cost, Sale,"
                " ITM, Qty, CTID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)");
        Statement addLine(db, "insert into Purchase (SNO, CRD, RNDT, Cost, Sale, Qty, Net, ITM)"
                              " values (?, ?, ?, ?, ?, ?, ?, ?)");
        double total = 0;
        for (const Row &line : lines) {
            const QVariant code = line.value("RNDT");
            const QVariantList device{line.value("PName"),
                                      line.value("CMP"),
                                      line.value("MDID"),
                                      toText(line.value("IME1")),
                                      toText(line.value("IME2")),
                                      toText(line.value("IME3")),
                                      toText(line.value("IME4")),
                                      qint64(toNumber(line.value("Cost"))),
                                      qint64(toNumber(line.value("Sale")))};
            if (toWhole(db.scalar("select count(*) from Devices where RNDT = ?", {code})) > 0) {
                updateDevice.run(device + QVariantList{code});
            } else {
                // The category number leads the category text.
                const qint64 category = qint64(readNumber(toText(line.value("CatName")).left(3)));
                addDevice.run(QVariantList{code} + device +
                              QVariantList{line.value("ITM"), category});
            }
            addLine.run({line.value("SNO"), number, code, line.value("Cost"), line.value("Sale"),
                         line.value("Qty"), line.value("Net"), line.value("ITM")});
            codes << code.toString();
            total += toNumber(line.value("Net"));
        }
        RecountStockFor(db, codes);

        const double payment = readNumber(h.payment);
        if (!formerSupplier.isValid()) {
            const qint64 sno = NextNoWhere(db, "SuppAcc", "SNO", "SID = ?", {supplier});
            db.run("insert into SuppAcc (SNO, RefNo, Loc, SID) values (?, ?, 1, ?)",
                   {sno, number, supplier});
        }
        db.run("update SuppAcc set Dat = ?, Details = ?, SID = ?, BillTot = ?, AmtDue = ?, AmtPaid "
               "= ?, Balance = 0,"
               " USRID = ? where RefNo = ? and Loc = 1",
               {h.date.isValid() ? h.date : now.date(),
                QStringLiteral("Purchase card  # :%1").arg(number), supplier, total, total, payment,
                h.userId, number});
        if (formerSupplier.isValid() && toWhole(formerSupplier) != supplier) {
            int n = 1;
            RecalcSupplierLedger(db, n, supplier);
            n = 1;
            RecalcSupplierLedger(db, n, int(toWhole(formerSupplier)));
        } else {
            RecalcSupplierLedgerFrom(db, supplier, ledgerRowOf(db, number, supplier));
        }
        return PurchaseSaved{number, supplier, total};
    });
}

void postPurchasePayment(Database &db, int number, int supplier, const QString &payment)
{
    db.posting([&] {
        db.run("update SuppAcc set AmtPaid = ? where RefNo = ? and Loc = 1 and SID = ?",
               {readNumber(payment), number, supplier});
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
        Statement add(db, "insert into TempPurch (SNO, RNDT, PName, CMP, CName, MDID, MDName, Qty, "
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
        loaded.storedBalance = GetValue(db, "Supplier", "Balance", "SID = ?", {first.value("SID")});
        loaded.amountPaid =
            toNumber(GetValue(db, "SuppAcc", "AmtPaid", "RefNo = ? and Loc = 1", {number}));
        loaded.nextSNo = nextPurchaseSNo(db, compN);
    });
    return loaded;
}

} // namespace celvano
