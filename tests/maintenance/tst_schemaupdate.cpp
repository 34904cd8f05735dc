// Databases made by earlier builds open in this one; a newer one is refused.
#include "common/TestDatabase.h"
#include "foundation/Amounts.h"
#include "foundation/Ledger.h"
#include "foundation/Schema.h"
#include "maintenance/SchemaUpdate.h"
#include "maintenance/Startup.h"
#include "sales/CashDrawer.h"
#include "shell/Printers.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

// Names are lowered on both engines, as SQLite keeps the spelling of the create statement while
// PostgreSQL folds unquoted names. On PostgreSQL the search stays within the current schema, so
// indexes of other schemas do not count as present.
QStringList indexNames(Database &db)
{
    const QString sql = db.engine() == Engine::Sqlite
                            ? "select lower(name) from sqlite_master where type = 'index'"
                            : "select lower(indexname) from pg_indexes"
                              " where schemaname = current_schema()";
    QStringList names;
    for (const Row &row : db.rows(sql))
        names << row.value(0).toString();
    return names;
}

// What this build needs that the database lacks: views that do not read, indexes.
QStringList missingParts(Database &db)
{
    // Views are listed before indexes, each in the order of the schema, and callers compare the
    // list in that order.
    QStringList missing;
    for (const ViewDef &view : schemaViews()) {
        QStringList columns;
        for (const char *c : view.columns)
            columns << c;
        try {
            // The condition is false for every row, so nothing is read, yet the engine must still
            // resolve the view and each named column. A view that exists but lacks a column
            // therefore counts as missing too.
            db.rows("select " + columns.join(", ") + " from " + view.name + " where 1 = 0");
        } catch (const DbError &) {
            missing << view.name;
        }
    }
    const QStringList present = indexNames(db);
    // The comparison is in lower case, but the name is reported as the schema spells it.
    for (const IndexDef &index : schemaIndexes())
        if (!present.contains(indexName(index).toLower()))
            missing << indexName(index);
    return missing;
}

// What version 6 added: receipt printers' columns and the drawer's record.
const QStringList receiptColumns{"EscPos", "PaperMM", "Drawer", "NetAddress"};

// Every table's rows, in a stable order, as text.
QString contents(Database &db)
{
    QStringList out;
    for (const TableDef &table : schemaTables()) {
        // Selecting from a table that the older database lacks would throw.
        if (QLatin1String(table.name) == QLatin1String("DrawerOpenings"))
            continue; // new to older databases
        // The same columns serve as select list and sort order, so rows that tie print alike and
        // the text does not depend on the order in which the engine returns them.
        QStringList order;
        // Sequence numbers, edit counts and receipt printers are new to older databases.
        for (const ColumnDef &c : table.columns)
            if (c.type != ColType::Binary && c.type != ColType::Key && c.type != ColType::Version &&
                !(QLatin1String(table.name) == QLatin1String("DefaultPrinter") &&
                  receiptColumns.contains(c.name)))
                order << c.name;
        for (const Row &row : db.rows("select " + order.join(", ") + " from " + table.name +
                                      " order by " + order.join(", "))) {
            QStringList cells;
            for (int c = 0; c < row.count(); ++c)
                cells << (row.value(c).isNull() ? "null"
                                                : QString::number(toNumber(row.value(c))) + "/" +
                                                      toText(row.value(c)));
            out << QString(table.name) + ":" + cells.join('|');
        }
    }
    return out.join('\n');
}

} // namespace

// Apart from the first release's file, older databases are made by undoing parts of a current one
// and then lowering or removing its stored version. The update runs on that, and the result is
// compared with the current schema.
class tst_schemaupdate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stepsEndAtThisBuildsVersion();
    void olderDatabaseIsBroughtUpOnce();
    void newerDatabaseIsRefused();
    void amountColumnsAreWidened();
    void firstReleaseDatabaseOpens();
    void movesKeepTheirOrderAndRowsGetKeys();
    void receiptPrintersAndDrawerOpenings();
};

void tst_schemaupdate::stepsEndAtThisBuildsVersion()
{
    // A database without a stored version counts as version 1, so the first step must lead to 2.
    // Steps 2, 3, 4 pass; 2, 4 fail at the second, where 3 is expected.
    int last = 1;
    for (const UpdateStep &step : updateSteps()) {
        QVERIFY2(step.version == last + 1, qPrintable(step.what));
        last = step.version;
    }
    // Ties the list to the constant: a step added without raising CurrentSchemaVersion fails here,
    // and so does the reverse.
    QCOMPARE(last, CurrentSchemaVersion);
    TestDatabase t;
    QCOMPARE(storedSchemaVersion(t.db()), CurrentSchemaVersion);
    QVERIFY(updateDatabase(t.db()).applied.isEmpty());
}

