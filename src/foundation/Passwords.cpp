/*
 * Hashes and checks passwords with libsodium and makes random ones. The functions that call the
 * library go through ensureSodium first, and verifyPassword also rejects texts that do not have
 * the stored hash's form.
 */
#include "foundation/Passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace celvano {

namespace {
void ensureSodium()
{
    // A static local is initialised once, even with several threads; later calls only read the
    // result.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString hashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The text carries its own salt and cost settings, so verification needs nothing else stored.
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &hash, const QString &password)
{
    ensureSodium();
    if (!isPasswordHash(hash))
        return false;
    const QByteArray stored = hash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(), quint64(utf8.size())) ==
           0;
}

bool isPasswordHash(const QString &stored)
{
    // crypto_pwhash_STRBYTES includes the closing zero byte, hence "less than".
    return stored.startsWith(QLatin1String("$argon2id$")) && stored.size() < crypto_pwhash_STRBYTES;
}

QString randomPassword(int length)
{
    ensureSodium();
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString result;
    // The 1 taken off leaves out the string's closing zero byte.
    for (int i = 0; i < length; ++i)
        result += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return result;
}

} // namespace celvano
