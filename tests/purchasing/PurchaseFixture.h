#pragma once

#include "common/TestDatabase.h"
#include "purchasing/PurchaseLines.h"

#include <QTest>

namespace celvano::test {

// A shop with one company, model and category, and helpers that put purchase lines
// on a computer's screen the way the purchase screen stores them.
inline void addMasters(Database &db)
{
    db.run("insert into Company (CMP, CName) values (3, 'Nokia')");
    db.run("insert into DevModels (MdID, MdName, Cmp) values (7, '3310', 3)");
    db.run("insert into Category (CTID, CatName) values (12, 'Phones')");
}

inline PurchaseEntry handset(const QString &imei, int cost = 300, int sale = 350)
{
    PurchaseEntry e;
    e.itemType = MobileDevice;
    e.itemName = "Mobile Device";
    e.categoryText = "12     Phones";
    e.companyCode = "3";
    e.companyName = "Nokia";
    e.modelCode = "7";
    e.modelName = "3310";
    e.quantity = "1";
    e.cost = QString::number(cost);
    e.sale = QString::number(sale);
    e.imei[0] = imei;
    return e;
}

inline PurchaseEntry accessory(const QString &code, int qty, int cost = 20, int sale = 30)
{
    PurchaseEntry e = handset({}, cost, sale);
    e.itemType = Accessory;
    e.code = code;
    e.itemName = "Charger";
    e.quantity = QString::number(qty);
    return e;
}

// Stores a line as the next line of the computer; fails the test on a refusal.
inline void store(Database &db, const QString &compN, PurchaseEntry e)
{
    e.sno = nextPurchaseSNo(db, compN);
    const StoreResult result = storePurchaseLine(db, compN, e);
    QVERIFY2(!result.refusal, result.refusal ? qPrintable(result.refusal->text) : "");
}

} // namespace celvano::test