void tst_schemaupdate::olderDatabaseIsBroughtUpOnce()
{
    TestDatabase t;
    Database &db = t.db();
    // As the first release made it, less what later builds add or read differently.
    db.run("drop table SchemaVersion");
    db.run("drop view QInvoice");
    db.run("drop index ix_Devices_IME1");
    for (const char *column : {"PrevBal", "BillTot", "Rec"})
        db.run(QString("alter table InvM drop column %1").arg(column));
    db.run("insert into InvM (InvNo, CID, CName) values (7, 2, 'Old invoice')");
    // The invoice above has no totals of its own. This ledger row refers to it by RefNo 7, and its
    // 900 billed and 400 received are what the update has to carry into BillTot and Rec.
    db.run("insert into CustAcc (SNO, CID, RefNo, Loc, BillTot, AmtDue, AmtRec)"
           " values (1, 2, 7, 1, 900, 900, 400)");
    QCOMPARE(storedSchemaVersion(db), 1);
    // Proves that missingParts notices the damage, so its empty result after the update means
    // something.
    QCOMPARE(missingParts(db), QStringList({"QInvoice", "ix_Devices_IME1"}));

    // The update runs on a second connection and is checked through the first, so its changes must
    // really be committed.
    auto other = t.openAnother();
    const UpdateOutcome outcome = updateDatabase(*other);
    QCOMPARE(outcome.from, 1);
    QCOMPARE(outcome.to, CurrentSchemaVersion);
    QCOMPARE(outcome.applied.size(), int(updateSteps().size()));
    QCOMPARE(storedSchemaVersion(db), CurrentSchemaVersion);
    QVERIFY2(missingParts(db).isEmpty(), qPrintable(missingParts(db).join(", ")));
    QCOMPARE(toNumber(db.scalar("select BillTot from InvM where InvNo = 7")), 900.0);
    QCOMPARE(toNumber(db.scalar("select Rec from InvM where InvNo = 7")), 400.0);
    QCOMPARE(db.scalar("select CName from InvM where InvNo = 7").toString(),
             QString("Old invoice"));
    // The other connection now finds nothing left to do, so opening the database again repeats no
    // step.
    QVERIFY(updateDatabase(db).applied.isEmpty());
}

void tst_schemaupdate::newerDatabaseIsRefused()
{
    TestDatabase t;
    writeSchemaVersion(t.db(), CurrentSchemaVersion + 1);
    // Serves as a marker: an opening that restored views before it looked at the version would
    // bring this one back.
    t.db().run("drop view QtyNet");
    try {
        AppConfig config;
        config.connection = t.spec();
        openSharedDatabase(config);
        // QFAIL records the failure and returns; it throws no DbError, so the catch below cannot
        // hide it.
        QFAIL("a database of a newer build was opened");
    } catch (const DbError &e) {
        QVERIFY2(e.text().contains("newer Celvano"), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QString::number(CurrentSchemaVersion + 1)),
                 qPrintable(e.text()));
    }
    // Nothing was written: the views stay as the newer build left them.
    QCOMPARE(storedSchemaVersion(t.db()), CurrentSchemaVersion + 1);
    QVERIFY(!t.db().tableExists("QtyNet"));
}

