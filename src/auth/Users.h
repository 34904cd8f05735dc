#pragma once

#include "foundation/AppState.h"
#include "foundation/Refusal.h"

#include <QString>

#include <memory>

namespace celvano {

class Database;
struct ConnectionSpec;

// Gives a user the rights rows it lacks, one per section, all rights off.
void ADDRights(Database &db, int user);

// Adds a user with a hashed password and seven rights rows (all off, or all on when
// `allRights`); returns the new user number. Refuses a login name already in use.
int addUser(Database &db, const QString &login, const QString &password, bool allRights = false);

// Makes a new database (see createDatabase) whose first user, `login`, holds every
// right; user and schema are stored together or not at all.
std::unique_ptr<Database> createDatabaseWithOwner(const ConnectionSpec &spec, const QString &login,
                                                  const QString &password);

// A user as the administrator screen edits it.
struct UserEntry
{
    int id = 0; // 0: a new user
    QString login;
    // Passwords are never read back, so an existing user's empty box means "keep
    // the stored password"; a new user gets what was typed, even nothing.
    QString password;
};

// Stores a user: a new one is numbered inside the transaction (the number proposed
// on the screen may have been taken by another computer meanwhile) and starts with
// seven rights rows, all off; an existing one (re-added when another computer
// deleted it) gets the trimmed login name. Sets `entry.id`. Refuses an empty login
// name. Two users may share a login name, as before.
Check saveUser(Database &db, UserEntry &entry);

// The user grid and the rights tab's user list: number and login name, never the
// password.
QString usersListQuery();

// Removes a user together with the user's rights rows.
void deleteUser(Database &db, int user);

// Replaces a user's seven rights rows with `rights` (sections 1..7), whole or not at
// all. Refuses a user who does not exist, so that no rights are left waiting for the
// next user to be given that number.
Check saveUserRights(Database &db, int user, const SectionRightsTable &rights);

// The signed-in user's own password change. The previous password must verify
// exactly against the user's stored hash and the new one must be typed the same
// twice (an empty new password is allowed). On success `newHash` gets the stored hash.
Check changeUserPassword(Database &db, int user, const QString &previous,
                         const QString &newPassword, const QString &confirmation,
                         QString *newHash = nullptr);

} // namespace celvano
