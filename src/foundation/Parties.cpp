/*
 * Holds the fixed table and column names of the two party sides and saves a party's details
 * through them. writeParty picks the names for its side, puts them into the statement text and
 * binds the typed values separately, so one body serves both sides.
 */
#include "foundation/Parties.h"

#include "foundation/Database.h"
#include "foundation/Routines.h"

namespace celvano {

const PartyTables &partyTables(PartySide side)
{
    static const PartyTables suppliers{"Supplier", "SID",     "SName",
                                       "SuppAcc",  "AmtPaid", "supplier"};
    static const PartyTables customers{"Customer", "CID", "CName", "CustAcc", "AmtRec", "customer"};
    return side == PartySide::Supplier ? suppliers : customers;
}

void writeParty(Database &db, PartySide side, int id, const QString &name, const QString &address,
                const QString &cnic, const QString &contact)
{
    const PartyTables &p = partyTables(side);
    const QString &table = p.table, &key = p.key, &nameColumn = p.name;
    // Typ 0 makes a new party an account party. The update leaves Typ alone and keeps an existing
    // balance, because coalesce replaces only null.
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
