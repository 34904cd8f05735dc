#pragma once

#include <QString>

#include <optional>

namespace celvano {

class Database;

struct SignedInUser
{
    int id = 0;
    QString login;        // as stored
    QString passwordHash; // as stored
};

// The user whose login name equals `login` trimmed, without regard to letter case,
// and whose stored hash verifies `password` exactly as typed (not trimmed, letter
// case counts). Exactly one user must verify: none or several give nothing.
std::optional<SignedInUser> checkSignIn(Database &db, const QString &login,
                                        const QString &password);

// The name the sign-in proposes: the remembered one, unless it is no user's and the
// database has a single user (a new database with the user that was made with it).
QString proposedLogin(Database &db, const QString &remembered);

} // namespace celvano
