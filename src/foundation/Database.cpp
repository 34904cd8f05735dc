/*
 * Opens and keeps one connection to an SQLite file or a PostgreSQL server and runs the program's
 * statements on it. run(), rows() and scalar() go through exec(), which translates the text for
 * the engine, connects again if the server connection has gone, and hands failures to
 * failOrReconnect(). Transactions share one depth counter, and that counter also decides whether a
 * lost connection may be replaced quietly or must end the step. Statement keeps a prepared query
 * and compares the connection's generation number with its own to know when to prepare again. The
 * conversions at the end turn stored values into the program's types.
 */
#include "foundation/Database.h"

#include "foundation/CommitNotices.h"
#include "foundation/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QThread>

#include <atomic>

namespace celvano {

DbError::DbError(const QString &text, const QString &nativeCode, bool uniqueViolation)
    : std::runtime_error(text.toStdString()), m_text(text), m_nativeCode(nativeCode),
      m_uniqueViolation(uniqueViolation)
{
}

QString ConnectionSpec::describe() const
{
    if (engine == Engine::Sqlite)
        return QDir::toNativeSeparators(path);
    return QStringLiteral("%1 on %2:%3 as %4").arg(name, host).arg(port).arg(user);
}

namespace {

// Qt keeps connections in a process-wide list by name, and adding a name twice replaces the first
// connection. The atomic counter gives each Database its own name, beginning with celvano-1.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("celvano-%1").arg(++counter);
}

// The password of a PostgreSQL connection, from a file that only its owner may read.
QString readPasswordFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    QFileInfo info(fileName);
    if (!info.exists() || !info.isFile())
        throw DbError(QStringLiteral("The password file %1 does not exist.").arg(fileName));
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // One bit for group or others is enough to refuse, whether it allows reading, writing or
    // running.
    if (info.permissions() & others)
        throw DbError(QStringLiteral("The password file %1 may be read by other users; "
                                     "allow its owner alone to read it (chmod 600).")
                          .arg(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("The password file %1 cannot be read: %2")
                          .arg(fileName, file.errorString()));
    // Only the first line counts. Its line ending is cut off, both characters of it for a file
    // written with \r\n, but spaces stay because they may belong to the password.
    QString password = QString::fromUtf8(file.readLine());
    while (password.endsWith('\n') || password.endsWith('\r'))
        password.chop(1);
    return password;
}

// Prefers the engine's own message; the longer Qt text is used only when the engine gave none.
QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// A statement that changes nothing, or the start of a transaction: when the connection
// went under it, running it again on a new connection cannot do anything twice.
bool writesNothing(const QString &sql)
{
    // The word ends at the first space, so "select count(*) from x" gives "select". A statement
    // with a line break right after its first word is not recognised and counts as a write, which
    // means it is not run again.
    const QString first = sql.trimmed().section(' ', 0, 0).toLower();
    return first == QLatin1String("select") || first == QLatin1String("begin") ||
           first == QLatin1String("set");
}

// SQLite's answer when pages of a file were overwritten or cut off.
bool damagedFileError(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("11") || errorText(error).contains(QLatin1String("malformed"));
}

} // namespace

QString readServerPassword(const ConnectionSpec &spec)
{
    return readPasswordFile(spec.passwordFile);
}

// Only stores the settings; the connection is made by connect(), so that a failure there still
// runs the destructor on a complete object.
Database::Database(const ConnectionSpec &spec, const QString &connectionName)
    : m_spec(spec), m_connectionName(connectionName), m_dialect(spec.engine)
{
}

