#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace celvano {

class Database;

// The groups of data the emptying screen offers, in the order of its check boxes.
enum class ClearGroup {
    Customer,
    Supplier,
    Devices,
    OtherTables,
    CustomerAccounts,
    SupplierAccounts,
    SaleRecord,
    PurchaseRecord,
    BankRecord,
    Expenses,
    Company,
};
constexpr int ClearGroupCount = 11;
using ClearChoice = std::array<bool, ClearGroupCount>;

// The caption of a group's check box.
QString clearGroupCaption(ClearGroup group);
// The boxes a leading group ("Customer", "Supplier", "Devices", "Other Tables") ticks
// and locks; empty for the others.
std::vector<ClearGroup> lockedWith(ClearGroup group);
// Whether a box must stay ticked and locked because a ticked leading group needs it.
bool isLocked(const ClearChoice &choice, ClearGroup group);

// The deletions for the ticked groups, in the order they run. A document's lines go
// with its header, bank entries with their bank, expenses with their head and items
// with their models, as the rows they belong to are deleted.
QStringList clearStatements(const ClearChoice &choice);

// Runs the deletions in one transaction: a failure deletes nothing. Nothing is
// recomputed afterwards.
void emptyDatabase(Database &db, const ClearChoice &choice);

} // namespace celvano
