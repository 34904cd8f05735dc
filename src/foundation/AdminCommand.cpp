/*
 * Asks the context's finder for the database, or throws UsageError when none was set.
 */
#include "foundation/AdminCommand.h"

#include "foundation/Database.h"

namespace celvano {

ConnectionSpec AdminContext::connection() const
{
    if (!findConnection)
        throw UsageError(QStringLiteral("This command cannot name a database here."));
    return findConnection();
}

} // namespace celvano
