/*
 * Loads a user's rights from UsrRight into a table indexed by section number, and answers
 * questions about that table. The hasRight functions and the rules built on them work on a table
 * already loaded, without the database; isOwner loads a fresh one itself.
 */
#include "auth/Rights.h"

#include "foundation/Database.h"
#include "foundation/Routines.h"

namespace celvano {

void UserRights(Database &db, int user, SectionRightsTable &rights)
{
    const Rows rows = db.rows(
        "select Sect, SV, Edt, Dlt, Rpt from UsrRight where UsrID = ? order by Sect", {user});
    if (rows.empty())
        return;
    // Rows are taken by their section number rather than their position, so that a
    // user with a missing row never gets another section's rights.
    SectionRightsTable loaded{};
    for (const Row &row : rows) {
        const qint64 section = toWhole(row.value(0));
        // Section numbers index the table directly and start at 1, so a stray number is skipped
        // before it can reach outside the table.
        if (section < 1 || section >= qint64(loaded.size()))
            continue;
        Rights &r = loaded[size_t(section)];
        r.save = toWhole(row.value(1)) != 0;
        r.edit = toWhole(row.value(2)) != 0;
        r.remove = toWhole(row.value(3)) != 0;
        r.reports = toWhole(row.value(4)) != 0;
    }
    // Assigned whole, so rights the caller's table held before do not survive for sections without
    // a row.
    rights = loaded;
}

bool hasRight(const SectionRightsTable &rights, Section section, Right right)
{
    const Rights &r = rights[size_t(section)];
    switch (right) {
    case Right::Save:
        return r.save;
    case Right::Edit:
        return r.edit;
    case Right::Delete:
        return r.remove;
    case Right::Reports:
        return r.reports;
    }
    return false;
}

bool hasRight(const SectionRightsTable &rights, std::initializer_list<Section> sections,
              Right right)
{
    // An empty list of sections gives true.
    for (Section section : sections)
        if (!hasRight(rights, section, right))
            return false;
    return true;
}

RightsRule saveRightOf(Section section)
{
    // The section is captured by value because the rule outlives this call.
    return [section](const SectionRightsTable &rights) {
        return hasRight(rights, section, Right::Save);
    };
}

bool isOwner(Database &db, int user)
{
    // Existence is checked before the first-user test, so number 1 stops being the owner once that
    // user is deleted.
    if (user <= 0 || CountWhere(db, "USR", "UsrID = ?", {user}) == 0)
        return false;
    if (user == FirstUserId)
        return true;
    // Must start with all rights off: UserRights leaves the table untouched for a user without
    // rows, who would otherwise keep whatever it held.
    SectionRightsTable rights{};
    UserRights(db, user, rights);
    for (int section = MasterTables; section <= ExpensesSection; ++section) {
        const Rights &r = rights[size_t(section)];
        if (!r.save || !r.edit || !r.remove || !r.reports)
            return false;
    }
    return true;
}

bool cashBookAllowed(const SectionRightsTable &rights)
{
    return hasRight(rights, {CustomerAccounts, SupplierAccounts, ExpensesSection}, Right::Reports);
}

} // namespace celvano
