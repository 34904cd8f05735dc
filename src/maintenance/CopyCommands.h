#pragma once

namespace celvano {

struct AdminContext;

// celvano-admin backup --to DIR: today's dated copy in DIR (replacing an earlier one
// of today) and the removal of copies 7 to 60 days old, as the copy screen does; for
// a nightly run from the system's scheduler.
int commandBackup(AdminContext &ctx);

// celvano-admin restore FILE [--force]: puts a copy in place of the database.
int commandRestore(AdminContext &ctx);

} // namespace celvano