Database::~Database()
{
    {
        // This handle must be gone before removeDatabase() below, since Qt warns about a
        // connection that is still in use and breaks its queries; hence the extra block. The false
        // keeps Qt from opening a closed connection just to shut it down.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            if (m_depth > 0)
                db.exec(QStringLiteral("rollback"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// When connect() throws, the unique_ptr destroys the half-opened object, and its destructor takes
// the connection name off Qt's list again.
std::unique_ptr<Database> Database::open(const ConnectionSpec &spec, OpenMode mode)
{
    std::unique_ptr<Database> db(new Database(spec, nextConnectionName()));
    db->connect(mode);
    return db;
}

// The order matters: the file is checked first because SQLite would create a missing one on
// opening, then the connection is opened, then its content is checked. startSession() comes last,
// so an existing file that is refused has not been switched to another journal mode.
void Database::connect(OpenMode mode)
{
    const QString where = m_spec.describe();
    QString password;
    if (m_spec.engine == Engine::Sqlite) {
        if (m_spec.path.isEmpty())
            throw DbError(QStringLiteral("No database file is named."));
        QFileInfo info(m_spec.path);
        if (mode == OpenMode::CreateNew) {
            if (info.exists())
                throw DbError(
                    QStringLiteral("%1 already exists; it was left as it is.").arg(where));
            if (!QDir().mkpath(info.absolutePath()))
                throw DbError(QStringLiteral("The folder of %1 cannot be made.").arg(where));
        } else {
            if (!info.exists())
                throw DbError(QStringLiteral("The database %1 does not exist.").arg(where));
            if (info.isDir())
                throw DbError(
                    QStringLiteral("The database %1 is a folder, not a database file.").arg(where));
            if (!info.isReadable())
                throw DbError(QStringLiteral("The database %1 cannot be read.").arg(where));
            // Root may write anything; a file marked read-only is still refused.
            if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
                throw DbError(QStringLiteral("The database %1 is read-only.").arg(where));
        }
    } else {
        password = readServerPassword(m_spec);
    }

    if (!QSqlDatabase::isDriverAvailable(m_dialect.driverName()))
        throw DbError(
            QStringLiteral("The database driver %1 is not installed.").arg(m_dialect.driverName()));

    QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect.driverName(), m_connectionName);
    if (m_spec.engine == Engine::Sqlite) {
        db.setDatabaseName(m_spec.path);
        // A statement that meets another program's lock waits up to 10,000 ms before it fails as
        // busy. The PostgreSQL option below counts in seconds and limits only the connecting.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        db.setHostName(m_spec.host);
        db.setPort(m_spec.port);
        db.setDatabaseName(m_spec.name);
        db.setUserName(m_spec.user);
        db.setPassword(password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    if (!db.open())
        throw DbError(QStringLiteral("The database %1 cannot be opened: %2")
                          .arg(where, errorText(db.lastError())));
    // Qt keeps the password with the connection, so it is wiped once it has served. reconnect()
    // therefore reads the file again, and a password changed in the meantime is picked up.
    db.setPassword(QString());

    if (m_spec.engine == Engine::Sqlite) {
        // A file that is not a database opens without complaint; the first read fails.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) {
            if (damagedFileError(probe.lastError()))
                throw DbError(damagedText(errorText(probe.lastError())));
            throw DbError(QStringLiteral("The database %1 cannot be opened: %2")
                              .arg(where, errorText(probe.lastError())));
        }
        if (mode == OpenMode::Existing)
            checkIntact();
    }
    if (mode == OpenMode::Existing)
        checkCelvanoDatabase();
    startSession();
}

void Database::startSession()
{
    if (m_spec.engine == Engine::Sqlite) {
        // WAL lets readers go on while one program writes. With synchronous=NORMAL a power cut may
        // lose the latest commits but does not damage the file.
        run(QStringLiteral("pragma journal_mode=WAL"));
        run(QStringLiteral("pragma synchronous=NORMAL"));
    } else {
        run(QStringLiteral("set client_min_messages to warning"));
    }
}

// Cuts the findings into single lines and drops SQLite's headings: "*** in database main ***"
// followed by "Page 7 is never used" leaves only the second. Both values are filled in by one
// arg() call, so a percent sign in the path is not taken for a placeholder.
QString Database::damagedText(const QString &finding) const
{
    QStringList found;
    for (const QString &line : finding.split(QRegularExpression("[\n;]")))
        if (!line.trimmed().isEmpty() && !line.contains(QLatin1String("***")))
            found << line.trimmed();
    return QStringLiteral("The database %1 is damaged, so Celvano does not open it: work on it "
                          "would fail or be lost. Restore the latest backup copy: move the "
                          "damaged file aside (with any -wal and -shm files beside it) and run "
                          "celvano-admin restore COPY --database %1.\n\nThe check found: %2")
        .arg(m_spec.describe(), found.join("; "));
}

// A file whose pages were overwritten opens and reads its first page without a word;
// the damage shows later, in the middle of someone's work. The quick check reads every
// page once (the index contents are left to the full check), so it is run at opening.
void Database::checkIntact()
{
    QSqlQuery check(handle());
    // The 3 stops the check after three findings, which is enough for the message.
    if (!check.exec(QStringLiteral("pragma quick_check(3)"))) {
        if (damagedFileError(check.lastError()))
            throw DbError(damagedText(errorText(check.lastError())));
        fail(check.lastError(), QString());
    }
    QStringList findings;
    while (check.next())
        findings << check.value(0).toString();
    // An intact file answers with exactly one row, "ok". Other text, further rows or no row at all
    // count as damage.
    if (findings != QStringList{QStringLiteral("ok")})
        throw DbError(damagedText(findings.join("; ")));
}

// Always false on SQLite, so the reconnecting code below concerns PostgreSQL alone.
bool Database::connectionLost() const
{
    return m_dialect.isPostgres() && !handle().isOpen();
}

// Numbers start at 1 and are not reused after a removal. The stored work is called later from
// reconnect(), so whatever it refers to must live until forgetReconnected() is called with its
// number.
int Database::whenReconnected(std::function<void()> work)
{
    m_reconnected.emplace_back(++m_nextHook, std::move(work));
    return m_nextHook;
}

void Database::forgetReconnected(int id)
{
    std::erase_if(m_reconnected, [id](const auto &hook) { return hook.first == id; });
}

void Database::unreachable() const
{
    throw DbError(QStringLiteral("The database server at %1 cannot be reached (port %2, "
                                 "database %3): it is stopped, or this computer has lost its "
                                 "network to it. Nothing was saved by this step, and the "
                                 "document on the screen is kept. Try again once the server "
                                 "runs again; Celvano connects to it by itself.")
                      .arg(m_spec.host)
                      .arg(m_spec.port)
                      .arg(m_spec.name));
}

void Database::lostMidStep() const
{
    throw DbError(QStringLiteral("The connection to the database server at %1 was lost in the "
                                 "middle of this step. The document on the screen is kept; look "
                                 "whether the step shows as done, and if not, do it again.")
                      .arg(m_spec.host));
}

void Database::ensureConnected()
{
    if (!connectionLost())
        return;
    // Reached when the connection goes again while reconnect() is still setting up the session or
    // running its hooks. Giving up here keeps reconnect() from calling itself over and over.
    if (m_reconnecting)
        unreachable();
    // A transaction went with the old connection (the server undoes it): the rest of
    // it must not run on a new one.
    if (m_depth > 0)
        lostMidStep();
    reconnect();
}

void Database::reconnect()
{
    m_reconnecting = true;
    // The flag is cleared on every way out, also when a step below throws; otherwise each later
    // loss would be reported as unreachable without a new attempt.
    const auto done = qScopeGuard([this] { m_reconnecting = false; });
    QSqlDatabase db = handle();
    db.close();
    // Raised before opening, so that a Statement prepared on the old connection sees a different
    // number and prepares itself again.
    ++m_generation;
    db.setPassword(readServerPassword(m_spec));
    const bool opened = db.open();
    db.setPassword(QString());
    if (!opened) {
        db.close();
        unreachable();
    }
    startSession();
    // Hooks run in the order they were added, with the session already set up, so they may send
    // statements. They must not add or remove hooks, as that would upset this loop over the list.
    for (const auto &hook : m_reconnected)
        hook.second();
}

// Returns only after a successful reconnection, and then the caller may run the statement again;
// with `retried` set it always throws. For example, state 57P01 under a select outside a
// transaction reconnects and returns, the same state under an insert ends in lostMidStep(), and
// 23505 leaves the connection open and goes to fail().
void Database::failOrReconnect(const QSqlError &error, const QString &sql, bool retried)
{
    // A server that shuts down tells its sessions so (SQLSTATE class 57P, or 08 for a
    // broken connection) before the driver notices the closed socket: the connection is
    // given up at once, so that nothing more is sent on it.
    const QString state = error.nativeErrorCode();
    if (m_dialect.isPostgres() && (state.startsWith("57P") || state.startsWith("08")))
        handle().close();
    if (!connectionLost())
        fail(error, sql);
    // Whether a write went through before the connection did is unknown.
    if (m_depth > 0 || !writesNothing(sql))
        lostMidStep();
    if (retried || m_reconnecting)
        unreachable();
    reconnect();
}

void Database::checkCelvanoDatabase()
{
    // Tables that later versions brought are made by the update, which runs after this.
    QStringList missing;
    // Counts the tables of the first schema version. If all of them are missing, this is some
    // other database; if only some are, it is an incomplete one and the message names them.
    int first = 0;
    for (const TableDef &table : schemaTables()) {
        if (table.since > 1)
            continue;
        ++first;
        if (!tableExists(QString::fromLatin1(table.name)))
            missing << QString::fromLatin1(table.name);
    }
    if (missing.isEmpty())
        return;
    if (missing.size() == first)
        throw DbError(QStringLiteral(
                          "The database %1 is not a Celvano database: it holds none of its tables.")
                          .arg(m_spec.describe()));
    throw DbError(QStringLiteral("The database %1 lacks the tables %2.")
                      .arg(m_spec.describe(), missing.join(", ")));
}

// Passes on whether a unique key was violated, which posting() needs to decide whether to start
// over.
void Database::fail(const QSqlError &error, const QString &sql) const
{
    Q_UNUSED(sql)
    throw DbError(errorText(error), error.nativeErrorCode(), m_dialect.isUniqueViolation(error));
}

namespace {
// A NUL character would end the text at the server, or be stored as a name nobody
// can see or type: such a value is refused before it reaches either engine.
void refuseNulCharacters(const QVariantList &values)
{
    // Only text values are looked at; binary data may hold zero bytes. The message shows the value
    // without them.
    for (const QVariant &value : values)
        if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0)))
            throw DbError(QStringLiteral("The text \"%1\" holds a NUL character, which cannot be "
                                         "stored or searched for. Type it again without it.")
                              .arg(value.toString().remove(QChar(0))));
}
} // namespace

QSqlQuery Database::exec(const QString &text, const QVariantList &values)
{
    refuseNulCharacters(values);
    const QString sql = m_dialect.statement(text);
    ensureConnected();
    // Goes round at most twice: the first failure may come back from failOrReconnect() with a new
    // connection, the second always throws. The query is made inside the loop because one from
    // before the reconnection belongs to the old connection.
    for (bool retried = false;; retried = true) {
        QSqlQuery query(handle());
        query.setForwardOnly(true);
        bool ran = false;
        // Counted before it runs, so failed statements and second tries are included.
        sent(sql);
        if (values.isEmpty()) {
            // PostgreSQL prepares only data statements, so plain ones run as they are.
            ran = query.exec(sql);
        } else if (query.prepare(sql)) {
            for (const QVariant &value : values)
                query.addBindValue(value);
            ran = query.exec();
        }
        if (ran)
            return query;
        failOrReconnect(query.lastError(), sql, retried);
    }
}

void Database::setStatementListener(std::function<void(const QString &sql)> listener)
{
    m_listener = std::move(listener);
}

void Database::sent(const QString &sql)
{
    ++m_sent;
    if (m_listener)
        m_listener(sql);
}

int Database::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    const int affected = query.numRowsAffected();
    // Ends the statement at once; on SQLite an unfinished one can hold its lock on the file.
    // rows() and scalar() finish theirs for the same reason, above all scalar(), which stops after
    // one row.
    query.finish();
    return affected;
}

