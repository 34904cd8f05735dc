#pragma once

#include "foundation/Database.h"
#include "foundation/DocumentEntry.h"

#include <QString>

namespace celvano {

// The look-ups of the document screens. Each returns the rows it found, columns as
// named below (the headings a pick list shows): a screen takes a single row at once
// and lists two or more, the same rows either way. Typed text is always bound.

// Suppliers and customers whose code is the number typed or whose name begins with
// the text (letter case aside), by name.
enum PartyColumn {
    PartyCode, // SID or CID
    PartyName,
    PartyAddress,
    PartyCnic,
    PartyContact,
    PartyBalance, // as stored on the party row
    PartyType,    // Typ: 1 for the walk-in party
};
Rows findSuppliers(Database &db, const QString &typed);
Rows findCustomers(Database &db, const QString &typed);
// Account parties only (Typ 0, never the walk-in party): the code is the number typed
// or the name contains the text anywhere. Same columns.
Rows findAccountSuppliers(Database &db, const QString &typed);
Rows findAccountCustomers(Database &db, const QString &typed);
// A party's ledger balance now; 0 when it has no ledger.
double supplierBalance(Database &db, qint64 supplier);
double customerBalance(Database &db, qint64 customer);

// Companies whose code is the number typed or whose name contains the text, by name.
// Columns: CMP, CName.
Rows findCompanies(Database &db, const QString &typed);
// A company's models: the one of that code when digits are typed, otherwise those whose
// code is the number typed or whose name contains the text, by name. Columns: ID, Model.
Rows findModels(Database &db, const QString &typed, qint64 company);

// Items (Devices) whose code is the text or whose name contains it, by name.
enum ItemColumn {
    ItemCode, // RNDT
    ItemName,
    ItemCompany,
    ItemModel,
    ItemCost,
    ItemSale,
    ItemImei1, // IME1 to IME4 follow
    ItemCategory = ItemImei1 + 4,
};
Rows findItems(Database &db, const QString &typed);
// Whether an item found by `findItems` answers text typed into a code box directly:
// its code is the text, or its name begins with it.
bool isCodeHit(const Row &item, const QString &typed);
// The item type (ITM) of an item code; 0 when there is no such item.
int itemTypeOf(Database &db, const QString &code);

// The category list: CTID and CatName, by name.
QString categoryListQuery();

// Items whose code or an IMEI is the text, or whose name contains it, by name, with
// the columns of a picked item (pickedItemColumns). A scanned code or IMEI (eight
// digits or more) that matches exactly is looked up through the indexes alone, so a
// scan at the counter costs the same however many items the shop holds; otherwise
// names are searched too. Without `inStockOnly`, items that have left the shop are
// found as well (a sale return's).
Rows findStock(Database &db, const QString &text, bool inStockOnly = true);
// The rows of `findStock` (in stock) as picked items.
std::vector<PickedItem> searchStock(Database &db, const QString &text);

} // namespace celvano
