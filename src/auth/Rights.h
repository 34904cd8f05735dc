#pragma once

#include "foundation/AppState.h"

#include <functional>
#include <initializer_list>

namespace celvano {

class Database;

enum class Right { Save, Edit, Delete, Reports };

// Loads a user's rights rows (UsrRight) into `rights`, each row into the section its
// Sect names; a stored value other than 0 grants the right. A user without any rows
// leaves `rights` as they were; a section without a row gets no rights.
void UserRights(Database &db, int user, SectionRightsTable &rights);

bool hasRight(const SectionRightsTable &rights, Section section, Right right);
// True only when every one of `sections` grants `right`.
bool hasRight(const SectionRightsTable &rights, std::initializer_list<Section> sections,
              Right right);

// A check made before a screen opens.
using RightsRule = std::function<bool(const SectionRightsTable &)>;
// The Save right of one section (the account, bank and expense menus).
RightsRule saveRightOf(Section section);
// The number createDatabaseWithOwner gives the first user: it is added in the same
// transaction that makes the tables, so USR is empty and the user is number 1.
inline constexpr int FirstUserId = 1;

// Whether `user` is the shop's owner: a user who exists and either is the first user
// made with the database (`celvano-admin init --user`) or holds every right of every
// section. Number 1 rather than the lowest number: deleting the first user must not
// make the next one the owner.
bool isOwner(Database &db, int user);

// The Cash Book gathers supplier, customer and expense entries: it needs the Reports
// right of all three sections.
bool cashBookAllowed(const SectionRightsTable &rights);

} // namespace celvano
