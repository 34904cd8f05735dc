/*
 * Checks, replaces and guards the one administrator password in row 9 of Info. verifyAdminPassword
 * is the core: the gate, the password change and the test for the default all go through it, and a
 * success against the older Base64 form rewrites the row as a hash. New passwords are written by
 * setAdminPassword, after the calling function has made its own checks. While the default still
 * stands, refuseDefaultToNonOwner adds a second condition based on who is signed in.
 */
#include "auth/AdminPassword.h"

#include "auth/Rights.h"
#include "foundation/Database.h"
#include "foundation/Passwords.h"
#include "foundation/Routines.h"

#include <optional>

namespace celvano {

namespace {

constexpr int AdminRow = 9;

QString storedForm(Database &db)
{
    return toText(db.scalar("select Vallu2 from Info where Nbr = ?", {AdminRow}));
}

// The password an older Base64 (UTF-16LE) value stands for; nothing when it is not one.
std::optional<QString> decodeLegacy(const QString &stored)
{
    // Aborting on a bad character matters: a lenient decoder would skip it and yield some other
    // password from text that is not Base64.
    const auto result = QByteArray::fromBase64Encoding(stored.trimmed().toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &bytes = result.decoded;
    // UTF-16 takes two bytes a character, so an odd count cannot be this form.
    if (!result || bytes.size() % 2 != 0)
        return std::nullopt;
    // Low byte first: the bytes 41 00 give 0x0041, "A". The quint8 casts keep a byte of 0x80 or
    // more from being sign-extended into the other half.
    QString password;
    for (qsizetype i = 0; i < bytes.size(); i += 2)
        password += QChar(char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8)));
    return password;
}

} // namespace

void ensureAdminPassword(Database &db, const QString &defaultPassword)
{
    if (defaultPassword.isEmpty())
        return;
    // The condition makes a second computer starting at the same moment change nothing.
    db.run("update Info set Vallu2 = ? where Nbr = ? and (Vallu2 is null or trim(Vallu2) = '')",
           {hashPassword(defaultPassword), AdminRow});
}

bool verifyAdminPassword(Database &db, const QString &typed)
{
    const QString stored = storedForm(db);
    if (stored.trimmed().isEmpty())
        return false;
    // The hash form is tested first, so the Base64 reading applies just to values that are not
    // hashes.
    if (isPasswordHash(stored))
        return verifyPassword(stored, typed);
    const std::optional<QString> legacy = decodeLegacy(stored);
    if (!legacy || *legacy != typed)
        return false;
    // Matching on the value just read keeps a password changed meanwhile on another computer from
    // being overwritten by the old one. The typed password was right for the value read, so the
    // result is true whether or not a row changed.
    db.run("update Info set Vallu2 = ? where Nbr = ? and Vallu2 = ?",
           {hashPassword(typed), AdminRow, stored});
    return true;
}

void setAdminPassword(Database &db, const QString &password)
{
    db.run("update Info set Vallu2 = ? where Nbr = ?", {hashPassword(password), AdminRow});
}

bool checkAdminGate(Database &db, const QString &typed)
{
    // A stored password with blanks of its own still opens when typed exactly.
    const QString trimmed = typed.trimmed();
    // Typing " abc " tries "abc" first, then " abc ". The second try is skipped when trimming
    // changed nothing, since it would repeat the same check.
    return verifyAdminPassword(db, trimmed) || (trimmed != typed && verifyAdminPassword(db, typed));
}

Check changeAdminPassword(Database &db, const QString &oldPassword, const QString &newPassword,
                          const QString &confirmation)
{
    // Compared exactly, without the trimming checkAdminGate does. A success here can already turn
    // a Base64 row into a hash, even if the confirmation below then fails.
    if (!verifyAdminPassword(db, oldPassword))
        return Refusal{QStringLiteral("Previous Admin Password is incorrect. Plz Try Again."),
                       QStringLiteral("Password"), MessageIcon::Error, QStringLiteral("Text7")};
    if (confirmation != newPassword)
        return Refusal{QStringLiteral("Confirm password does not match. Retry it please"),
                       QStringLiteral("Password"), MessageIcon::Error, QStringLiteral("Text8")};
    setAdminPassword(db, newPassword);
    return std::nullopt;
}

bool adminPasswordIsDefault(Database &db, const QString &defaultPassword)
{
    // Not a pure question: when row 9 holds the default in Base64 form, this check replaces it
    // with the hash.
    return !defaultPassword.isEmpty() && verifyAdminPassword(db, defaultPassword);
}

Check refuseDefaultToNonOwner(Database &db, int user, const QString &defaultPassword)
{
    // The user count comes last, so USR is counted just when the default stands and the user is
    // not the owner. With user 0 and at least one row in USR the refusal is given; with USR empty
    // it is not.
    if (!adminPasswordIsDefault(db, defaultPassword) || isOwner(db, user) ||
        CountWhere(db, "USR", "1 = 1") == 0)
        return std::nullopt;
    return Refusal{QStringLiteral("Only the shop's owner can use the administrator password while "
                                  "it is the default one from Celvano.ini. The owner (the first "
                                  "user of the database, or a user holding every right) signs in "
                                  "and chooses a new one first."),
                   QStringLiteral("Owner Only"), MessageIcon::Error, QString()};
}

AdminGate openAdminGate(Database &db, const QString &typed, int user,
                        const QString &defaultPassword)
{
    AdminGate gate;
    // After a wrong password notOwner stays empty, so a caller must ask open() or passwordRight,
    // not notOwner alone.
    gate.passwordRight = checkAdminGate(db, typed);
    if (gate.passwordRight)
        gate.notOwner = refuseDefaultToNonOwner(db, user, defaultPassword);
    return gate;
}

Check chooseAdminPassword(Database &db, int user, const QString &defaultPassword,
                          const QString &newPassword, const QString &confirmation)
{
    if (const Check refused = refuseDefaultToNonOwner(db, user, defaultPassword))
        return refused;
    const auto refusal = [](const QString &text) {
        return Refusal{text, QStringLiteral("Password"), MessageIcon::Error,
                       QStringLiteral("txtFirstNew")};
    };
    // Blanks at the ends do not count towards the length, yet the password is stored as typed: "
    // abcdef  " counts as 6 and is refused.
    if (newPassword.trimmed().size() < MinAdminPasswordLength)
        return refusal(QStringLiteral("The new administrator password needs at least %1 "
                                      "characters.")
                           .arg(MinAdminPasswordLength));
    if (confirmation != newPassword)
        return refusal(QStringLiteral("Confirm password does not match. Retry it please"));
    setAdminPassword(db, newPassword);
    return std::nullopt;
}

QString legacyAdminEncoding(const QString &password)
{
    // The reverse of decodeLegacy, low byte first: "A" becomes the bytes 41 00 and then "QQA=".
    QByteArray bytes;
    for (const QChar c : password) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace celvano
