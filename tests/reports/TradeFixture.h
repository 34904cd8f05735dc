#pragma once

#include "common/ReturnFixture.h"
#include "common/ShopFixture.h"

#include "purchasing/PurchaseReturnPosting.h"
#include "sales/InvoicePosting.h"
#include "sales/SaleReturnPosting.h"

namespace celvano::test {

inline const QString tradeComputer = "[ POS1 ]";

inline QDate march(int day)
{
    return QDate(2026, 3, day);
}

inline PurchaseEntry samsung(const QString &imei, int cost, int sale)
{
    PurchaseEntry e = handset(imei, cost, sale);
    e.companyCode = "4";
    e.companyName = "Samsung";
    e.modelCode = "8";
    e.modelName = "A10";
    return e;
}

// A purchase of supplier `supplier`, posted as the purchase screen posts it.
inline void buy(Database &db, int supplier, const std::vector<PurchaseEntry> &lines, int day)
{
    for (const PurchaseEntry &line : lines)
        store(db, tradeComputer, line);
    PurchaseHeader h;
    h.supplierCode = QString::number(supplier);
    h.name = supplier == 5 ? "Ahmad Traders" : "Bright Mobiles";
    h.address = h.cnic = h.contact = "x";
    h.payment = "0";
    h.date = march(day);
    h.compN = tradeComputer;
    savePurchase(db, h, QDateTime(march(day), QTime(10, 0)));
    clearPurchaseLines(db, tradeComputer);
}

// An invoice of customer `customer` for the items found by each search text.
inline void sellTo(Database &db, int customer,
                   const std::vector<std::tuple<QString, QString, QString>> &lines, int day)
{
    for (const auto &[search, qty, price] : lines)
        sell(db, tradeComputer, search, qty, price);
    InvoiceHeader h;
    h.customerCode = QString::number(customer);
    h.name = customer == 4 ? "Sana" : "Bilal";
    h.address = h.cnic = h.contact = "x";
    h.customerType = 0;
    h.received = "0";
    h.date = march(day);
    h.compN = tradeComputer;
    saveInvoice(db, h, QDateTime(march(day), QTime(12, 0)));
    clearInvoiceLines(db, tradeComputer);
}

// A return of one handset, to its supplier or from its customer.
inline void takeBack(Database &db, const DocumentKind &kind, int party, const QString &imei,
                     const QString &price, int day)
{
    storeDeviceLine(db, kind, tradeComputer, {1, codeOfImei(db, imei), "1", price});
    DocumentHeader h = returnHeader(QString::number(party), tradeComputer);
    h.date = march(day);
    postDocument(db, kind, h, QDateTime(march(day), QTime(15, 0)));
}

// A month's trade through the real postings:
//   purchase 1 (1 Mar, supplier 5): Nokia handsets A at 23,000 and B at 300, 10 chargers at 20
//   purchase 2 (5 Mar, supplier 6): Samsung handset C at 15,000
//   purchase return 1 (10 Mar, supplier 5): handset B back at 280
//   invoice 1 (12 Mar, customer 4): handset A at 25,000 (profit 2,000), 3 chargers at 30 (30)
//   invoice 2 (15 Mar, customer 9): handset C at 16,500 (profit 1,500)
//   sale return 1 (20 Mar, customer 4): handset A back at 25,000 (profit 2,000)
// A return's profit is its price less the item's stored sale price: handset A is marked
// back to 23,000 before it returns.
inline void tradeOneMonth(Database &db)
{
    addMasters(db);
    db.run("insert into Company (CMP, CName) values (4, 'Samsung')");
    db.run("insert into DevModels (MdID, MdName, Cmp) values (8, 'A10', 4)");
    db.run(
        "insert into Customer (CID, CName, Address, Typ, Balance) values (4, 'Sana', 'x', 0, 0)");
    db.run(
        "insert into Customer (CID, CName, Address, Typ, Balance) values (9, 'Bilal', 'x', 0, 0)");
    buy(db, 5,
        {handset(testImei(1), 23000, 25000), handset(testImei(2), 300, 350),
         accessory("CHARGER", 10, 20, 30)},
        1);
    buy(db, 6, {samsung(testImei(3), 15000, 16000)}, 5);
    takeBack(db, purchaseReturnKind(), 5, testImei(2), "280", 10);
    sellTo(db, 4, {{testImei(1), "1", "25000"}, {"CHARGER", "3", "30"}}, 12);
    sellTo(db, 9, {{testImei(3), "1", "16500"}}, 15);
    db.run("update Devices set Sale = 23000 where IME1 = ?", {testImei(1)});
    takeBack(db, saleReturnKind(), 4, testImei(1), "25000", 20);
}

} // namespace celvano::test
