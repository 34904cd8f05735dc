#pragma once

#include <QString>

namespace celvano {

class Database;

enum class PartySide { Supplier, Customer };

// The party as typed on a document: a new party is added as an account party with
// balance 0; an existing one takes the document's details, and an empty balance
// becomes 0.
void writeParty(Database &db, PartySide side, int id, const QString &name, const QString &address,
                const QString &cnic, const QString &contact);

} // namespace celvano
