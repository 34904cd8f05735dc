#pragma once

#include <QDate>
#include <QString>

namespace celvano {

class Database;

// A manual entry of a party's ledger (Loc 0): an amount received from a customer or
// charged to it, an amount paid to a supplier or owed to it.
struct LedgerEntry
{
    int party = 0;
    int sno = 0; // the entry's number: an existing entry is changed, a new one added
    QDate date;  // for a new entry; an existing entry keeps its date
    QString details;
    double raises = 0; // AmtDue: raises the balance
    double lowers = 0; // AmtRec / AmtPaid: lowers it
    int userId = 0;
};

// Stores the entry and recomputes the party's ledger, in one transaction. Returns
// the party's new balance.
qint64 saveCustomerEntry(Database &db, const LedgerEntry &entry);
qint64 saveSupplierEntry(Database &db, const LedgerEntry &entry);

} // namespace celvano
