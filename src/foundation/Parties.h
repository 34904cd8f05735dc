#pragma once

#include <QString>

namespace celvano {

class Database;

// The two sides a shop deals with: the suppliers it buys from and the customers it sells
// to. Every part of the program names a side by this.
enum class PartySide { Supplier, Customer };

// The names a side's parties and their ledger go by: the one place they are spelled.
// Statements put these names in their text; they come only from this fixed table,
// never from input.
struct PartyTables
{
    QString table;   // Supplier / Customer
    QString key;     // SID / CID
    QString name;    // SName / CName, also on the documents' master rows
    QString ledger;  // SuppAcc / CustAcc
    QString settled; // AmtPaid / AmtRec: what lowers the balance
    QString what;    // supplier / customer, in messages
};
const PartyTables &partyTables(PartySide side);

// The party as typed on a document: a new party is added as an account party with
// balance 0; an existing one takes the document's details, and an empty balance
// becomes 0.
void writeParty(Database &db, PartySide side, int id, const QString &name, const QString &address,
                const QString &cnic, const QString &contact);

} // namespace celvano