// A database of the version before (PostgreSQL kept amounts in `integer`) takes the
// largest amount the books allow once brought up.
void tst_schemaupdate::amountColumnsAreWidened()
{
    TestDatabase t;
    Database &db = t.db();
    if (TestDatabase::onPostgres()) {
        // PostgreSQL refuses to change the type of a column that a view uses, so the views go
        // first. The cascade also takes views built on other views, and "if exists" covers those
        // already gone when their turn comes.
        for (const ViewDef &view : schemaViews())
            db.run(QString("drop view if exists %1 cascade").arg(view.name));
        for (const TableDef &table : schemaTables())
            for (const ColumnDef &column : table.columns)
                if (column.type == ColType::Amount)
                    db.run(QString("alter table %1 alter column %2 type integer")
                               .arg(table.name, column.name));
    }
    // Written after the columns are narrowed, so the update starts with step 3.
    writeSchemaVersion(db, 2);
    const QStringList applied = updateDatabase(db).applied;
    QCOMPARE(applied.size(), CurrentSchemaVersion - 2);
    QCOMPARE(applied.value(0), QStringLiteral("3: amounts of money in wide whole-number columns"));
    // On PostgreSQL this also shows that the views dropped above were made again.
    QVERIFY2(missingParts(db).isEmpty(), qPrintable(missingParts(db).join(", ")));
    const qint64 largest = qint64(MaxAmount);
    db.run("insert into Supplier (SID, SName, Typ, Balance) values (1, 'Ali', 0, ?)", {largest});
    db.run("insert into CustAcc (SNO, CID, Balance) values (1, 1, ?)", {largest});
    db.run("insert into Devices (RNDT, Cost, Sale, Qty, ITM) values ('X1', ?, ?, 1, 1)",
           {largest, largest});
    // Read back as whole numbers, so a loss of even one unit would show.
    QCOMPARE(toWhole(db.scalar("select Balance from Supplier")), largest);
    QCOMPARE(toWhole(db.scalar("select Sale from Devices")), largest);
}

void tst_schemaupdate::firstReleaseDatabaseOpens()
{
    if (TestDatabase::onPostgres())
        QSKIP("the fixture is a database file");
    // Made by the first release's `init` and a few weeks of postings.
    TempPath path("first-release.db");
    QProcess gunzip;
    // gzip writes to standard output with these options, so the database is unpacked beside the
    // test's other temporary files and the fixture stays packed and unchanged.
    gunzip.setStandardOutputFile(path.path());
    gunzip.start("gzip", {"-dc", QFINDTESTDATA("fixtures/first-release.db.gz")});
    // waitForFinished() is also false when gzip could not be started, so the exit code is read
    // just for a process that ran.
    QVERIFY(gunzip.waitForFinished() && gunzip.exitCode() == 0);
    QString before;
    {
        auto db = Database::open({Engine::Sqlite, path.path()});
        QCOMPARE(storedSchemaVersion(*db), 1);
        // Guards against an almost empty fixture, for which the comparison of contents would prove
        // little.
        QVERIFY(db->scalar("select count(*) from InvM").toInt() > 10);
        // Taken inside the block, whose end closes this connection before the update opens the
        // file.
        before = contents(*db);
    }
    AppConfig config;
    config.connection = {Engine::Sqlite, path.path()};
    // Takes the program's own way of opening a database, so the update must start from there
    // without a direct call to updateDatabase.
    auto db = openSharedDatabase(config);
    QCOMPARE(storedSchemaVersion(*db), CurrentSchemaVersion);
    QVERIFY2(missingParts(*db).isEmpty(), qPrintable(missingParts(*db).join(", ")));
    // Compared before recomputeEverything runs, so nothing that call may write can affect the
    // comparison.
    QCOMPARE(contents(*db), before);
    QCOMPARE(recomputeEverything(*db), QStringList());
    // Every move and ledger row got its number, each once.
    for (const char *table : {"Purchase", "PReturn", "Invoice", "InvoiceR"})
        QCOMPARE(
            db->scalar(QString("select count(*) from %1 where MoveNo is null").arg(table)).toInt(),
            0);
    // Both ledgers draw on one series of keys, so a number may not occur in both. "union all"
    // keeps duplicates for the distinct count to expose, and a null key is not counted, which also
    // makes the two sides differ.
    QCOMPARE(db->scalar("select count(distinct EntryID) from (select EntryID from CustAcc"
                        " union all select EntryID from SuppAcc) k")
                 .toInt(),
             db->scalar("select (select count(*) from CustAcc) + (select count(*) from SuppAcc)")
                 .toInt());
}

