#pragma once

#include "foundation/Dialect.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace celvano {

class Database;

struct ColumnDef
{
    const char *name;
    ColType type;
};

struct TableDef
{
    const char *name;
    std::vector<ColumnDef> columns;
    // Key columns (a unique key guards numbers taken by two computers at once).
    std::vector<const char *> key;
    // The schema version that brought the table: older databases lack it until their
    // update step makes it.
    int since = 1;
};

struct ViewDef
{
    const char *name;
    // The columns the program reads, in the order it binds them.
    std::vector<const char *> columns;
    const char *select;
};

struct IndexDef
{
    const char *table;
    const char *columns;
};

// A number the database gives in the order rows are saved, whatever a computer's
// clock says. A row inserted without the column (or with null) takes the next number
// (a column default on PostgreSQL, a trigger on SQLite); a row inserted with a number
// keeps it, so that copies and rewrites keep the order.
struct SequenceDef
{
    const char *name;
    std::vector<std::pair<const char *, const char *>> columns; // table, column
};
// MoveSeq orders the stock moves (the four line tables' MoveNo); EntrySeq gives ledger
// rows their lasting key (EntryID), which the recomputation's renumbering leaves alone.
inline constexpr const char *MoveSequence = "MoveSeq";
inline constexpr const char *EntrySequence = "EntrySeq";

const std::vector<TableDef> &schemaTables();
const std::vector<SequenceDef> &schemaSequences();
const std::vector<ViewDef> &schemaViews();
const std::vector<IndexDef> &schemaIndexes();
// The name an index is made under: ix_Table_Col1_Col2.
QString indexName(const IndexDef &index);

// Settings rows a new database starts with: row number, Vallu, Vallu2 (null when empty).
struct SettingRow
{
    int nbr;
    const char *vallu;
    const char *vallu2;
};
const std::vector<SettingRow> &defaultSettings();

// Makes every table, view and index and the settings rows in an empty database,
// in one transaction, and marks it with this build's schema version. Throws DbError
// when the database already holds the tables.
void createSchema(Database &db);

// The sequences and what fills their columns, where missing.
void createSequences(Database &db);
// Moves every sequence past the largest number its columns hold.
void advanceSequences(Database &db);

// The views as this build defines them, made again (an older form is replaced).
void createViews(Database &db, bool replace);
// The indexes this build defines; with `ifMissing`, only those a database lacks.
void createIndexes(Database &db, bool ifMissing);

// The shape of the data this build writes. A database keeps the version it was last
// brought to in the table SchemaVersion; one made before that table existed (the
// first release) is version 1. Raise it with every update step (maintenance).
constexpr int CurrentSchemaVersion = 6;
int storedSchemaVersion(Database &db);
void writeSchemaVersion(Database &db, int version);

// The names of data-model tables missing from the database (empty for a sound one).
QStringList missingTables(Database &db);

} // namespace celvano
