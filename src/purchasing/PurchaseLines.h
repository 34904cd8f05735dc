#pragma once

#include "foundation/DocumentEntry.h"
#include "foundation/Imei.h"
#include "foundation/Refusal.h"

#include <QString>

#include <array>

namespace celvano {

class Database;

// The entry row of the purchase screen as plain values: what is typed in its boxes.
struct PurchaseEntry
{
    int sno = 1;
    QString code; // RNDT
    int itemType = MobileDevice;
    QString itemName;     // PName
    QString categoryText; // "CTID     CatName"
    QString companyCode, companyName;
    QString modelCode, modelName;
    QString quantity, cost, sale;
    std::array<QString, 4> imei;
};

// A handset with this IMEI is in stock.
Check stockCheck(Database &db, const QString &imei);
// The IMEI is in another box of the entry row (`box` is 0..3), or on an unsaved
// purchase line of any computer.
Check duplicateCheck(Database &db, const PurchaseEntry &entry, int box, const QString &imei);

// Stores the entry row as this computer's scratch line (a line with the same code
// is updated instead of added). The entry's empty handset code and quantity are
// filled in. Returns the S.No. the next line gets, or the refusal.
struct StoreResult
{
    Check refusal;
    int nextSNo = 0;
};
StoreResult storePurchaseLine(Database &db, const QString &compN, PurchaseEntry &entry);

// Deletes one scratch line and closes the gap in the numbers of the lines after it.
void deletePurchaseLine(Database &db, const QString &compN, int sno);
// Deletes every scratch line of this computer.
void clearPurchaseLines(Database &db, const QString &compN);
ScratchTotals purchaseTotals(Database &db, const QString &compN);
// One more than the largest S.No. of this computer's lines.
int nextPurchaseSNo(Database &db, const QString &compN);

} // namespace celvano
