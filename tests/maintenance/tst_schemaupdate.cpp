// Databases made by earlier builds open in this one; a newer one is refused.
#include "common/TestDatabase.h"
#include "foundation/Amounts.h"
#include "foundation/Ledger.h"
#include "foundation/Schema.h"
#include "maintenance/SchemaUpdate.h"
#include "maintenance/Startup.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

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
    QStringList missing;
    for (const ViewDef &view : schemaViews()) {
        QStringList columns;
        for (const char *c : view.columns)
            columns << c;
        try {
            db.rows("select " + columns.join(", ") + " from " + view.name + " where 1 = 0");
        } catch (const DbError &) {
            missing << view.name;
        }
    }
    const QStringList present = indexNames(db);
    for (const IndexDef &index : schemaIndexes())
        if (!present.contains(indexName(index).toLower()))
            missing << indexName(index);
    return missing;
}

// Every table's rows, in a stable order, as text.
QString contents(Database &db)
{
    QStringList out;
    for (const TableDef &table : schemaTables()) {
        QStringList order;
        for (const ColumnDef &c : table.columns)
            if (c.type != ColType::Binary)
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

class tst_schemaupdate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stepsEndAtThisBuildsVersion();
    void olderDatabaseIsBroughtUpOnce();
    void newerDatabaseIsRefused();
    void amountColumnsAreWidened();
    void firstReleaseDatabaseOpens();
};

void tst_schemaupdate::stepsEndAtThisBuildsVersion()
{
    int last = 1;
    for (const UpdateStep &step : updateSteps()) {
        QVERIFY2(step.version == last + 1, qPrintable(step.what));
        last = step.version;
    }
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
    db.run("insert into CustAcc (SNO, CID, RefNo, Loc, BillTot, AmtDue, AmtRec)"
           " values (1, 2, 7, 1, 900, 900, 400)");
    QCOMPARE(storedSchemaVersion(db), 1);
    QCOMPARE(missingParts(db), QStringList({"QInvoice", "ix_Devices_IME1"}));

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
    QVERIFY(updateDatabase(db).applied.isEmpty());
}

void tst_schemaupdate::newerDatabaseIsRefused()
{
    TestDatabase t;
    writeSchemaVersion(t.db(), CurrentSchemaVersion + 1);
    t.db().run("drop view QtyNet");
    try {
        AppConfig config;
        config.connection = t.spec();
        openSharedDatabase(config);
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
        for (const ViewDef &view : schemaViews())
            db.run(QString("drop view if exists %1 cascade").arg(view.name));
        for (const TableDef &table : schemaTables())
            for (const ColumnDef &column : table.columns)
                if (column.type == ColType::Amount)
                    db.run(QString("alter table %1 alter column %2 type integer")
                               .arg(table.name, column.name));
    }
    writeSchemaVersion(db, 2);
    const QStringList applied = updateDatabase(db).applied;
    QCOMPARE(applied.size(), CurrentSchemaVersion - 2);
    QCOMPARE(applied.value(0), QStringLiteral("3: amounts of money in wide whole-number columns"));
    QVERIFY2(missingParts(db).isEmpty(), qPrintable(missingParts(db).join(", ")));
    const qint64 largest = qint64(MaxAmount);
    db.run("insert into Supplier (SID, SName, Typ, Balance) values (1, 'Ali', 0, ?)", {largest});
    db.run("insert into CustAcc (SNO, CID, Balance) values (1, 1, ?)", {largest});
    db.run("insert into Devices (RNDT, Cost, Sale, Qty, ITM) values ('X1', ?, ?, 1, 1)",
           {largest, largest});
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
    gunzip.setStandardOutputFile(path.path());
    gunzip.start("gzip", {"-dc", QFINDTESTDATA("fixtures/first-release.db.gz")});
    QVERIFY(gunzip.waitForFinished() && gunzip.exitCode() == 0);
    QString before;
    {
        auto db = Database::open({Engine::Sqlite, path.path()});
        QCOMPARE(storedSchemaVersion(*db), 1);
        QVERIFY(db->scalar("select count(*) from InvM").toInt() > 10);
        before = contents(*db);
    }
    AppConfig config;
    config.connection = {Engine::Sqlite, path.path()};
    auto db = openSharedDatabase(config);
    QCOMPARE(storedSchemaVersion(*db), CurrentSchemaVersion);
    QVERIFY2(missingParts(*db).isEmpty(), qPrintable(missingParts(*db).join(", ")));
    QCOMPARE(contents(*db), before);
    QCOMPARE(recomputeEverything(*db), QStringList());
}

QTEST_GUILESS_MAIN(tst_schemaupdate)
#include "tst_schemaupdate.moc"
