/*
 * Turns the ticked groups of the emptying screen into delete statements and runs them. One table
 * holds each group's caption and the groups it locks, which the screen's captions and locking
 * rules are read from. The statements follow from the ticks alone: locked groups are not added
 * here, so the caller has to have ticked them.
 */
#include "maintenance/DataClear.h"

#include "foundation/Database.h"

#include <algorithm>

namespace celvano {

namespace {

struct GroupDef
{
    const char *caption;
    std::vector<ClearGroup> locks;
};

const GroupDef &def(ClearGroup group)
{
    using G = ClearGroup;
    // Indexed by the value of ClearGroup, so the rows must keep the order of the enum; a new group
    // needs a row here and a higher ClearGroupCount.
    static const std::array<GroupDef, ClearGroupCount> defs{{
        {"Customer", {G::SaleRecord, G::CustomerAccounts}},
        {"Supplier", {G::PurchaseRecord, G::SupplierAccounts}},
        {"Devices", {G::SaleRecord, G::PurchaseRecord}},
        {"Other Tables", {G::BankRecord, G::Expenses, G::Company}},
        {"Customer Accounts", {}},
        {"Supplier Accounts", {}},
        {"Sale Record", {}},
        {"Purchase Record", {}},
        {"Bank Record", {}},
        {"Expenses", {}},
        {"Company", {}},
    }};
    return defs[size_t(group)];
}

bool ticked(const ClearChoice &choice, ClearGroup group)
{
    return choice[size_t(group)];
}

} // namespace

QString clearGroupCaption(ClearGroup group)
{
    return QString::fromLatin1(def(group).caption);
}

std::vector<ClearGroup> lockedWith(ClearGroup group)
{
    return def(group).locks;
}

// Looks for a ticked group that lists this one. With Customer ticked, SaleRecord and
// CustomerAccounts are locked; a box ticked by hand does not lock itself.
bool isLocked(const ClearChoice &choice, ClearGroup group)
{
    for (int g = 0; g < ClearGroupCount; ++g) {
        const auto &locks = def(ClearGroup(g)).locks;
        if (choice[size_t(g)] && std::find(locks.begin(), locks.end(), group) != locks.end())
            return true;
    }
    return false;
}

QStringList clearStatements(const ClearChoice &choice)
{
    using G = ClearGroup;
    // In the order the emptying has always run them.
    const std::vector<std::pair<G, QStringList>> order{
        {G::Customer, {"delete from Customer"}},
        {G::Supplier, {"delete from Supplier"}},
        {G::Devices, {"delete from DevModels", "delete from Devices"}},
        {G::OtherTables,
         {"delete from Bank", "delete from BStat", "delete from ExpHead", "delete from Expenses",
          "delete from Company"}},
        {G::CustomerAccounts, {"delete from CustAcc"}},
        {G::SupplierAccounts, {"delete from SuppAcc"}},
        {G::SaleRecord, {"delete from InvM", "delete from Invoice"}},
        {G::CustomerAccounts, {"delete from InvR", "delete from InvoiceR"}},
        {G::PurchaseRecord,
         {"delete from PurchM", "delete from Purchase", "delete from PRetM",
          "delete from PReturn"}},
        {G::BankRecord, {"delete from Bank", "delete from BStat"}},
        {G::Expenses, {"delete from ExpHead", "delete from Expenses"}},
        {G::Company, {"delete from Company"}},
    };
    QStringList statements;
    // A statement named by several ticked groups is kept once, at its first place: with
    // OtherTables and BankRecord both ticked, "delete from Bank" appears a single time.
    // CustomerAccounts has two entries in the list, so its deletions run at two points.
    for (const auto &[group, sql] : order)
        if (ticked(choice, group))
            for (const QString &statement : sql)
                if (!statements.contains(statement))
                    statements << statement;
    return statements;
}

void emptyDatabase(Database &db, const ClearChoice &choice)
{
    const QStringList statements = clearStatements(choice);
    // Without a ticked group no transaction is opened at all.
    if (statements.isEmpty())
        return;
    Transaction tx(db);
    for (const QString &statement : statements)
        db.run(statement);
    tx.commit();
}

} // namespace celvano
