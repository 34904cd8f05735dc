#pragma once

#include "foundation/Database.h"

#include <QString>

#include <functional>
#include <memory>

namespace celvano {

// Makes a new Celvano database: an SQLite file that must not exist yet, or the
// tables of an empty PostgreSQL database. `firstRows` (a first user, say) runs in the
// same transaction as the schema: when it throws, no database is left behind.
// Returns the open database.
std::unique_ptr<Database> createDatabase(const ConnectionSpec &spec,
                                         const std::function<void(Database &)> &firstRows = {});

} // namespace celvano
