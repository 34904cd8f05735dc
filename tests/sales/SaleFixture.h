#pragma once

#include "PurchaseFixture.h"

#include "purchasing/PurchasePosting.h"
#include "sales/InvoiceLines.h"

namespace celvano::test {

// Stock bought through the real purchase posting: two handsets and ten chargers.
inline void buyStock(Database &db, const QString &compN = "[ STORE ]")
{
    addMasters(db);
    store(db, compN, handset("356938035643809", 120, 150));
    store(db, compN, handset("356938035643817", 120, 150));
    store(db, compN, accessory("ACC1", 10, 20, 30));
    PurchaseHeader h;
    h.supplierCode = "5";
    h.name = "Ahmad Traders";
    h.address = "Hall Road";
    h.cnic = "1";
    h.contact = "2";
    h.compN = compN;
    savePurchase(db, h, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    clearPurchaseLines(db, compN);
}

// The entry row filled from a search hit, as the invoice screen fills it.
inline InvoiceEntry entryFor(const StockHit &hit, int sno, const QString &qty, const QString &sale)
{
    InvoiceEntry e;
    e.sno = sno;
    e.code = hit.code;
    e.productName = hit.productName;
    e.companyCode = QString::number(hit.companyCode);
    e.companyName = hit.companyName;
    e.modelCode = QString::number(hit.modelCode);
    e.modelName = hit.modelName;
    e.quantity = qty;
    e.sale = sale;
    e.cost = QString::number(hit.cost);
    e.imei = hit.imei;
    e.itemType = hit.itemType;
    return e;
}

// Finds one device by the search text and puts it on the computer's lines.
inline void sell(Database &db, const QString &compN, const QString &search, const QString &qty,
                 const QString &sale)
{
    const auto hits = searchStock(db, search);
    QCOMPARE(int(hits.size()), 1);
    storeInvoiceLine(db, compN, entryFor(hits.front(), nextInvoiceSNo(db, compN), qty, sale));
}

} // namespace celvano::test
