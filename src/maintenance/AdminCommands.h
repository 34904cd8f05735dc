#pragma once

#include "foundation/AdminCommand.h"

#include <QString>

#include <map>

namespace celvano {

// celvano-admin: the commands of the core plus any the caller adds (printing, which
// needs the report engine). Returns the process exit code.
int runAdmin(int argc, char **argv, const std::map<QString, AdminCommand> &extraCommands = {});

} // namespace celvano
