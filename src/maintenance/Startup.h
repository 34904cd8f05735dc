#pragma once

#include "foundation/Config.h"
#include "foundation/Database.h"

#include <memory>

namespace celvano {

// Opens the shared database that `Celvano.ini` in the program's folder names (the
// embedded file under DataBase/ without it), and brings one made by an earlier build
// up to this build's schema. Nothing is created or written when the database is
// missing, unusable or made by a newer build: DbError says which file and why.
std::unique_ptr<Database> openSharedDatabase(const AppConfig &config);

} // namespace celvano
