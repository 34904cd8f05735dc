/*
 * Finds the user a login name and password belong to, and picks the name to propose at sign-in.
 * Names are compared in SQL without letter case, passwords by verifying each candidate's hash.
 */
#include "auth/SignIn.h"

#include "foundation/Database.h"
#include "foundation/Dialect.h"
#include "foundation/Passwords.h"
#include "foundation/Routines.h"

namespace celvano {

std::optional<SignedInUser> checkSignIn(Database &db, const QString &login, const QString &password)
{
    const Rows candidates =
        db.rows("select UsrID, Login, PW from USR where " + Dialect::equalsNoCase("Login"),
                {login.trimmed()});
    std::optional<SignedInUser> found;
    // Login names may be shared, so the loop goes through all candidates: two users with the same
    // name and the same password give no sign-in rather than the first match.
    int verified = 0;
    for (const Row &row : candidates) {
        const QString hash = toText(row.value(2));
        if (!verifyPassword(hash, password))
            continue;
        ++verified;
        found = SignedInUser{int(toWhole(row.value(0))), toText(row.value(1)), hash};
    }
    if (verified != 1)
        return std::nullopt;
    return found;
}

QString proposedLogin(Database &db, const QString &remembered)
{
    if (CountWhere(db, "USR", Dialect::equalsNoCase("Login"), {remembered.trimmed()}) > 0)
        return remembered;
    // Two rows are enough to tell a single user from several.
    const Rows users = db.rows("select Login from USR order by UsrID limit 2");
    return users.size() == 1 ? toText(users.front().value(0)) : remembered;
}

} // namespace celvano