Rows Database::rows(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    Rows result;
    while (query.next())
        result.push_back(query.record());
    query.finish();
    return result;
}

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    QVariant value;
    if (query.next())
        value = query.value(0);
    query.finish();
    return value;
}

// Views count as tables on both engines. Names are compared in lower case, which is how PostgreSQL
// stores names written without quotes.
bool Database::tableExists(const QString &table)
{
    if (m_dialect.isPostgres())
        return scalar(QStringLiteral(
                          "select count(*) from information_schema.tables"
                          " where table_schema = current_schema() and table_name = lower(?)"),
                      {table})
                   .toInt() > 0;
    return scalar(
               QStringLiteral("select count(*) from sqlite_master where type in ('table', 'view')"
                              " and lower(name) = lower(?)"),
               {table})
               .toInt() > 0;
}

// The condition is never true, so no row is read, yet the result still describes its columns. Qt's
// indexOf() ignores case. A missing table ends in a DbError rather than false.
bool Database::columnExists(const QString &table, const QString &column)
{
    QSqlQuery query = exec("select * from " + table + " where 1 = 0");
    const bool found = query.record().indexOf(column) >= 0;
    query.finish();
    return found;
}

void Database::backOff(int attempt)
{
    // Waits 1 to 5 ms after the first attempt, 1 to 15 after the third, and never more than 50,
    // since the factor stops growing at 10.
    QThread::msleep(1 + QRandomGenerator::global()->bounded(5 * std::min(attempt, 10)));
}

