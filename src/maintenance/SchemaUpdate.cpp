#include "maintenance/SchemaUpdate.h"

#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "maintenance/DataUpdate.h"

namespace celvano {

namespace {

// Amounts of money get whole-number columns wide enough for the largest the books
// take. SQLite's whole numbers are that wide already; PostgreSQL's `integer` is not.
// The views read these columns, so they go first (the update makes them again).
void widenAmountColumns(Database &db)
{
    if (db.engine() != Engine::Postgres)
        return;
    for (const ViewDef &view : schemaViews())
        db.run(QStringLiteral("drop view if exists %1 cascade").arg(view.name));
    for (const TableDef &table : schemaTables())
        for (const ColumnDef &column : table.columns)
            if (column.type == ColType::Amount)
                db.run(QStringLiteral("alter table %1 alter column %2 type bigint")
                           .arg(table.name, column.name));
}

} // namespace

const std::vector<UpdateStep> &updateSteps()
{
    // Append only: a step that has shipped is never changed or taken out, since
    // databases in shops have already had it.
    static const std::vector<UpdateStep> steps{
        {2, QStringLiteral("invoice totals on the invoice header"),
         [](Database &db) { DataUpdate(db); }},
        {3, QStringLiteral("amounts of money in wide whole-number columns"), widenAmountColumns},
        // The indexes themselves are added after the steps, as for every version.
        {4,
         QStringLiteral("the day's figures (ledger rows and sale returns by date, stock in hand) "
                        "and the stock card's order"),
         [](Database &) {}},
    };
    return steps;
}

namespace {

void refuseNewer(Database &db, int stored)
{
    if (stored > CurrentSchemaVersion)
        throw DbError(QStringLiteral("The database %1 was made by a newer Celvano (its data is of "
                                     "version %2; this program knows versions up to %3). It was "
                                     "left as it is: use the newer program with it.")
                          .arg(db.spec().describe())
                          .arg(stored)
                          .arg(CurrentSchemaVersion));
}

} // namespace

UpdateOutcome updateDatabase(Database &db)
{
    UpdateOutcome outcome;
    outcome.from = outcome.to = storedSchemaVersion(db);
    refuseNewer(db, outcome.from);
    if (outcome.from == CurrentSchemaVersion)
        return outcome;

    // The transaction makes writers take turns: a second computer starting at the
    // same moment waits, then finds the database already brought up to date.
    Transaction tx(db);
    outcome.from = storedSchemaVersion(db);
    refuseNewer(db, outcome.from);
    if (outcome.from == CurrentSchemaVersion)
        return outcome;
    for (const UpdateStep &step : updateSteps()) {
        if (step.version <= outcome.from)
            continue;
        step.run(db);
        outcome.applied << QStringLiteral("%1: %2").arg(step.version).arg(step.what);
    }
    // Views are derived from the tables, so they are made again as this build reads
    // them; indexes the database lacks are added.
    createViews(db, true);
    createIndexes(db, true);
    writeSchemaVersion(db, CurrentSchemaVersion);
    tx.commit();
    outcome.to = CurrentSchemaVersion;
    return outcome;
}

std::unique_ptr<Database> openAndUpdate(const ConnectionSpec &spec)
{
    auto db = Database::open(spec, Database::OpenMode::Existing);
    updateDatabase(*db);
    return db;
}

} // namespace celvano
