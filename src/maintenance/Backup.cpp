/*
 * Makes whole copies of a database and puts them back, working on SQLite files here and handing
 * server databases to ServerCopy. A backup is written, checked and deleted again if anything
 * fails. A restore first checks the copy, then either places it as a new file or, where data
 * exists, keeps a backup of the old database and swaps the contents inside one transaction. Errors
 * travel as DbError; the inner steps throw short reasons, and the outer ones wrap them into a full
 * sentence for the user.
 */
#include "maintenance/Backup.h"

#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "maintenance/ServerCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace celvano {

namespace {

// A plain connection to an SQLite file, outside the program's shared connection: the
// copy must not run inside that connection's transaction, and a copy being checked
// must not be changed by opening it.
class SqliteFile
{
public:
    // Each object registers a connection under a fresh number, so several can be open side by
    // side. The 30-second wait for locks is set for writable connections, which may meet counters
    // that are saving.
    SqliteFile(const QString &path, bool readOnly)
    {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("celvano-copy-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        if (!db.open())
            throw DbError(QStringLiteral("%1 cannot be opened: %2")
                              .arg(QDir::toNativeSeparators(path), db.lastError().text()));
    }
    ~SqliteFile()
    {
        // The temporary handle is gone at the end of this statement, because Qt wants no handle or
        // query in use when a connection is removed. A query returned by run() must therefore not
        // outlive its SqliteFile.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    // Binds the values by position and throws the engine's own message, or the driver's text when
    // the engine gave none. A failed prepare skips the execution, so its error is the one
    // reported.
    QSqlQuery run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.setForwardOnly(true);
        bool ok = query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = ok && query.exec();
        if (!ok) {
            const QSqlError error = query.lastError();
            throw DbError(error.databaseText().isEmpty() ? error.text() : error.databaseText());
        }
        return query;
    }
    QStringList column(const QString &sql)
    {
        QSqlQuery query = run(sql);
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

private:
    QString m_name;
};

// Makes an SQL identifier of a name, doubling the quotes inside it: a"b becomes "a""b". Names
// cannot be bound as values, so statements built from them need this.
QString quoted(const QString &name)
{
    return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"';
}

// The first, empty suffix stands for the copy itself; the others are the side files SQLite may
// have left next to it.
void removeCopy(const QString &file)
{
    for (const QString &side :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + side);
}

void backupSqlite(const QString &source, const QString &file)
{
    try {
        // Opening a missing file for writing would make SQLite create an empty database, and the
        // backup would then succeed with nothing in it.
        if (!QFileInfo(source).isFile())
            throw DbError(QStringLiteral("the database does not exist"));
        {
            SqliteFile live(source, false);
            live.run(QStringLiteral("vacuum into ?"), {file});
        }
        // The copy stands on its own, without the side files of a WAL database.
        SqliteFile copy(file, false);
        copy.run(QStringLiteral("pragma journal_mode=delete")).finish();
        // A healthy file answers with the single row "ok"; otherwise each row names a problem, and
        // the first three go into the message.
        const QStringList check = copy.column(QStringLiteral("pragma quick_check"));
        if (check != QStringList{QStringLiteral("ok")})
            throw DbError(QStringLiteral("the copy did not pass its check: %1")
                              .arg(check.mid(0, 3).join("; ")));
    } catch (const DbError &e) {
        // Unwinding has closed both connections by now, so no handle of this function holds the
        // file when it is deleted.
        removeCopy(file);
        throw DbError(QStringLiteral("No copy of %1 was made: %2")
                          .arg(QDir::toNativeSeparators(source), e.text()));
    }
}

// The integrity check and the data model's tables; throws saying what is wrong.
void checkSqliteCopy(const QString &file)
{
    const QString shown = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile())
        throw DbError(QStringLiteral("The copy %1 does not exist.").arg(shown));
    try {
        // Opened read-only, so that checking cannot alter the copy. The reasons thrown below are
        // worded to fit after "cannot be restored:" in the wrapping message.
        SqliteFile copy(file, true);
        const QStringList check = copy.column(QStringLiteral("pragma integrity_check"));
        if (check != QStringList{QStringLiteral("ok")})
            throw DbError(
                QStringLiteral("it fails the integrity check: %1").arg(check.mid(0, 3).join("; ")));
        QStringList tables = copy.column(
            QStringLiteral("select lower(name) from sqlite_master where type = 'table'"));
        QStringList missing;
        // Names are compared in lower case, as SQLite does not tell table names apart by case.
        // Additional tables in the copy are accepted; a missing one refuses it.
        for (const TableDef &table : schemaTables())
            if (!tables.contains(QString::fromLatin1(table.name).toLower()))
                missing << QString::fromLatin1(table.name);
        if (!missing.isEmpty())
            throw DbError(QStringLiteral("it is not a copy of a Celvano database (it lacks %1)")
                              .arg(missing.join(", ")));
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("The copy %1 cannot be restored: %2. Nothing was changed.")
                          .arg(shown, e.text()));
    }
}

// Replaces every table, index and view of `target` by those of the checked copy, in
// one transaction: a counter that still has the database open waits for it and then
// sees the restored data, never half of it.
void replaceSqliteContents(const QString &target, const QString &file)
{
    SqliteFile db(target, false);
    db.run(QStringLiteral("attach database ? as src"), {file});
    try {
        // Takes the write lock at the start, waiting up to 30 seconds for it, instead of failing
        // halfway when the first change needs it.
        db.run(QStringLiteral("begin immediate"));
        const QString objects =
            QStringLiteral("select type, name, sql from %1.sqlite_master where sql is not null"
                           " and name not like 'sqlite%' order by case type when 'table' then 0"
                           " when 'index' then 1 else 2 end");
        QSqlQuery old = db.run(objects.arg("main"));
        QStringList drops;
        // Prepending reverses the order, so views and triggers are dropped before the tables.
        // Indexes are left out because SQLite drops them with their table.
        while (old.next())
            if (old.value(0).toString() != QLatin1String("index"))
                drops.prepend("drop " + old.value(0).toString() + " " +
                              quoted(old.value(1).toString()));
        // SQLite refuses to drop a table while a select is still being read on the same
        // connection, so the list is collected and the query ended first.
        old.finish();
        for (const QString &drop : drops)
            db.run(drop);
        QSqlQuery made = db.run(objects.arg("src"));
        std::vector<std::pair<QString, QString>> items;
        while (made.next())
            items.emplace_back(made.value(1).toString(), made.value(2).toString());
        made.finish();
        QStringList tables = db.column("select name from src.sqlite_master where type = 'table'"
                                       " and name not like 'sqlite%'");
        // Tables come first and are filled as soon as they are made; indexes and the rest follow
        // once the rows are in, so triggers do not fire during the copying. "select *" fits
        // because each table is created from the copy's own SQL and has the same column order.
        for (const auto &[name, sql] : items) {
            db.run(sql);
            if (tables.contains(name))
                db.run("insert into main." + quoted(name) + " select * from src." + quoted(name));
        }
        db.run(QStringLiteral("commit"));
    } catch (...) {
        // When "begin immediate" itself failed there is no transaction to roll back; that second
        // error is swallowed so that the first can be passed on.
        try {
            db.run(QStringLiteral("rollback"));
        } catch (const DbError &) {
        }
        db.run(QStringLiteral("detach database src"));
        throw;
    }
    db.run(QStringLiteral("detach database src"));
}

// Judges by the file's size alone: a missing or zero-byte file counts as no database, and any
// other content counts as data, even if its tables have no rows.
bool sqliteHoldsData(const QString &target)
{
    if (!QFileInfo::exists(target))
        return false;
    if (QFileInfo(target).size() == 0)
        return false;
    return true;
}

RestoreOutcome restoreSqlite(const QString &target, const QString &file, bool force)
{
    checkSqliteCopy(file);
    const QString shown = QDir::toNativeSeparators(target);
    RestoreOutcome outcome;
    if (!sqliteHoldsData(target)) {
        QFileInfo info(target);
        if (!QDir().mkpath(info.absolutePath()))
            throw DbError(QStringLiteral("The folder of %1 cannot be made.").arg(shown));
        // QFile::copy and QFile::rename refuse to overwrite, so the empty target and a leftover
        // partial file are cleared first. The target's name appears once the whole copy has been
        // written.
        QFile::remove(target);
        const QString partial = target + QStringLiteral(".restoring");
        QFile::remove(partial);
        if (!QFile::copy(file, partial) || !QFile::rename(partial, target)) {
            QFile::remove(partial);
            throw DbError(QStringLiteral("The copy could not be written to %1.").arg(shown));
        }
        return outcome;
    }
    if (!force)
        throw DbError(QStringLiteral("The database %1 exists and was left as it is. Add --force "
                                     "to replace it (a copy of it is kept first).")
                          .arg(shown));
    // The kept copy lies beside the target: shop.db replaced on 10 June 2024 at 14:05:09 is kept
    // as shop-before-restore-20240610-140509.db.
    const QFileInfo info(target);
    outcome.keptAs = info.absoluteDir().filePath(
        QStringLiteral("%1-before-restore-%2.db")
            .arg(info.completeBaseName(),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    // Must come before the replacement: if the old database cannot be copied, this throws and the
    // target stays as it was.
    backupSqlite(target, outcome.keptAs);
    replaceSqliteContents(target, file);
    outcome.replaced = true;
    return outcome;
}

} // namespace

QString copyExtension(Engine engine)
{
    return engine == Engine::Sqlite ? QStringLiteral(".db") : QStringLiteral(".dump");
}

void backupDatabase(const ConnectionSpec &spec, const QString &file)
{
    // Has to run before the SQLite branch, whose error handling deletes whatever stands at `file`.
    if (QFileInfo::exists(file))
        throw DbError(QStringLiteral("No copy was made: %1 exists already.")
                          .arg(QDir::toNativeSeparators(file)));
    if (spec.engine == Engine::Sqlite)
        backupSqlite(spec.path, file);
    else
        dumpServerDatabase(spec, file);
}

RestoreOutcome restoreDatabase(const ConnectionSpec &target, const QString &file, bool force)
{
    if (target.engine == Engine::Sqlite)
        return restoreSqlite(target.path, file, force);
    return restoreServerDatabase(target, file, force);
}

} // namespace celvano