void Database::begin()
{
    if (m_depth == 0) {
        run(m_dialect.beginStatement());
        // Counted as open from here: a statement of the transaction never runs again
        // outside it on a new connection.
        m_depth = 1;
        // Writers take turns, as SQLite's immediate transactions make them do: the
        // numbers a posting reads cannot be taken by another computer meanwhile.
        if (m_dialect.isPostgres()) {
            try {
                run(QStringLiteral("select pg_advisory_xact_lock(7460)"));
            } catch (...) {
                // Transaction's destructor does not run when its constructor throws, so the
                // transaction just begun has to be undone here, which also sets the depth back to
                // 0.
                rollback();
                throw;
            }
        }
        return;
    }
    // Savepoints are named after the depth outside them: the first inner transaction starts at
    // depth 1, creates sp1 and raises the depth to 2. commit() and rollback() subtract one to find
    // the same name.
    run(QStringLiteral("savepoint sp%1").arg(m_depth));
    ++m_depth;
}

void Database::commit()
{
    Q_ASSERT(m_depth > 0);
    if (m_depth == 1) {
        run(QStringLiteral("commit"));
    } else {
        run(QStringLiteral("release savepoint sp%1").arg(m_depth - 1));
    }
    // Lowered only once the statement has succeeded. After a failed commit the depth still stands,
    // so the Transaction's destructor can roll back.
    --m_depth;
    // Releasing a savepoint makes nothing final, so notices go out only after the outermost
    // commit, when the depth is already 0.
    if (m_depth == 0)
        commitNotices::committed(*this);
}

