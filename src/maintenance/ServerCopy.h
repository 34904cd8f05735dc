#pragma once

#include "maintenance/Backup.h"

namespace celvano {

// The PostgreSQL side of Backup.h, through the server's own client programs pg_dump
// and pg_restore. The password goes to them in a password file that only this user
// may read, named by PGPASSFILE: never on a command line, never in a message.

// A custom-format dump of the whole database into `file`.
void dumpServerDatabase(const ConnectionSpec &spec, const QString &file);

// Restores a dump: first into a scratch database (the trial), then in place of the
// target (an empty target is filled; one holding tables needs `force`, is renamed
// and kept, and the scratch database takes its name).
RestoreOutcome restoreServerDatabase(const ConnectionSpec &target, const QString &file, bool force);

} // namespace celvano
