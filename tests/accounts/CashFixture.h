#pragma once

#include "common/ReturnFixture.h"
#include "common/ShopFixture.h"

#include "accounts/Expenses.h"
#include "accounts/LedgerEntries.h"
#include "foundation/Database.h"
#include "foundation/DocumentPosting.h"
#include "foundation/Routines.h"
#include "purchasing/PurchaseReturnPosting.h"
#include "sales/InvoicePosting.h"
#include "sales/SaleReturnPosting.h"

namespace celvano::test {

inline const QString cashComputer = "[ POS1 ]";
inline const QDate cashDay(2026, 4, 1);
inline const QDateTime cashNow(cashDay, QTime(12, 0));

// One of each movement on `cashDay`, through the real postings:
//   supplier 5: purchase paying 250 (P -250), payment 700 (P -700), recovery 300 (Adj +300),
//               a handset returned for 1,500 (PR +1,500);
//   customer 4: invoice of 10,000 with 4,000 received (S +4,000), receipt 500 (S +500),
//               payment 200 (Adj -200), the handset back for 900 (SR -900);
//   expenses:   250 under Rent (-250), 99 under a head code without a head (an older row,
//               left out).
// Purchase -950 + 300 + 1,500 = 850; sale 4,000 + 500 - 200 - 900 = 3,400; expenses -250.
inline void postOneOfEach(Database &db)
{
    buyStock(db); // dated a month before, paid nothing
    store(db, cashComputer, accessory("ACC2", 5, 50, 60));
    PurchaseHeader p;
    p.supplierCode = "5";
    p.name = "Ahmad Traders";
    p.address = p.cnic = p.contact = "x";
    p.payment = "250";
    p.date = cashDay;
    p.compN = cashComputer;
    savePurchase(db, p, cashNow);
    saveSupplierEntry(db, {5, cashDay, "Paid by hand", 0, 700, 1});
    saveSupplierEntry(db, {5, cashDay, "Cash back", 300, 0, 1});
    const QString first =
        db.scalar("select RNDT from Devices where IME1 = '356938035643809'").toString();
    storeDeviceLine(db, purchaseReturnKind(), cashComputer, {1, first, "1", "1500"});
    DocumentHeader back = returnHeader("5", cashComputer);
    back.date = cashDay;
    postDocument(db, purchaseReturnKind(), back, cashNow);

    db.run("insert into Customer (CID, CName, Address, Typ, Balance) values (4, 'Sana', 'Gulberg',"
           " 0, 0)");
    sell(db, cashComputer, "356938035643817", "1", "10000");
    InvoiceHeader h;
    h.customerCode = "4";
    h.name = "Sana Mobiles (typed)";
    h.address = "Shop 3";
    h.cnic = h.contact = "x";
    h.customerType = 0;
    h.received = "4000";
    h.date = cashDay;
    h.compN = cashComputer;
    saveInvoice(db, h, cashNow);
    clearInvoiceLines(db, cashComputer);
    // Renamed since: the invoice keeps the name typed on it.
    db.run("update Customer set CName = 'Sana' where CID = 4");
    saveCustomerEntry(db, {4, cashDay, "Recovery", 0, 500, 1});
    saveCustomerEntry(db, {4, cashDay, "Payments", 200, 0, 1});
    const QString second =
        db.scalar("select RNDT from Devices where IME1 = '356938035643817'").toString();
    storeDeviceLine(db, saleReturnKind(), cashComputer, {1, second, "1", "900"});
    back = returnHeader("4", cashComputer);
    back.date = cashDay;
    postDocument(db, saleReturnKind(), back, cashNow);

    ExpenseBook book(db);
    book.saveHead(1, "Rent");
    ExpenseInput rent{0, cashDay, "1     Rent", "April rent", "250"};
    book.add(rent);
    // A row from before expenses were held to the head list: the save refuses it now.
    db.run("insert into Expenses (SNO, Dat, EHead, HName, Details, Amount)"
           " values (2, ?, 7, 'Fuel', 'Fuel', 99)",
           {cashDay});
}

} // namespace celvano::test
