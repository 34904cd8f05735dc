/*
 * Opens the database the configuration names, in Existing mode; the caller owns the result.
 */
#include "foundation/Startup.h"

namespace celvano {

std::unique_ptr<Database> openSharedDatabase(const AppConfig &config)
{
    return Database::open(config.connection, Database::OpenMode::Existing);
}

} // namespace celvano
