/*
 * Reads saved purchases back and turns them into print requests for one voucher layout. The view,
 * the admin command and the purchase screen all end in purchaseVoucher, which fixes the query and
 * the labels; they differ in where the header texts come from and in how a purchase that cannot be
 * printed is reported. Stored purchases go through readStoredPurchase first, while the screen
 * supplies its own texts.
 */
#include "purchasing/PurchaseVoucher.h"

#include "foundation/Database.h"
#include "foundation/Display.h"
#include "foundation/Routines.h"
#include "purchasing/PurchaseLines.h"

#include <QRegularExpression>

#include <stdexcept>

namespace celvano {

StoredPurchase readStoredPurchase(Database &db, int number)
{
    StoredPurchase p;
    p.number = number;
    // The header columns come with every line of the view, so the row with the lowest SNO is
    // enough to fill them.
    const Rows rows =
        db.rows("select SID, SName, Address, CNIC, Contact, Dat, STime from QStockIn where CRD = ?"
                " order by SNO",
                {number});
    // Without lines the result still carries the number asked for, but found stays false and the
    // texts stay empty.
    if (rows.empty())
        return p;
    const Row &first = rows.front();
    p.found = true;
    p.supplierCode = toText(first.value(0));
    p.name = toText(first.value(1));
    p.address = toText(first.value(2));
    p.cnic = toText(first.value(3));
    p.contact = toText(first.value(4));
    p.date = dateText(first.value(5));
    p.time = toText(first.value(6));
    return p;
}

const ViewedDocument &purchaseViewed()
{
    static const ViewedDocument doc{
        "PurchM",
        "CRD",
        "QStockIn",
        "SID",
        "SName",
        "Cost",
        {},
        [](Database &, const AppState &, int number, const ViewedHeader &h, bool withHeading) {
            // The texts are given by position, so their order must stay that of the members of
            // VoucherTexts.
            return purchaseVoucher({h.name, h.address, h.cnic, h.contact, h.number, h.date, h.time},
                                   number, withHeading);
        },
        {}};
    return doc;
}

int lastPurchaseNumber(Database &db)
{
    return int(toWhole(db.scalar("select max(CRD) from PurchM")));
}

QString purchaseViewQuery()
{
    // Aliases quoted so that both engines keep the headings as written; an IMEI box
    // left empty shows empty, not as the grid's 0 for a missing value.
    return QStringLiteral(
        "select SNO, PName as \"Device Name\", CmpName as \"Company\", MdName as \"Device Model\","
        " coalesce(IME1, '') as IME1, coalesce(IME2, '') as IME2, Qty, Cost, Net"
        " from QStockCard where Crd = ? order by SNO");
}

double purchaseViewTotal(Database &db, int number)
{
    // Summed in double precision: a large purchase's total stays exact.
    return toNumber(db.scalar("select sum(Net) from QStockCard where Crd = ?", {number}));
}

VoucherTexts voucherTexts(const StoredPurchase &p)
{
    // A purchase that was not found gets an empty number text rather than the number that was
    // asked for.
    return {p.name, p.address, p.cnic, p.contact, p.found ? QString::number(p.number) : QString(),
            p.date, p.time};
}

ReportRequest purchaseVoucher(const VoucherTexts &texts, int number, bool withHeading)
{
    ReportRequest request;
    request.layout = QStringLiteral("rptStockIn");
    request.query = QStringLiteral("select SNO, PName, MdName, IME1, IME2, Qty, Cost, Net from "
                                   "QStockIn where CRD = ? order by SNO");
    request.values = {number};
    request.withHeading = withHeading;
    // Label14 joins two texts: a CNIC of A and a contact of B print as "A (B)".
    request.set = {{"Label12", texts.name},
                   {"Label13", texts.address},
                   {"Label14", texts.cnic + " (" + texts.contact + ")"},
                   {"Label15", texts.number},
                   {"Label16", texts.date},
                   {"Label17", timeText(QVariant(texts.time))}};
    return request;
}

std::optional<ReportRequest> storedPurchaseVoucher(Database &db, int number, bool withHeading)
{
    const StoredPurchase purchase = readStoredPurchase(db, number);
    if (!purchase.found)
        return std::nullopt;
    return purchaseVoucher(voucherTexts(purchase), number, withHeading);
}

ReportRequest voucherForAdmin(Database &db, const QString &argument, bool withHeading)
{
    // At most nine digits, so the largest number accepted, 999999999, still fits the int that
    // toInt gives below. An empty argument, a sign or a letter is refused before the database is
    // read.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(argument).hasMatch())
        throw std::runtime_error("print purchase needs the number of a saved purchase.");
    const std::optional<ReportRequest> request =
        storedPurchaseVoucher(db, argument.toInt(), withHeading);
    if (!request)
        throw std::runtime_error(
            QStringLiteral("There is no purchase %1.").arg(argument).toStdString());
    return *request;
}

ScreenVoucher screenPurchaseVoucher(Database &db, const QString &compN, int saveState,
                                    VoucherTexts texts, int number, bool withHeading)
{
    // State 1 is what the entry row sets after storing a line.
    if (saveState == 1)
        return {Refusal{"Save the invoice and then try print.", "Print", MessageIcon::Error, {}},
                std::nullopt};
    // With neither a refusal nor a request the caller shows nothing.
    if (purchaseTotals(db, compN).lines == 0)
        return {};
    // The screen has no time to give, so it is read from the master row into this function's own
    // copy of the texts.
    texts.time = toText(GetValue(db, "PurchM", "STime", "CRD = ?", {number}));
    return {std::nullopt, purchaseVoucher(texts, number, withHeading)};
}

} // namespace celvano