// A database of version 4 ordered moves by their date and time: brought up, its moves
// are numbered in that order (the number breaking a tie) and new ones come after them;
// ledger rows get lasting keys; PostgreSQL's single-precision invoice totals become
// double precision without changing a stored value.
void tst_schemaupdate::movesKeepTheirOrderAndRowsGetKeys()
{
    TestDatabase t;
    Database &db = t.db();
    const bool pg = TestDatabase::onPostgres();
    for (const TableDef &table : schemaTables())
        for (const ColumnDef &column : table.columns)
            if (column.type == ColType::Key || column.type == ColType::Version) {
                // SQLite refuses to drop a column that a trigger or an index still mentions, so
                // both go before the column.
                if (!pg)
                    db.run(
                        QString("drop trigger if exists trg_%1_%2").arg(table.name, column.name));
                db.run(QString("drop index if exists ix_%1_%2").arg(table.name, column.name));
                db.run(QString("alter table %1 drop column %2").arg(table.name, column.name));
            }
    if (pg) {
        for (const ViewDef &view : schemaViews())
            db.run(QString("drop view if exists %1 cascade").arg(view.name));
        // Dropped after the columns, because PostgreSQL keeps a sequence that a column's default
        // still uses.
        db.run("drop sequence MoveSeq");
        db.run("drop sequence EntrySeq");
        db.run("alter table InvM alter column BillTot type real, alter column Rec type real,"
               " alter column PrevBal type real");
    } else {
        db.run("drop table Sequences");
    }
    // Saved out of their numbers' order, as counters with different clocks do.
    db.run("insert into PurchM (CRD, Dat, STime) values (1, '2026-03-02', '09:00:00')");
    db.run("insert into Purchase (CRD, SNO, RNDT, Qty) values (1, 1, 'H1', 1)");
    // 16777216 is 2 to the power 24, which single precision holds exactly, so the stored value
    // must come through the conversion unchanged.
    db.run("insert into InvM (InvNo, Dat, STime, BillTot) values (1, '2026-03-02', '11:00:00',"
           " 16777216)");
    db.run("insert into InvM (InvNo, Dat, STime) values (2, '2026-03-02', '10:00:00')");
    db.run("insert into Invoice (InvNo, SNO, RNDT, Qty) values (1, 1, 'H1', 1)");
    db.run("insert into Invoice (InvNo, SNO, RNDT, Qty) values (2, 1, 'H2', 1)");
    db.run("insert into Invoice (InvNo, SNO, RNDT, Qty) values (2, 2, 'H3', 1)");
    db.run("insert into PRetM (Crd, Dat, STime) values (1, '2026-03-02', '10:00:00')");
    db.run("insert into PReturn (Crd, SNO, RNDT, Qty) values (1, 1, 'H2', 1)");
    db.run("insert into InvR (InvNo, Dat, STime) values (1, '2026-03-01', '18:00:00')");
    db.run("insert into InvoiceR (InvNo, SNO, RNDT, Qty) values (1, 1, 'H4', 1)");
    db.run("insert into CustAcc (SNO, CID) values (1, 1)");
    db.run("insert into CustAcc (SNO, CID) values (1, 2)");
    db.run("insert into SuppAcc (SNO, SID) values (1, 1)");
    // Set after the rows are in, so the update finds moves without numbers.
    writeSchemaVersion(db, 4);

    const QStringList applied = updateDatabase(db).applied;
    QCOMPARE(applied.size(), 2);
    QVERIFY(applied.value(0).startsWith("5: "));
    QVERIFY(applied.value(1).startsWith("6: "));
    QVERIFY2(missingParts(db).isEmpty(), qPrintable(missingParts(db).join(", ")));
    const QString order = "select k from (select 'P' || CRD || '.' || SNO as k, MoveNo from"
                          " Purchase union all select 'R' || Crd || '.' || SNO, MoveNo from"
                          " PReturn union all select 'I' || InvNo || '.' || SNO, MoveNo from"
                          " Invoice union all select 'S' || InvNo || '.' || SNO, MoveNo from"
                          " InvoiceR) m order by MoveNo";
    QStringList moves;
    for (const Row &row : db.rows(order))
        moves << row.value(0).toString();
    // S1 is from the day before, P1 from 09:00. R1 and I2 share 10:00, so document number 1 goes
    // before 2, and I2 keeps its lines in order. I1 was entered before I2 but comes last, at
    // 11:00.
    QCOMPARE(moves, QStringList({"S1.1", "P1.1", "R1.1", "I2.1", "I2.2", "I1.1"}));
    db.run("insert into Invoice (InvNo, SNO, RNDT, Qty) values (3, 1, 'H1', 1)");
    // The six old moves took 1 to 6, so the counter must go on from there.
    QCOMPARE(toWhole(db.scalar("select MoveNo from Invoice where InvNo = 3")), 7);

    const QString keys = "select EntryID from CustAcc union all select EntryID from SuppAcc";
    QSet<qint64> distinct;
    for (const Row &row : db.rows(keys)) {
        // Checked before conversion, so a missing key cannot pass as a number.
        QVERIFY(!row.value(0).isNull());
        distinct.insert(toWhole(row.value(0)));
    }
    QCOMPARE(distinct.size(), 3);
    db.run("insert into SuppAcc (SNO, SID) values (2, 1)");
    // The new supplier row must exceed the largest key of both ledgers, not just of its own. The
    // size check above returns on failure, so the set is not empty here.
    QVERIFY(toWhole(db.scalar("select max(EntryID) from SuppAcc")) >
            *std::max_element(distinct.begin(), distinct.end()));

    QCOMPARE(toNumber(db.scalar("select BillTot from InvM where InvNo = 1")), 16777216.0);
    // Single precision would give back 123456792 for this number, so it tells a converted column
    // from one that was left alone.
    db.run("update InvM set BillTot = 123456789 where InvNo = 1");
    QCOMPARE(toNumber(db.scalar("select BillTot from InvM where InvNo = 1")), 123456789.0);
    if (pg)
        QCOMPARE(db.scalar("select count(*) from information_schema.columns where table_schema ="
                           " current_schema() and data_type = 'real'")
                     .toInt(),
                 0);
}

