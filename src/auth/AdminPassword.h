#pragma once

#include "foundation/Refusal.h"

#include <QString>

namespace celvano {

class Database;

// The built-in administrator has only a password, kept as a hash in settings row 9.

// Gives row 9 the hash of `defaultPassword` when it holds nothing; an empty default
// stores nothing. A password already stored is left alone.
void ensureAdminPassword(Database &db, const QString &defaultPassword);

// Whether `typed` is the administrator password, exactly (letter case and blanks
// count). A row 9 still holding the older Base64 form (of the UTF-16LE bytes) is
// accepted and replaced by the hash at the first success. An empty row 9 accepts nothing.
bool verifyAdminPassword(Database &db, const QString &typed);

// Replaces the administrator password.
void setAdminPassword(Database &db, const QString &password);

// The administrator screen's gate: blanks typed around the password do not count,
// letter case does.
bool checkAdminGate(Database &db, const QString &typed);

// The administrator password change: the old password must verify exactly (blanks
// and letter case count) and the new one must be typed the same twice; then it is
// stored hashed in row 9, so it lasts. Refusals name the box that takes the focus.
Check changeAdminPassword(Database &db, const QString &oldPassword, const QString &newPassword,
                          const QString &confirmation);

// The fewest characters of an administrator password the owner chooses.
inline constexpr int MinAdminPasswordLength = 8;

// Whether row 9 still holds the password a new database starts with: the setting
// anyone who can read the settings file knows. An empty default is never "still" it.
bool adminPasswordIsDefault(Database &db, const QString &defaultPassword);

// While the administrator password is still the default, it opens the administrator
// and emptying screens to the shop's owner alone (isOwner): anyone may read it in the
// settings file, and whoever replaced it first would own the shop's users and rights.
// `user` is the signed-in user (0: nobody). A database without any user yet is being
// set up: nobody can sign in to it, and its first user is made through that screen.
// Refusals name no box.
Check refuseDefaultToNonOwner(Database &db, int user, const QString &defaultPassword);

// The gate of a screen the administrator password opens (emptying, statements): the
// typed password must be right, and while it is the default only the owner passes.
struct AdminGate
{
    bool passwordRight = false;
    Check notOwner;
    bool open() const { return passwordRight && !notOwner; }
};
AdminGate openAdminGate(Database &db, const QString &typed, int user,
                        const QString &defaultPassword);

// The owner's own administrator password, chosen while the default still stands: at
// least MinAdminPasswordLength characters, typed the same twice, by the owner
// (refuseDefaultToNonOwner, checked again here). Refusals name the box that takes the
// focus (txtFirstNew).
Check chooseAdminPassword(Database &db, int user, const QString &defaultPassword,
                          const QString &newPassword, const QString &confirmation);

// The older stored form, kept for reading old databases and for tests.
QString legacyAdminEncoding(const QString &password);

} // namespace celvano