// Uses plain queries and ignores their errors instead of going through exec(), because it runs
// from Transaction's destructor, where an exception would end the program.
void Database::rollback()
{
    Q_ASSERT(m_depth > 0);
    --m_depth;
    if (connectionLost())
        return; // the server undid the transaction when the connection went
    QSqlQuery query(handle());
    if (m_depth == 0) {
        query.exec(QStringLiteral("rollback"));
    } else {
        // Rolling back to a savepoint undoes the work but keeps the savepoint, so it is released
        // as well.
        query.exec(QStringLiteral("rollback to savepoint sp%1").arg(m_depth));
        query.exec(QStringLiteral("release savepoint sp%1").arg(m_depth));
    }
}

Statement::Statement(Database &db, const QString &sql)
    : m_db(db), m_sql(db.dialect().statement(sql)), m_query(db.handle())
{
}

// Has no second try of its own: it passes `retried` as true, so a failure always throws. A
// connection found lost beforehand is still renewed by ensureConnected(), outside a transaction.
int Statement::run(const QVariantList &values)
{
    m_db.ensureConnected();
    // Prepared at the first run, so that a statement never run costs nothing; again on
    // a new connection.
    if (!m_prepared || m_generation != m_db.m_generation) {
        m_query = QSqlQuery(m_db.handle());
        m_generation = m_db.m_generation;
        m_query.setForwardOnly(true);
        if (!m_query.prepare(m_sql))
            m_db.failOrReconnect(m_query.lastError(), m_sql, true);
        m_prepared = true;
    }
    refuseNulCharacters(values);
    // Values are bound by position, so they must come in the order of the placeholders.
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, values[i]);
    m_db.sent(m_sql);
    if (!m_query.exec())
        m_db.failOrReconnect(m_query.lastError(), m_sql, true);
    const int affected = m_query.numRowsAffected();
    m_query.finish();
    return affected;
}

Transaction::Transaction(Database &db) : m_db(db)
{
    m_db.begin();
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    m_db.commit();
    // Stays open if the commit throws, so the destructor still rolls back.
    m_open = false;
}

QDate toDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // SQLite has no date type and gives text. The first ten characters are the YYYY-MM-DD part, so
    // a time after it does no harm; text that is no date gives an invalid QDate.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

double toNumber(const QVariant &value)
{
    if (value.isNull())
        return 0.0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0.0;
}

// Whole numbers are tried first because a double is exact only up to 2^53: the text
// 9007199254740993 would come back as 9007199254740992. Text such as "12.7" fails that try and is
// cut to 12 by way of toNumber(); text that is no number gives 0.
qint64 toWhole(const QVariant &value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (ok)
        return number;
    return qint64(toNumber(value));
}

QString toText(const QVariant &value)
{
    // Empty, not null: bound again, it is stored as empty text.
    if (value.isNull())
        return QStringLiteral("");
    // The ISO form is the one toDate() reads back.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QTime)
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    return value.toString();
}

} // namespace celvano