// A database of version 5 knew no receipt printers: its printer rows stay as they were
// (ordinary printers) and can then be marked; the drawer's openings can be recorded.
void tst_schemaupdate::receiptPrintersAndDrawerOpenings()
{
    TestDatabase t;
    Database &db = t.db();
    db.run("drop table DrawerOpenings");
    for (const QString &column : receiptColumns)
        db.run("alter table DefaultPrinter drop column " + column);
    // The dialect supplies the yes or no value, as the engines store it differently.
    db.run("insert into DefaultPrinter (SNO, PrinterName, Def, CompN) values (1, 'Thermal', ?, "
           "'[ POS1 ]')",
           {db.dialect().yesNo(true)});
    db.run("insert into DefaultPrinter (SNO, PrinterName, Def, CompN) values (2, 'Office', ?, "
           "'[ POS1 ]')",
           {db.dialect().yesNo(false)});
    writeSchemaVersion(db, 5);

    const QStringList applied = updateDatabase(db).applied;
    QCOMPARE(applied.size(), 1);
    QVERIFY(applied.value(0).startsWith("6: "));
    QVERIFY2(missingParts(db).isEmpty(), qPrintable(missingParts(db).join(", ")));
    // missingParts looks at views and indexes alone, so the return of the dropped table needs its
    // own check.
    QVERIFY(missingTables(db).isEmpty());

    PrinterList printers(db, "[ POS1 ]");
    std::vector<PrinterRow> rows = printers.rows();
    QCOMPARE(int(rows.size()), 2);
    QCOMPARE(rows[0].name, QString("Thermal"));
    QVERIFY(rows[0].current);
    // Columns added to old rows must read as a default ReceiptSetup, which also means that
    // receiptPrinter finds nothing for this name.
    QCOMPARE(rows[0].receipt, ReceiptSetup{});
    QVERIFY(!printers.receiptPrinter("Thermal"));

    const ReceiptSetup setup{true, 58, true, "192.168.1.50:9100"};
    // An empty result goes with success here: the next check finds the setup stored.
    QVERIFY(!printers.setReceipt(1, setup));
    QCOMPARE(printers.rows()[0].receipt, setup);
    QCOMPARE(printers.receiptPrinter("Thermal"), std::optional(setup));
    // The second row keeps its defaults, so the change touched just the row with the given number.
    QCOMPARE(printers.rows()[1].receipt, ReceiptSetup{});

    recordDrawerOpening(db, 2, "[ POS1 ]", drawerReason::ByKey, 0);
    const std::vector<DrawerOpening> openings = drawerOpenings(db, "[ POS1 ]");
    QCOMPARE(int(openings.size()), 1);
    QCOMPARE(openings[0].userId, 2);
    QCOMPARE(openings[0].reason, drawerReason::ByKey);
    // The database's clock, to the second.
    const QDateTime at = QDateTime::fromString(openings[0].openedAt, "yyyy-MM-dd HH:mm:ss");
    QVERIFY2(at.isValid(), qPrintable(openings[0].openedAt));
    // Allows two minutes either way for a slow run or a small clock difference. A time stored in
    // UTC would still fail on a machine in another time zone.
    QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTime())) < 120);
}

QTEST_GUILESS_MAIN(tst_schemaupdate)
#include "tst_schemaupdate.moc"
