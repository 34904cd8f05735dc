#pragma once

#include "foundation/Database.h"

#include <QString>

#include <memory>

namespace celvano {

// Makes a new Celvano database: an SQLite file that must not exist yet, or the
// tables of an empty PostgreSQL database. With a login, a first user with every
// right is added. Returns the open database.
std::unique_ptr<Database> createDatabase(const ConnectionSpec &spec, const QString &login = {},
                                         const QString &password = {});

} // namespace celvano
