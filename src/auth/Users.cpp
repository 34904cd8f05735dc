#include "auth/Users.h"

#include "foundation/Database.h"
#include "foundation/Dialect.h"
#include "foundation/Passwords.h"
#include "foundation/Routines.h"

namespace celvano {

void ADDRights(Database &db, int user)
{
    for (int section = 1; section <= 7; ++section) {
        if (CountWhere(db, "UsrRight", "UsrID = ? and Sect = ?", {user, section}) == 0)
            db.run("insert into UsrRight (UsrID, Sect, Edt, Dlt, Rpt, SV) values (?, ?, 0, 0, 0, 0)",
                   {user, section});
    }
}

int addUser(Database &db, const QString &login, const QString &password, bool allRights)
{
    const QString name = login.trimmed();
    if (name.isEmpty())
        throw DbError(QStringLiteral("A user needs a login name."));
    const QString hash = hashPassword(password);
    return db.posting([&] {
        if (CountWhere(db, "USR", Dialect::equalsNoCase("Login"), {name}) > 0)
            throw DbError(QStringLiteral("The login name %1 is already in use.").arg(name));
        const int user = int(NextNo(db, "USR", "UsrID"));
        db.run("insert into USR (UsrID, Login, PW) values (?, ?, ?)", {user, name, hash});
        ADDRights(db, user);
        if (allRights)
            db.run("update UsrRight set Edt = 1, Dlt = 1, Rpt = 1, SV = 1 where UsrID = ?", {user});
        return user;
    });
}

} // namespace celvano
