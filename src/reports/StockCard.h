#pragma once

#include "foundation/BoundQuery.h"
#include "foundation/Refusal.h"

#include <QString>

#include <optional>

namespace celvano {

class Database;

// Every item of the shop with its company, model, IMEIs, quantity in hand and prices,
// and the correction of one item's masters, name and prices. A correction changes the
// item alone: documents already saved keep the prices they were saved with.
namespace stockcard {

// The list's columns, in the order the list query gives them.
enum Column {
    CompanyCode, // CMP
    CompanyName, // CName
    ModelCode,   // MdID
    ModelName,   // MdName
    ItemName,    // PName
    Imei1,       // IME1 to IME4 follow
    Quantity = Imei1 + 4,
    Cost,
    Sale,
    Type, // "Mob" or "Acc"
    ItemCode,
    CategoryCode,
    CategoryName,
    ColumnCount
};

// What the list shows: the items of one company (none: every company) whose name begins
// with the search text or one of whose IMEIs is the whole text; a text of eight digits or
// more is taken as an IMEI alone (names are not searched by such a run). Items whose company,
// model or category is missing are left out; sold items stay. By company, then name;
// the item code last makes the order total, for lists read a piece at a time.
struct Filter
{
    std::optional<qint64> company;
    QString search; // trimmed before use; empty: no search
};
BoundQuery listQuery(const Filter &filter);
// How many items the list holds, without reading them.
qint64 itemCount(Database &db, const Filter &filter);

// The lists of the screen: the company filter ("Nokia     3", name first), and the
// edit frame's companies, models of a company and categories (code first).
QString companyFilterQuery();
QString companyListQuery();
BoundQuery modelListQuery(qint64 company);
QString categoryListQuery();
// The code at the end of a company filter's text ("Nokia     3" gives 3).
std::optional<qint64> codeAtEnd(const QString &text);

// One item's correction as the edit frame holds it: the lists' codes (none when the
// list is empty), the name and prices as typed.
struct ItemEdit
{
    QString code; // RNDT
    std::optional<qint64> company, model, category;
    QString name;
    QString cost, sale;
};

// The checks made before the question: an item chosen, its masters, a name, prices
// above zero and a sale price not below the cost price.
Check checkItem(const ItemEdit &edit);
// Writes the correction: name (trimmed), company, model, category and both prices.
// Refused when the item is no longer there. Checks first, as checkItem does.
Check saveItem(Database &db, const ItemEdit &edit);

} // namespace stockcard
} // namespace celvano
