#include "sales/InvoiceLines.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/Dialect.h"
#include "foundation/Routines.h"

namespace celvano {

namespace {
bool looksScanned(const QString &t)
{
    bool digits = t.size() >= 8;
    for (const QChar c : t)
        digits = digits && c >= '0' && c <= '9';
    return digits;
}
QString exactCondition()
{
    return "(RNDT = ? or IME1 = ? or IME2 = ? or IME3 = ? or IME4 = ?)";
}
Rows stockRows(Database &db, const QString &condition, const QVariantList &values)
{
    return db.rows(
        "select RNDT, PName, CMP, CName, MDID, MdName, IME1, IME2, IME3, IME4, Qty, Cost, Sale, ITM"
        " from QDevDetail where " +
            condition + " order by PName",
        values);
}
} // namespace

Rows findStock(Database &db, const QString &text, bool inStockOnly)
{
    const QString t = text.trimmed();
    const QString stock = inStockOnly ? " and Qty > 0" : "";
    Rows rows;
    if (looksScanned(t))
        rows = stockRows(db, exactCondition() + stock, {t, t, t, t, t});
    if (rows.empty())
        rows = stockRows(db,
                         "(RNDT = ? or " + Dialect::likeNoCase("PName") +
                             " or IME1 = ? or IME2 = ? or IME3 = ? or IME4 = ?)" + stock,
                         {t, Dialect::containsPattern(t), t, t, t, t});
    return rows;
}

StockHit stockHit(const Row &r)
{
    StockHit h;
    h.code = toText(r.value(0));
    h.productName = toText(r.value(1));
    h.companyCode = toWhole(r.value(2));
    h.companyName = toText(r.value(3));
    h.modelCode = toWhole(r.value(4));
    h.modelName = toText(r.value(5));
    for (int i = 0; i < 4; ++i)
        h.imei[size_t(i)] = toText(r.value(6 + i));
    h.qty = toNumber(r.value(10));
    h.cost = toNumber(r.value(11));
    h.sale = toNumber(r.value(12));
    h.itemType = int(toWhole(r.value(13)));
    return h;
}

std::vector<StockHit> searchStock(Database &db, const QString &text)
{
    std::vector<StockHit> hits;
    for (const Row &r : findStock(db, text))
        hits.push_back(stockHit(r));
    return hits;
}

PickCheck checkPickedDevice(Database &db, const QString &compN, const StockHit &device,
                            bool anyComputer)
{
    const bool handset = device.itemType == 0;
    if (handset && toNumber(GetValue(db, "QDevDetail", "Qty", "RNDT = ?", {device.code})) <= 0)
        return {PickCheck::Refuse,
                {"This mobile device is not present is stock. Cannot sale it.",
                 "Not Present",
                 MessageIcon::Error,
                 {}}};
    const int onLines =
        anyComputer ? CountWhere(db, "TempInv", "RNDT = ?", {device.code})
                    : CountWhere(db, "TempInv", "RNDT = ? and CompN = ?", {device.code, compN});
    if (onLines > 0) {
        if (handset)
            return {PickCheck::Refuse,
                    {"This Item is already entered. Cannot enter again.",
                     "Double",
                     MessageIcon::Error,
                     {}}};
        return {PickCheck::Ask,
                {"This Item is already entered. Do you want to enter again.",
                 "Double",
                 MessageIcon::Question,
                 {}}};
    }
    return {};
}

Check checkInvoiceEntry(const InvoiceEntry &e)
{
    const std::pair<const QString *, const char *> required[] = {{&e.companyCode, "Text6"},
                                                                 {&e.companyName, "Text7"},
                                                                 {&e.modelCode, "Text8"},
                                                                 {&e.modelName, "Text9"},
                                                                 {&e.sale, "Text16"}};
    for (const auto &[value, focus] : required)
        if (value->trimmed().isEmpty())
            return Refusal{"Complete the entry please.", "Incomplete", MessageIcon::Error, focus};
    if (e.productName.trimmed().isEmpty())
        return Refusal{"Enter Item Name Please.", "Name", MessageIcon::Error, "Text18"};
    if (e.code.trimmed().isEmpty())
        return Refusal{"Enter Itemcode Please.", "Code", MessageIcon::Error, "Text17"};
    double qty = 0, sale = 0;
    if (Check refused = readAmount(e.quantity, "Qty", qty, "Text19"))
        return refused;
    if (qty == 0)
        return Refusal{"Enter Quantity Please.", "Quantity", MessageIcon::Error, "Text19"};
    if (Check refused = readPrice(e.sale, "S.Price", sale, "Text16"))
        return refused;
    if (qty * sale > MaxAmount)
        return outOfRange("The line's amount", qty * sale, "Text19");
    return std::nullopt;
}

Check checkInHand(Database &db, const InvoiceEntry &e, bool editingSaved, double oldQty)
{
    const double inHand = toNumber(GetValue(db, "Devices", "Qty", "RNDT = ?", {e.code.trimmed()}));
    const double wanted = readNumber(e.quantity) - (editingSaved ? oldQty : 0.0);
    if (wanted > inHand)
        return Refusal{QStringLiteral("Inhand quantity is : %1").arg(inHand), "Qty??",
                       MessageIcon::Error, "Text19"};
    return std::nullopt;
}

Check checkSalePrice(const InvoiceEntry &e)
{
    if (readNumber(e.sale) == 0)
        return Refusal{"Enter Sale price, please.", "Sale", MessageIcon::Error, "Text16"};
    return std::nullopt;
}

std::optional<QString> lossQuestion(const InvoiceEntry &e)
{
    const double sale = readNumber(e.sale), cost = readNumber(e.cost);
    if (sale < cost)
        return QStringLiteral("You have loss of Rs. %1. Do you want to proceed?")
            .arg(readNumber(e.quantity) * (cost - sale));
    return std::nullopt;
}

int storeInvoiceLine(Database &db, const QString &compN, const InvoiceEntry &e)
{
    const QString code = e.code.trimmed();
    // Read whole, whatever path brought the entry: "1e20" is not a price of 1.
    const double qty = amountOrRefuse(e.quantity, "Qty", "Text19"),
                 sale = amountOrRefuse(e.sale, "S.Price", "Text16"),
                 cost = amountOrRefuse(e.cost, "Cost", "Text15");
    db.posting([&] {
        if (CountWhere(db, "TempInv", "CompN = ? and RNDT = ? and SNO = ?", {compN, code, e.sno}) ==
            0)
            db.run("insert into TempInv (SNO, RNDT, CompN) values (?, ?, ?)", {e.sno, code, compN});
        db.run("update TempInv set CMP = ?, CName = ?, MDID = ?, MDName = ?, Cost = ?, Sale = ?, "
               "IME1 = ?, IME2 = ?,"
               " IME3 = ?, IME4 = ?, PName = ?, Qty = ?, Net = ? where CompN = ? and RNDT = ? and "
               "SNO = ?",
               {qint64(readNumber(e.companyCode)), e.companyName.trimmed(),
                qint64(readNumber(e.modelCode)), e.modelName.trimmed(), cost, sale,
                e.imei[0].trimmed(), e.imei[1], e.imei[2], e.imei[3], e.productName, qty,
                qty * sale, compN, code, e.sno});
    });
    return nextInvoiceSNo(db, compN);
}

void deleteInvoiceLine(Database &db, const QString &compN, int sno)
{
    db.posting([&] {
        db.run("delete from TempInv where CompN = ? and SNO = ?", {compN, sno});
        db.run("update TempInv set SNO = SNO - 1 where CompN = ? and SNO > ?", {compN, sno});
    });
}

void clearInvoiceLines(Database &db, const QString &compN)
{
    db.run("delete from TempInv where CompN = ?", {compN});
}

int nextInvoiceSNo(Database &db, const QString &compN)
{
    return int(NextNoWhere(db, "TempInv", "SNO", "CompN = ?", {compN}));
}

InvoiceTotals invoiceTotals(Database &db, const QString &compN)
{
    InvoiceTotals totals;
    const Rows rows =
        db.rows("select count(*), sum(Sale), sum(Net) from TempInv where CompN = ?", {compN});
    if (!rows.empty()) {
        totals.lines = int(toWhole(rows[0].value(0)));
        totals.sale = toNumber(rows[0].value(1));
        totals.net = toNumber(rows[0].value(2));
    }
    return totals;
}

QString invoiceGridQuery()
{
    return QStringLiteral(
        "select SNO, RNDT, PName as \"Product Name\", CMP, CName as \"Company\", MDID,"
        " MDName as \"Model Name\","
        " Qty, Cost, Sale, IME1, IME2, IME3, IME4, Net, ITM from TempInv where CompN = ?"
        " order by SNO desc");
}

} // namespace celvano
