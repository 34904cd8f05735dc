#include "foundation/Parties.h"

#include "foundation/Database.h"
#include "foundation/Routines.h"

namespace celvano {

void writeParty(Database &db, PartySide side, int id, const QString &name, const QString &address,
                const QString &cnic, const QString &contact)
{
    const bool supplier = side == PartySide::Supplier;
    const QString table = supplier ? "Supplier" : "Customer";
    const QString key = supplier ? "SID" : "CID";
    const QString nameColumn = supplier ? "SName" : "CName";
    if (CountWhere(db, table, key + " = ?", {id}) == 0)
        db.run("insert into " + table + " (" + key + ", " + nameColumn +
                   ", Address, CNIC, Contact, Balance, Typ) values (?, ?, ?, ?, ?, 0, 0)",
               {id, name, address, cnic, contact});
    else
        db.run(
            "update " + table + " set " + nameColumn +
                " = ?, Address = ?, CNIC = ?, Contact = ?, Balance = coalesce(Balance, 0) where " +
                key + " = ?",
            {name, address, cnic, contact, id});
}

} // namespace celvano
