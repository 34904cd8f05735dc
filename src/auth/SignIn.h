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

} // namespace celvano
