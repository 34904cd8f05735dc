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
    QDate date; // for a new entry (today when not valid); a changed entry keeps its own
    QString details;
    double raises = 0; // AmtDue: raises the balance
    double lowers = 0; // AmtRec / AmtPaid: lowers it
    int userId = 0;
    // An entry loaded to be changed: its lasting key (EntryID) and the edit count (Ver)
    // it was loaded at. Without a key the entry is a new one.
    qint64 entryId = 0;
    int version = 0;
};

// What a saved entry became.
struct SavedEntry
{
    qint64 sno = 0; // its number in the party's ledger after the recomputation
    qint64 entryId = 0;
    int version = 0;
    qint64 balance = 0; // the party's new balance
};

// Stores the entry and recomputes the party's ledger, in one transaction. A new entry
// is always added, under the next number taken inside the transaction; a loaded one is
// changed only while nobody else changed or deleted it since it was loaded. Refused
// (RefusedError, nothing written): an amount below 0, NaN or beyond the books; a date
// outside the books; a party that does not exist; an entry changed or deleted meanwhile.
SavedEntry saveCustomerEntry(Database &db, const LedgerEntry &entry);
SavedEntry saveSupplierEntry(Database &db, const LedgerEntry &entry);

} // namespace celvano
