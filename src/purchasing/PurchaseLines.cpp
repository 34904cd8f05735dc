#include "purchasing/PurchaseLines.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/Routines.h"

namespace celvano {

bool isValidImei(const QString &text)
{
    if (text.size() != 15)
        return false;
    for (const QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool imeiCheckDigitMatches(const QString &imei)
{
    if (!isValidImei(imei))
        return false;
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        int digit = imei.at(14 - i).digitValue();
        if (i % 2 == 1) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    return sum % 10 == 0;
}

QString imeiCheckDigitQuestion()
{
    return QStringLiteral("The IMEI check digit does not match; it may be mistyped. Keep it?");
}

Refusal invalidImei()
{
    return {"Invalid IME. Please enter correct IME of 15 Degits.",
            "IME Invalid",
            MessageIcon::Error,
            {}};
}

Check stockCheck(Database &db, const QString &imei)
{
    if (CountWhere(db, "QDevDetail", "(IME1 = ? or IME2 = ? or IME3 = ? or IME4 = ?) and Qty > 0",
                   {imei, imei, imei, imei}) > 0)
        return Refusal{"This mobile device IME is already present is stock. Cannot receive again.",
                       "Present",
                       MessageIcon::Error,
                       {}};
    return std::nullopt;
}

Check duplicateCheck(Database &db, const PurchaseEntry &entry, int box, const QString &imei)
{
    const Refusal twice{
        "IMEI already entered. Try another please.", "Double", MessageIcon::Error, {}};
    if (entry.itemType != MobileDevice || imei.isEmpty())
        return std::nullopt;
    for (int other = 0; other < 4; ++other)
        if (other != box && entry.imei[size_t(other)] == imei)
            return twice;
    // Unsaved purchases of every computer count: the same handset may not be on two.
    if (readNumber(imei) > 0 &&
        CountWhere(db, "TempPurch", "IME1 = ? or IME2 = ? or IME3 = ? or IME4 = ?",
                   {imei, imei, imei, imei}) > 0)
        return twice;
    return std::nullopt;
}

namespace {
bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}
} // namespace

StoreResult storePurchaseLine(Database &db, const QString &compN, PurchaseEntry &e)
{
    auto refuse = [](const char *text, const char *title, const char *focus) {
        return StoreResult{Refusal{text, title, MessageIcon::Error, focus}, 0};
    };
    const bool handset = e.itemType == MobileDevice;
    if (handset && e.imei[0].isEmpty())
        return refuse("Enter IMEI1 code please.", "IMEI1", "Text11");
    const std::pair<const QString *, const char *> required[] = {
        {&e.companyCode, "Text6"}, {&e.companyName, "Text7"}, {&e.modelCode, "Text8"},
        {&e.modelName, "Text9"},   {&e.cost, "Text15"},       {&e.sale, "Text16"}};
    for (const auto &[value, focus] : required)
        if (blank(*value))
            return refuse("Complete the entry please.", "Incomplete", focus);
    if (blank(e.code)) {
        if (!handset)
            return refuse("Enter Itemcode Please.", "Code", "Text17");
        e.code = NewItemCode(db, 20, "Devices");
    }
    if (blank(e.itemName))
        return refuse("Enter Item Name Please.", "Name", "Text18");
    double cost = 0, sale = 0, qty = 0;
    if (Check refused = readAmount(e.quantity, "Qty", qty, "Text19"))
        return {refused, 0};
    if (qty == 0) {
        if (!handset)
            return refuse("Enter Quantity Please.", "Quantity", "Text19");
        e.quantity = "1";
        qty = 1;
    }
    if (Check refused = readPrice(e.cost, "Cost Pr", cost, "Text15"))
        return {refused, 0};
    if (Check refused = readPrice(e.sale, "S.Price", sale, "Text16"))
        return {refused, 0};
    if (qty * cost > MaxAmount)
        return {outOfRange("The line's amount", qty * cost, "Text19"), 0};
    if (cost == 0)
        return refuse("Enter cost price, please.", "Cost", "Text15");
    if (sale == 0)
        return refuse("Enter Sale price, please.", "Sale", "Text16");
    if (sale < cost)
        return refuse("Cost price should not be greater than sale price, please.", "Invalid Price",
                      "Text15");

    const QString code = e.code.trimmed();
    db.posting([&] {
        if (CountWhere(db, "TempPurch", "CompN = ? and RNDT = ?", {compN, code}) == 0)
            db.run("insert into TempPurch (SNO, RNDT, CompN) values (?, ?, ?)",
                   {e.sno, code, compN});
        db.run("update TempPurch set CMP = ?, CName = ?, MDID = ?, MDName = ?, Cost = ?, Sale = ?, "
               "IME1 = ?,"
               " IME2 = ?, IME3 = ?, IME4 = ?, CatName = ?, PName = ?, Qty = ?, Net = ?, ITM = ?"
               " where CompN = ? and RNDT = ?",
               {qint64(readNumber(e.companyCode)), e.companyName.trimmed(),
                qint64(readNumber(e.modelCode)), e.modelName.trimmed(), cost, sale,
                e.imei[0].trimmed(), e.imei[1], e.imei[2], e.imei[3], e.categoryText, e.itemName,
                qty, qty * cost, e.itemType, compN, code});
    });
    return {std::nullopt, nextPurchaseSNo(db, compN)};
}

void deletePurchaseLine(Database &db, const QString &compN, int sno)
{
    db.posting([&] {
        db.run("delete from TempPurch where CompN = ? and SNO = ?", {compN, sno});
        db.run("update TempPurch set SNO = SNO - 1 where CompN = ? and SNO > ?", {compN, sno});
    });
}

void clearPurchaseLines(Database &db, const QString &compN)
{
    db.run("delete from TempPurch where CompN = ?", {compN});
}

ScratchTotals purchaseTotals(Database &db, const QString &compN)
{
    ScratchTotals totals;
    const Rows rows = db.rows(
        "select count(*), sum(Cost), sum(Sale), sum(Net) from TempPurch where CompN = ?", {compN});
    if (!rows.empty()) {
        totals.lines = int(toWhole(rows[0].value(0)));
        totals.cost = toNumber(rows[0].value(1));
        totals.sale = toNumber(rows[0].value(2));
        totals.net = toNumber(rows[0].value(3));
    }
    return totals;
}

int nextPurchaseSNo(Database &db, const QString &compN)
{
    return int(NextNoWhere(db, "TempPurch", "SNO", "CompN = ?", {compN}));
}

QString purchaseGridQuery()
{
    return QStringLiteral(
        "select SNO, RNDT, PName, CatName, CMP, CName, MDID, MDName, Qty, Cost, Sale, IME1, IME2,"
        " IME3, IME4, Net, ITM from TempPurch where CompN = ? order by SNO desc");
}

} // namespace celvano
