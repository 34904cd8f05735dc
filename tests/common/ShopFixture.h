#pragma once

#include "common/TestDatabase.h"
#include "masterdata/Lookups.h"
#include "purchasing/PurchaseLines.h"
#include "purchasing/PurchasePosting.h"
#include "sales/InvoiceLines.h"
#include "sales/InvoicePosting.h"

#include <QDateTime>
#include <QTest>

#include <vector>

// A shop as the tests of every subsystem need it: masters, purchase lines put on a
// computer's screen the way the purchase screen stores them, saved purchases posted
// as the purchase screen posts them, and handsets sold through the invoice lines.
namespace celvano::test {

// A fresh database of its own, for fixtures that build a shop on it.
struct ShopDatabase
{
    TestDatabase t;
    Database &db = t.db();
};

// One company, model and category, as the master data screen stores them.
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

inline QString testImei(int n)
{
    return QString("35693803564%1").arg(n, 4, 10, QChar('0'));
}

// The header of a purchase of supplier 5 (Ahmad Traders) on `date` from `compN`.
inline PurchaseHeader testPurchaseHeader(const QDate &date, const QString &compN,
                                         const QString &payment = "0")
{
    PurchaseHeader h;
    h.supplierCode = "5";
    h.name = "Ahmad Traders";
    h.address = "Hall Road, Lahore";
    h.cnic = "35202-1234567-1";
    h.contact = "0300-1112223";
    h.payment = payment;
    h.date = date;
    h.userId = 1;
    h.compN = compN;
    return h;
}

// Saves these lines as one purchase of supplier 5 (Ahmad Traders) at `when`, from the
// computer `compN`, whose scratch lines are then cleared. Returns the purchase number.
inline int saveTestPurchase(Database &db, const std::vector<PurchaseEntry> &lines,
                            const QDateTime &when, const QString &compN = "[ POS9 ]")
{
    for (const PurchaseEntry &line : lines)
        store(db, compN, line);
    const int number = savePurchase(db, testPurchaseHeader(when.date(), compN), when).number;
    clearPurchaseLines(db, compN);
    return number;
}

// The example purchase: two handsets at 300 and ten chargers at 20 (800 in all).
inline std::vector<PurchaseEntry> examplePurchase(int firstImei = 1)
{
    return {handset(testImei(firstImei)), handset(testImei(firstImei + 1)),
            accessory("CHARGER", 10)};
}

// Stock bought through the real purchase posting: the masters, two handsets and ten
// chargers, from the computer `compN`.
inline void buyStock(Database &db, const QString &compN = "[ STORE ]")
{
    addMasters(db);
    saveTestPurchase(db,
                     {handset("356938035643809", 120, 150), handset("356938035643817", 120, 150),
                      accessory("ACC1", 10, 20, 30)},
                     QDateTime(QDate(2026, 3, 1), QTime(9, 0)), compN);
}

// The entry row filled from a search hit, as the invoice screen fills it.
inline InvoiceEntry entryFor(const PickedItem &hit, int sno, const QString &qty,
                             const QString &sale)
{
    return invoiceEntry(hit, sno, qty, sale);
}

// Finds one device by the search text and puts it on the computer's lines.
inline void sell(Database &db, const QString &compN, const QString &search, const QString &qty,
                 const QString &sale)
{
    const auto hits = searchStock(db, search);
    QCOMPARE(int(hits.size()), 1);
    storeInvoiceLine(db, compN, entryFor(hits.front(), nextInvoiceSNo(db, compN), qty, sale));
}

// Customer 4, Sana, an account customer.
inline void addSana(Database &db)
{
    db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Typ, Balance)"
           " values (4, 'Sana', 'Model Town', '35202-9', '0321', 0, 0)");
}

// Saves the computer's invoice lines as one invoice to Sana at `when`, by user 1, and
// clears them.
inline void saveSanaInvoice(Database &db, const QString &compN, const QDateTime &when)
{
    InvoiceHeader h;
    h.customerCode = "4";
    h.name = "Sana";
    h.address = "Model Town";
    h.cnic = "35202-9";
    h.contact = "0321";
    h.customerType = 0;
    h.userId = 1;
    h.compN = compN;
    saveInvoice(db, h, when);
    clearInvoiceLines(db, compN);
}

} // namespace celvano::test
