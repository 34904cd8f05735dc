/*
 * Checks the entry row of a purchase and keeps its lines in the scratch table until the purchase
 * is posted. storePurchaseLine tests the typed texts, turns them into numbers and hands a
 * ScratchLine to the shared document routines; the other functions pass purchaseKind() to those
 * routines. The two IMEI checks are separate: storing a line does not call them, so the caller has
 * to.
 */
#include "purchasing/PurchaseLines.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "purchasing/PurchasePosting.h"

namespace celvano {

Check stockCheck(Database &db, const QString &imei)
{
    // All four columns are searched, since the number may stand in any of them. Qty > 0 leaves out
    // handsets no longer in stock, which may be received again.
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
    // Other items carry no IMEI to compare, and an empty box is no duplicate of another empty box.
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

// Changes the caller's entry: a made-up code or a quantity of 1 stays in it even if a later check
// refuses the line.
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
    // The first blank field in this order gets the focus.
    for (const auto &[value, focus] : required)
        if (blank(*value))
            return refuse("Complete the entry please.", "Incomplete", focus);
    if (blank(e.code)) {
        if (!handset)
            return refuse("Enter Itemcode Please.", "Code", "Text17");
        // On a second try after a refusal the code is already there, so no other one is made.
        e.code = NewItemCode(db, 20, "Devices");
    }
    if (blank(e.itemName))
        return refuse("Enter Item Name Please.", "Name", "Text18");
    double cost = 0, sale = 0, qty = 0;
    if (Check refused = readAmount(e.quantity, "Qty", qty, "Text19"))
        return {refused, 0};
    // For a handset 0 means one piece; for other items it is refused.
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
    // Each factor can be within its limits while the product is not, so the product is tested too.
    if (qty * cost > MaxAmount)
        return {outOfRange("The line's amount", qty * cost, "Text19"), 0};
    if (cost == 0)
        return refuse("Enter cost price, please.", "Cost", "Text15");
    if (sale == 0)
        return refuse("Enter Sale price, please.", "Sale", "Text16");
    // Equal prices pass: cost 100 with sale 100 is stored, with sale 99 it is refused.
    if (sale < cost)
        return refuse("Cost price should not be greater than sale price, please.", "Invalid Price",
                      "Text15");

    ScratchLine line;
    line.sno = e.sno;
    line.item.code = e.code.trimmed();
    line.item.name = e.itemName;
    line.item.companyCode = qint64(readNumber(e.companyCode));
    line.item.companyName = e.companyName;
    line.item.modelCode = qint64(readNumber(e.modelCode));
    line.item.modelName = e.modelName;
    line.item.imei = e.imei;
    line.item.itemType = e.itemType;
    line.category = e.categoryText;
    line.qty = qty;
    line.cost = cost;
    line.sale = sale;
    return {std::nullopt, storeScratchLine(db, purchaseKind(), compN, line)};
}

void deletePurchaseLine(Database &db, const QString &compN, int sno)
{
    deleteScratchLine(db, purchaseKind(), compN, sno);
}

void clearPurchaseLines(Database &db, const QString &compN)
{
    clearDocumentLines(db, purchaseKind(), compN);
}

ScratchTotals purchaseTotals(Database &db, const QString &compN)
{
    return scratchTotals(db, purchaseKind(), compN);
}

int nextPurchaseSNo(Database &db, const QString &compN)
{
    return nextScratchSNo(db, purchaseKind(), compN);
}

} // namespace celvano
