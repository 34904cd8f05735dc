#include "maintenance/SchemaUpdate.h"

#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "maintenance/DataUpdate.h"

namespace celvano {

namespace {

void dropViews(Database &db)
{
    for (const ViewDef &view : schemaViews())
        db.run(QStringLiteral("drop view if exists %1 cascade").arg(view.name));
}

// Amounts of money get whole-number columns wide enough for the largest the books
// take. SQLite's whole numbers are that wide already; PostgreSQL's `integer` is not.
// The views read these columns, so they go first (the update makes them again).
void widenAmountColumns(Database &db)
{
    if (db.engine() != Engine::Postgres)
        return;
    dropViews(db);
    for (const TableDef &table : schemaTables())
        for (const ColumnDef &column : table.columns)
            if (column.type == ColType::Amount)
                db.run(QStringLiteral("alter table %1 alter column %2 type bigint")
                           .arg(table.name, column.name));
}

// The columns of `table` that this build defines and the database lacks.
void addMissingColumns(Database &db, const char *tableName)
{
    const QString table = QString::fromLatin1(tableName);
    for (const TableDef &def : schemaTables()) {
        if (table != QLatin1String(def.name))
            continue;
        QStringList missing;
        for (const ColumnDef &column : def.columns)
            if (!db.columnExists(table, QString::fromLatin1(column.name)))
                missing << QString::fromLatin1(column.name) + " " +
                               db.dialect().columnType(column.type);
        if (!missing.isEmpty())
            for (const QString &statement : db.dialect().addColumns(table, missing))
                db.run(statement);
    }
}

// Moves saved before the order was kept by a sequence keep the order of their date,
// time and number; on one second, a purchase before a return to the supplier, before
// a sale, before a sale return.
void numberMovesInOrder(Database &db)
{
    db.run("create temporary table MoveOrder as select k, n, s, row_number() over (order by d "
           "nulls first, t nulls first, k, n, s) as seq from ("
           " select 0 as k, l.CRD as n, l.SNO as s, m.Dat as d, m.STime as t from Purchase l"
           " left join PurchM m on m.CRD = l.CRD"
           " union all select 1, l.Crd, l.SNO, m.Dat, m.STime from PReturn l"
           " left join PRetM m on m.Crd = l.Crd"
           " union all select 2, l.InvNo, l.SNO, m.Dat, m.STime from Invoice l"
           " left join InvM m on m.InvNo = l.InvNo"
           " union all select 3, l.InvNo, l.SNO, m.Dat, m.STime from InvoiceR l"
           " left join InvR m on m.InvNo = l.InvNo) moves");
    db.run("create index ix_MoveOrder on MoveOrder (k, n, s)");
    const std::pair<const char *, const char *> lines[] = {
        {"Purchase", "CRD"}, {"PReturn", "Crd"}, {"Invoice", "InvNo"}, {"InvoiceR", "InvNo"}};
    for (int k = 0; k < 4; ++k)
        db.run(QStringLiteral("update %1 set MoveNo = (select o.seq from MoveOrder o where o.k = "
                              "%3 and o.n = %1.%2 and o.s = %1.SNO)")
                   .arg(lines[k].first, lines[k].second)
                   .arg(k));
    db.run("drop table MoveOrder");
}

void keyLedgerRows(Database &db)
{
    for (const char *ledger : {"CustAcc", "SuppAcc"}) {
        if (db.dialect().isPostgres()) {
            db.run(QStringLiteral("update %1 set EntryID = nextval('%2') where EntryID is null")
                       .arg(ledger, QString::fromLatin1(EntrySequence).toLower()));
        } else {
            const qint64 taken = toWhole(db.scalar("select coalesce(max(Value), 0) from Sequences "
                                                   "where Name = ?",
                                                   {QString::fromLatin1(EntrySequence)}));
            db.run(QStringLiteral("update %1 set EntryID = rowid + ? where EntryID is null")
                       .arg(ledger),
                   {taken});
            advanceSequences(db);
        }
    }
}

// Lasting keys and edit counts for the records two counters may both change, the
// order of stock moves by a sequence, and no single-precision money on PostgreSQL.
void keysVersionsAndOrder(Database &db)
{
    if (db.engine() == Engine::Postgres) {
        dropViews(db);
        db.run("alter table InvM alter column PrevBal type double precision, alter column "
               "BillTot type double precision, alter column Rec type double precision");
    }
    for (const char *table :
         {"Purchase", "PReturn", "Invoice", "InvoiceR", "CustAcc", "SuppAcc", "Expenses", "BStat"})
        addMissingColumns(db, table);
    createSequences(db);
    numberMovesInOrder(db);
    keyLedgerRows(db);
    advanceSequences(db);
}

// A table this build defines that the database lacks, made as a new database has it.
void addMissingTable(Database &db, const char *tableName)
{
    const QString table = QString::fromLatin1(tableName);
    if (db.tableExists(table))
        return;
    for (const TableDef &def : schemaTables()) {
        if (table != QLatin1String(def.name))
            continue;
        QStringList parts;
        for (const ColumnDef &column : def.columns)
            parts << QString::fromLatin1(column.name) + " " + db.dialect().columnType(column.type);
        db.run("create table " + table + " (" + parts.join(", ") + ")");
    }
}

// Receipt printers (ESC/POS) with their paper and cash drawer, and the drawer's openings.
void receiptPrinters(Database &db)
{
    addMissingColumns(db, "DefaultPrinter");
    addMissingTable(db, "DrawerOpenings");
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
        {5,
         QStringLiteral("lasting keys and edit counts of ledger rows, expenses and bank "
                        "entries, stock moves in the order they were saved, money in double "
                        "precision"),
         keysVersionsAndOrder},
        {6,
         QStringLiteral("receipt printers (ESC/POS) with their paper width, cash drawer and "
                        "network address, and the record of cash drawer openings"),
         receiptPrinters},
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
