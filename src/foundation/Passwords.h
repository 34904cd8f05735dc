#pragma once

#include <QString>

namespace celvano {

// Passwords are kept only as Argon2id hashes (libsodium's string form).
QString hashPassword(const QString &password);
bool verifyPassword(const QString &hash, const QString &password);
// Whether a stored text is such a hash (and not an older plain or encoded form).
bool isPasswordHash(const QString &stored);
// A random password of letters and digits, for a first user.
QString randomPassword(int length = 12);

} // namespace celvano
