/*
 * Adds, changes and deletes users in USR together with their seven rows in UsrRight, and replaces
 * passwords and rights. Changes that touch both tables run inside db.posting, and ADDRights fills
 * in the rights rows after a user is inserted. Problems the screens can show come back as a
 * Refusal, while addUser throws DbError.
 */
#include "auth/Users.h"

#include "foundation/Database.h"
#include "foundation/Dialect.h"
#include "foundation/NewDatabase.h"
#include "foundation/Passwords.h"
#include "foundation/Routines.h"

namespace celvano {

// Rows already there keep their rights, so a caller that wants all rights off must delete the old
// rows first, as saveUser and saveUserRights do.
void ADDRights(Database &db, int user)
{
    for (int section = 1; section <= 7; ++section) {
        if (CountWhere(db, "UsrRight", "UsrID = ? and Sect = ?", {user, section}) == 0)
            db.run(
                "insert into UsrRight (UsrID, Sect, Edt, Dlt, Rpt, SV) values (?, ?, 0, 0, 0, 0)",
                {user, section});
    }
}

int addUser(Database &db, const QString &login, const QString &password, bool allRights)
{
    const QString name = login.trimmed();
    if (name.isEmpty())
        throw DbError(QStringLiteral("A user needs a login name."));
    const QString hash = hashPassword(password);
    // The name check, the numbering and the inserts share one transaction, so the number chosen
    // belongs to the same unit of work as the row that uses it.
    return db.posting([&] {
        if (CountWhere(db, "USR", Dialect::equalsNoCase("Login"), {name}) > 0)
            throw DbError(QStringLiteral("The login name %1 is already in use.").arg(name));
        const int user = int(NextNo(db, "USR", "UsrID"));
        db.run("insert into USR (UsrID, Login, PW) values (?, ?, ?)", {user, name, hash});
        ADDRights(db, user);
        // The rows were just made with every right off, so one update covers all seven sections.
        if (allRights)
            db.run("update UsrRight set Edt = 1, Dlt = 1, Rpt = 1, SV = 1 where UsrID = ?", {user});
        return user;
    });
}

std::unique_ptr<Database> createDatabaseWithOwner(const ConnectionSpec &spec, const QString &login,
                                                  const QString &password)
{
    // The user is added in the callback handed to createDatabase, which is how the owner becomes
    // part of making the database.
    return createDatabase(spec, [&](Database &db) { addUser(db, login, password, true); });
}

namespace {

bool userExists(Database &db, int user)
{
    return CountWhere(db, "USR", "UsrID = ?", {user}) > 0;
}

} // namespace

Check saveUser(Database &db, UserEntry &entry)
{
    const QString name = entry.login.trimmed();
    if (name.isEmpty())
        return Refusal{QStringLiteral("Enter User Name Please"), QStringLiteral("Name"),
                       MessageIcon::Error, QStringLiteral("Text3")};
    // Applies to a numbered user with an empty box. For id 0 an empty box is hashed like any other
    // password.
    const bool keepPassword = entry.id > 0 && entry.password.isEmpty();
    // Hashing takes a moment: done before the transaction starts.
    const QString hash = keepPassword ? QString() : hashPassword(entry.password);
    // entry.id is assigned after the transaction has returned, so an exception leaves the caller's
    // entry with its old number.
    entry.id = db.posting([&] {
        int user = entry.id;
        // Three cases: id 0 takes a new number and is inserted; id 5 with a row in USR is updated
        // and its rights are not touched; id 5 without a row is inserted again as 5, with all
        // rights off.
        if (user > 0 && userExists(db, user)) {
            if (keepPassword)
                db.run("update USR set Login = ? where UsrID = ?", {name, user});
            else
                db.run("update USR set Login = ?, PW = ? where UsrID = ?", {name, hash, user});
            return user;
        }
        if (user <= 0)
            user = int(NextNo(db, "USR", "UsrID"));
        // A user deleted elsewhere while being edited comes back without a password
        // unless one was typed, as a new user would.
        db.run("insert into USR (UsrID, Login, PW) values (?, ?, ?)",
               {user, name, keepPassword ? hashPassword(QString()) : hash});
        // Rows left behind under this number must not become the new user's rights.
        db.run("delete from UsrRight where UsrID = ?", {user});
        // Comes after the delete above, so it makes all seven rows anew.
        ADDRights(db, user);
        return user;
    });
    return std::nullopt;
}

void deleteUser(Database &db, int user)
{
    // Both deletes share one transaction, so no rights rows are left behind for a user who is
    // gone.
    db.posting([&] {
        db.run("delete from USR where UsrID = ?", {user});
        db.run("delete from UsrRight where UsrID = ?", {user});
    });
}

Check saveUserRights(Database &db, int user, const SectionRightsTable &rights)
{
    return db.posting([&]() -> Check {
        // Checked inside the transaction, because the user may have been deleted since the list
        // was filled.
        if (!userExists(db, user))
            return Refusal{QStringLiteral("No such user. Choose a user from the list."),
                           QStringLiteral("Save"), MessageIcon::Error, QStringLiteral("Combo1")};
        // Deleting and remaking the rows first guarantees one row per section for the updates
        // below, which would change nothing where a row was missing. It also clears duplicates and
        // rows with section numbers outside 1 to 7.
        db.run("delete from UsrRight where UsrID = ?", {user});
        ADDRights(db, user);
        // One statement serves all seven updates, with new values bound each time.
        Statement write(
            db,
            "update UsrRight set SV = ?, Edt = ?, Dlt = ?, Rpt = ? where UsrID = ? and Sect = ?");
        for (int section = 1; section <= 7; ++section) {
            const Rights &r = rights[size_t(section)];
            write.run({int(r.save), int(r.edit), int(r.remove), int(r.reports), user, section});
        }
        return std::nullopt;
    });
}

Check changeUserPassword(Database &db, int user, const QString &previous,
                         const QString &newPassword, const QString &confirmation, QString *newHash)
{
    // Kept in a variable because it answers two cases: a wrong previous password, and a stored
    // hash that changed between the check and the update.
    const Refusal wrongPrevious{QStringLiteral("Previous Password is incorrect. Try again, please"),
                                QStringLiteral("Password"), MessageIcon::Error,
                                QStringLiteral("Text3")};
    // The stored hash is read once and used twice: to verify the previous password and as the
    // condition of the update.
    const QString stored = toText(db.scalar("select PW from USR where UsrID = ?", {user}));
    if (!verifyPassword(stored, previous))
        return wrongPrevious;
    if (confirmation != newPassword)
        return Refusal{QStringLiteral("New password does not match in two boxes"),
                       QStringLiteral("Password"), MessageIcon::Error, QStringLiteral("Text2")};
    const QString hash = hashPassword(newPassword);
    // Only if the stored password is still the one just verified: a change made
    // meanwhile elsewhere is not overwritten unseen.
    if (db.run("update USR set PW = ? where UsrID = ? and PW = ?", {hash, user, stored}) == 0)
        return wrongPrevious;
    // Set after the update has succeeded, so after a refusal the caller still holds its old hash.
    if (newHash)
        *newHash = hash;
    return std::nullopt;
}

QString usersListQuery()
{
    return QStringLiteral("select UsrID, Login from USR order by UsrID");
}

} // namespace celvano
