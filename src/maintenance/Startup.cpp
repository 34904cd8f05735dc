#include "maintenance/Startup.h"

#include "maintenance/SchemaUpdate.h"

namespace celvano {

std::unique_ptr<Database> openSharedDatabase(const AppConfig &config)
{
    // A database made by an earlier build is brought up to this one's first.
    return openAndUpdate(config.connection);
}

} // namespace celvano
