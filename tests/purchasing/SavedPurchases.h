#pragma once

#include "PurchaseFixture.h"

#include "purchasing/PurchasePosting.h"

#include <QDateTime>

#include <vector>

namespace celvano::test {

// Saved purchases for the view and the voucher, posted as the purchase screen posts them.
inline QString testImei(int n)
{
    return QString("35693803564%1").arg(n, 4, 10, QChar('0'));
}

// Saves these lines as one purchase of supplier 5 (Ahmad Traders) at `when`, from the
// computer `compN`, whose scratch lines are then cleared. Returns the purchase number.
inline int saveTestPurchase(Database &db, const std::vector<PurchaseEntry> &lines,
                            const QDateTime &when, const QString &compN = "[ POS9 ]")
{
    for (const PurchaseEntry &line : lines)
        store(db, compN, line);
    PurchaseHeader h;
    h.supplierCode = "5";
    h.name = "Ahmad Traders";
    h.address = "Hall Road, Lahore";
    h.cnic = "35202-1234567-1";
    h.contact = "0300-1112223";
    h.payment = "0";
    h.date = when.date();
    h.userId = 1;
    h.compN = compN;
    const int number = savePurchase(db, h, when).number;
    clearPurchaseLines(db, compN);
    return number;
}

// The example purchase: two handsets at 300 and ten chargers at 20 (800 in all).
inline std::vector<PurchaseEntry> examplePurchase(int firstImei = 1)
{
    return {handset(testImei(firstImei)), handset(testImei(firstImei + 1)),
            accessory("CHARGER", 10)};
}

} // namespace celvano::test
