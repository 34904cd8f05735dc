/*
 * Turns text typed on the document screens into rows of parties, companies, models or stock items,
 * and codes into balances or item types. A list search trims the text and usually binds it twice,
 * as a code and as a name pattern. Callers read the rows by position, so the order of the selected
 * columns must stay in step with the column enums. The functions keep no state and only read
 * through the Database passed in.
 */
#include "masterdata/Lookups.h"

#include "foundation/Dialect.h"
#include "foundation/Routines.h"

namespace celvano {

namespace {
// Table, key and name become part of the SQL text, so callers pass fixed names; the typed text
// travels as bound values. With accountsOnly the name may hold the text anywhere instead of
// beginning with it.
Rows findParties(Database &db, const QString &table, const QString &key, const QString &name,
                 const QString &typed, bool accountsOnly = false)
{
    const QString t = typed.trimmed();
    // The brackets make the later Typ condition apply to a code match as well as a name match.
    const QString match = "(" + key + " = ? or " + Dialect::likeNoCase(name) + ")";
    return db.rows("select " + key + ", " + name +
                       " as Name, Address, CNIC, Contact, Balance, Typ from " + table + " where " +
                       match + (accountsOnly ? " and Typ = 0" : "") + " order by " + name,
                   {qint64(readNumber(t)),
                    accountsOnly ? Dialect::containsPattern(t) : Dialect::startsPattern(t)});
}

// Empty text gives false, so a blank entry in findModels goes on to the name search.
bool allDigits(const QString &t)
{
    bool digits = !t.isEmpty();
    for (const QChar c : t)
        digits = digits && c.isDigit();
    return digits;
}
} // namespace

Rows findSuppliers(Database &db, const QString &typed)
{
    return findParties(db, "Supplier", "SID", "SName", typed);
}

Rows findCustomers(Database &db, const QString &typed)
{
    return findParties(db, "Customer", "CID", "CName", typed);
}

Rows findAccountSuppliers(Database &db, const QString &typed)
{
    return findParties(db, "Supplier", "SID", "SName", typed, true);
}

Rows findAccountCustomers(Database &db, const QString &typed)
{
    return findParties(db, "Customer", "CID", "CName", typed, true);
}

// Reads QSuppAccBal, not the Balance column that the party searches return.
double supplierBalance(Database &db, qint64 supplier)
{
    return toNumber(GetValue(db, "QSuppAccBal", "Bal", "SID = ?", {supplier}));
}

double customerBalance(Database &db, qint64 customer)
{
    return toNumber(GetValue(db, "QCustAccBal", "Bal", "CID = ?", {customer}));
}

Rows findCompanies(Database &db, const QString &typed)
{
    const QString t = typed.trimmed();
    return db.rows("select CMP, CName from Company where CMP = ? or " +
                       Dialect::likeNoCase("CName") + " order by CName",
                   {qint64(readNumber(t)), Dialect::containsPattern(t)});
}

Rows findModels(Database &db, const QString &typed, qint64 company)
{
    const QString t = typed.trimmed();
    const QString columns = "select MDID as ID, MDName as Model from DevModels where ";
    // Digits alone select by code and skip names: 12 finds model 12 of the company, not one named
    // A12.
    if (allDigits(t))
        return db.rows(columns + "MDID = ? and CMP = ? order by MDName",
                       {qint64(readNumber(t)), company});
    return db.rows(columns + "(MDID = ? or " + Dialect::likeNoCase("MDName") +
                       ") and CMP = ? order by MDName",
                   {qint64(readNumber(t)), Dialect::containsPattern(t), company});
}

// The code is bound as the typed text, not turned into a number as the party searches do.
Rows findItems(Database &db, const QString &typed)
{
    const QString t = typed.trimmed();
    return db.rows("select RNDT, PName, CMP, MDID, Cost, Sale, IME1, IME2, IME3, IME4, CTID"
                   " from Devices where RNDT = ? or " +
                       Dialect::likeNoCase("PName") + " order by PName",
                   {t, Dialect::containsPattern(t)});
}

// Blank text hits any item, since every name starts with an empty string.
bool isCodeHit(const Row &item, const QString &typed)
{
    const QString t = typed.trimmed();
    return toText(item.value(ItemCode)) == t ||
           toText(item.value(ItemName)).startsWith(t, Qt::CaseInsensitive);
}

int itemTypeOf(Database &db, const QString &code)
{
    return int(toWhole(GetValue(db, "Devices", "ITM", "RNDT = ?", {code})));
}

QString categoryListQuery()
{
    return QStringLiteral("select CTID, CatName from Category order by CatName");
}

namespace {
// Needs at least eight characters, all from 0 to 9: 12345678 passes, 1234567 and 1234567A do not.
bool looksScanned(const QString &t)
{
    bool digits = t.size() >= 8;
    for (const QChar c : t)
        digits = digits && c >= '0' && c <= '9';
    return digits;
}
Rows stockRows(Database &db, const QString &condition, const QVariantList &values)
{
    return db.rows("select " + pickedItemColumns() + " from QDevDetail where " + condition +
                       " order by PName",
                   values);
}
} // namespace

Rows findStock(Database &db, const QString &text, bool inStockOnly)
{
    const QString t = text.trimmed();
    const QString stock = inStockOnly ? " and Qty > 0" : "";
    Rows rows;
    if (looksScanned(t))
        rows = stockRows(db, "(RNDT = ? or IME1 = ? or IME2 = ? or IME3 = ? or IME4 = ?)" + stock,
                         {t, t, t, t, t});
    // Runs for text that does not look scanned and for a scan without an exact match, so 12345678
    // can still be found inside a name.
    if (rows.empty())
        rows = stockRows(db,
                         "(RNDT = ? or " + Dialect::likeNoCase("PName") +
                             " or IME1 = ? or IME2 = ? or IME3 = ? or IME4 = ?)" + stock,
                         {t, Dialect::containsPattern(t), t, t, t, t});
    return rows;
}

std::vector<PickedItem> searchStock(Database &db, const QString &text)
{
    std::vector<PickedItem> items;
    for (const Row &r : findStock(db, text))
        items.push_back(pickedItem(r));
    return items;
}

} // namespace celvano
