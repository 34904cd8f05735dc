#pragma once

#include "foundation/Dialect.h"

#include <QString>

namespace celvano {

struct ConnectionSpec;

// Whole copies of a database, for the dated copies, the copy taken before emptying
// and celvano-admin backup / restore.
//
// An SQLite file is copied with VACUUM INTO on a connection of its own: it reads the
// database in one read transaction, so the copy is the database as it stood when the
// copy began, while the counters go on saving (WAL lets writers continue past a
// reader). A server database is copied by pg_dump in its custom format, which reads
// one snapshot too; the password reaches pg_dump through a private password file.

// ".db" for an SQLite copy, ".dump" for a server's.
QString copyExtension(Engine engine);

// Writes a copy of the whole database to `file`, which must not exist. An SQLite copy
// is checked (quick check) before this returns. Throws DbError saying why no copy was
// made; a partial file is removed.
void backupDatabase(const ConnectionSpec &spec, const QString &file);

struct RestoreOutcome
{
    bool replaced = false; // a database was there and was replaced
    QString keptAs;        // where the replaced database was kept: a file or a server database
};

// Puts the copy `file` in place of the database `target`. The copy is checked first
// (SQLite: the integrity check and the data model's tables; PostgreSQL: a trial restore
// into a scratch database) and nothing is touched when it fails. A database that holds
// data is replaced only with `force`, and is kept first (SQLite: a copy beside it;
// PostgreSQL: the old database renamed). Throws DbError saying why not.
RestoreOutcome restoreDatabase(const ConnectionSpec &target, const QString &file, bool force);

} // namespace celvano
