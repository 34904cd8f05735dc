#include "sales/SaleReturnPosting.h"

#include "foundation/Routines.h"

#include <QHash>

namespace celvano {

namespace {

// Only a sale takes a handset out to a customer; one that left to its supplier (and
// was not bought and sold again since) is not the customer's to bring back. Which came
// last is the order the moves were saved in, never a computer's clock.
Check checkSoldOut(Database &db, const QString &code)
{
    const std::optional<SaleOrigin> sale = lastSaleOf(db, code);
    const Rows back = db.rows(
        "select Crd, MoveNo from PReturn where RNDT = ? order by MoveNo desc limit 1", {code});
    if (!back.empty() && (!sale || sale->moveNo < toWhole(back[0].value(1))))
        return Refusal{QStringLiteral("This mobile device went back to its supplier on "
                                      "Purchase Return # %1. Cannot receive it from a "
                                      "customer.")
                           .arg(toWhole(back[0].value(0))),
                       "Not Sold",
                       MessageIcon::Error,
                       {}};
    if (!sale)
        return Refusal{"This mobile device has not been sold. Cannot receive it back.",
                       "Not Sold",
                       MessageIcon::Error,
                       {}};
    return std::nullopt;
}

// A handset coming back must not put an IMEI in stock twice: the shop may have bought
// a handset with the same IMEI since (a new device row), and two handsets on one
// return may share one. Each IMEI column is looked up through its index.
void refuseImeisInStock(Database &db, const Rows &lines, const StoredItems &items)
{
    QHash<QString, qint64> onReturn; // an IMEI and the line that brings it back
    for (const Row &line : lines) {
        const QVariant code = line.value("RNDT");
        if (!items.value(code.toString()).handset)
            continue;
        QVariantList imeis;
        for (const char *column : {"IME1", "IME2", "IME3", "IME4"})
            if (const QString imei = toText(line.value(column)).trimmed(); !imei.isEmpty())
                imeis << imei;
        if (imeis.isEmpty())
            continue;
        const qint64 sno = toWhole(line.value("SNO"));
        auto refuse = [&](const QString &imei, const QString &why) {
            return RefusedError{{QStringLiteral("The handset of line %1 (IMEI %2) cannot come "
                                                "back: %3")
                                     .arg(sno)
                                     .arg(imei, why),
                                 "Present",
                                 MessageIcon::Error,
                                 {}}};
        };
        for (const QVariant &imei : imeis) {
            if (onReturn.contains(imei.toString()))
                throw refuse(imei.toString(),
                             QStringLiteral("line %1 brings back a handset with the same IMEI.")
                                 .arg(onReturn.value(imei.toString())));
            onReturn.insert(imei.toString(), sno);
        }
        const QString marks = "(?" + QString(", ?").repeated(imeis.size() - 1) + ")";
        QVariantList values;
        for (int column = 0; column < 4; ++column)
            values += imeis;
        values << code;
        const Rows other =
            db.rows("select RNDT, IME1, IME2, IME3, IME4 from Devices where"
                    " (IME1 in " +
                        marks + " or IME2 in " + marks + " or IME3 in " + marks + " or IME4 in " +
                        marks + ") and Qty > 0 and RNDT <> ? limit 1",
                    values);
        if (other.empty())
            continue;
        QString shared;
        for (int column = 1; column <= 4 && shared.isEmpty(); ++column)
            if (imeis.contains(toText(other[0].value(column)).trimmed()))
                shared = toText(other[0].value(column)).trimmed();
        throw refuse(shared, QStringLiteral("handset %1 in stock carries the same IMEI.")
                                 .arg(toText(other[0].value(0))));
    }
}

// The stock check of every document, then where each handset coming back left to.
void checkSaleReturnLines(Database &db, const DocumentKind &kind, const Rows &lines,
                          const StoredItems &items, int number, bool editingSaved)
{
    checkHandsetStock(db, kind, lines, items, number, editingSaved);
    for (const Row &line : lines) {
        const QVariant code = line.value("RNDT");
        if (!items.value(code.toString()).handset)
            continue;
        if (editingSaved &&
            CountWhere(db, kind.lines, kind.number + " = ? and RNDT = ?", {number, code}) > 0)
            continue;
        if (const Check refused = checkSoldOut(db, code.toString()))
            throw RefusedError{*refused};
    }
    refuseImeisInStock(db, lines, items);
}

} // namespace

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
                                   .settlesInFull = true,
                                   .checkLines = &checkSaleReturnLines};
    return kind;
}

const ReturnKind &saleReturn()
{
    static const ReturnKind kind{saleReturnKind(), "QInvoiceR", "rptSaleRet", "sale return"};
    return kind;
}

const ViewedDocument &saleReturnViewed()
{
    // Like the invoice view, the grid shows what the shop paid; the print keeps the
    // return's own price.
    static const ViewedDocument doc = [] {
        ViewedDocument viewed = returnViewed(saleReturn());
        viewed.priceColumn = QStringLiteral("Cost");
        return viewed;
    }();
    return doc;
}

std::optional<SaleOrigin> lastSaleOf(Database &db, const QString &code)
{
    const Rows rows = db.rows("select i.InvNo, m.Dat, m.CID, m.CName, i.Sale, i.MoveNo"
                              " from Invoice i inner join InvM m on m.InvNo = i.InvNo"
                              " where i.RNDT = ? order by i.MoveNo desc limit 1",
                              {code});
    if (rows.empty())
        return std::nullopt;
    const Row &r = rows.front();
    return SaleOrigin{int(toWhole(r.value(0))), toDate(r.value(1)),   toWhole(r.value(2)),
                      toText(r.value(3)),       toNumber(r.value(4)), toWhole(r.value(5))};
}

Check checkSaleReturnItem(Database &db, const PickedItem &item)
{
    if (!item.handset())
        return std::nullopt;
    if (item.qty >= 1)
        return Refusal{"This mobile device is already present is stock. Cannot receive again.",
                       "Present",
                       MessageIcon::Error,
                       {}};
    return checkSoldOut(db, item.code);
}

} // namespace celvano
