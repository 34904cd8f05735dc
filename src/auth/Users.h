#pragma once

#include <QString>

namespace celvano {

class Database;

// Gives a user the rights rows it lacks, one per section, all rights off.
void ADDRights(Database &db, int user);

// Adds a user with a hashed password and seven rights rows (all off, or all on when
// `allRights`); returns the new user number. Refuses a login name already in use.
int addUser(Database &db, const QString &login, const QString &password, bool allRights = false);

} // namespace celvano
