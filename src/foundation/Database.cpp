#include "foundation/Database.h"

#include "foundation/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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
    if (info.permissions() & others)
        throw DbError(QStringLiteral("The password file %1 may be read by other users; "
                                     "allow its owner alone to read it (chmod 600).")
                          .arg(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("The password file %1 cannot be read: %2")
                          .arg(fileName, file.errorString()));
    QString password = QString::fromUtf8(file.readLine());
    while (password.endsWith('\n') || password.endsWith('\r'))
        password.chop(1);
    return password;
}

QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace

QString readServerPassword(const ConnectionSpec &spec)
{
    return readPasswordFile(spec.passwordFile);
}

Database::Database(const ConnectionSpec &spec, const QString &connectionName)
    : m_spec(spec), m_connectionName(connectionName), m_dialect(spec.engine)
{
}

Database::~Database()
{
    {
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

std::unique_ptr<Database> Database::open(const ConnectionSpec &spec, OpenMode mode)
{
    std::unique_ptr<Database> db(new Database(spec, nextConnectionName()));
    db->connect(mode);
    return db;
}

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
    db.setPassword(QString());

    if (m_spec.engine == Engine::Sqlite) {
        // A file that is not a database opens without complaint; the first read fails.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master")))
            throw DbError(QStringLiteral("The database %1 cannot be opened: %2")
                              .arg(where, errorText(probe.lastError())));
    }
    if (mode == OpenMode::Existing)
        checkCelvanoDatabase();
    if (m_spec.engine == Engine::Sqlite) {
        run(QStringLiteral("pragma journal_mode=WAL"));
        run(QStringLiteral("pragma synchronous=NORMAL"));
    } else {
        run(QStringLiteral("set client_min_messages to warning"));
    }
}

void Database::checkCelvanoDatabase()
{
    const QStringList missing = missingTables(*this);
    if (missing.isEmpty())
        return;
    if (missing.size() == int(schemaTables().size()))
        throw DbError(QStringLiteral(
                          "The database %1 is not a Celvano database: it holds none of its tables.")
                          .arg(m_spec.describe()));
    throw DbError(QStringLiteral("The database %1 lacks the tables %2.")
                      .arg(m_spec.describe(), missing.join(", ")));
}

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
    QSqlQuery query(handle());
    query.setForwardOnly(true);
    if (values.isEmpty()) {
        // PostgreSQL prepares only data statements, so plain ones run as they are.
        if (!query.exec(sql))
            fail(query.lastError(), sql);
        return query;
    }
    if (!query.prepare(sql))
        fail(query.lastError(), sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        fail(query.lastError(), sql);
    return query;
}

int Database::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    const int affected = query.numRowsAffected();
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

bool Database::columnExists(const QString &table, const QString &column)
{
    QSqlQuery query = exec("select * from " + table + " where 1 = 0");
    const bool found = query.record().indexOf(column) >= 0;
    query.finish();
    return found;
}

void Database::backOff(int attempt)
{
    QThread::msleep(1 + QRandomGenerator::global()->bounded(5 * std::min(attempt, 10)));
}

void Database::begin()
{
    if (m_depth == 0) {
        run(m_dialect.beginStatement());
        // Writers take turns, as SQLite's immediate transactions make them do: the
        // numbers a posting reads cannot be taken by another computer meanwhile.
        if (m_dialect.isPostgres()) {
            try {
                run(QStringLiteral("select pg_advisory_xact_lock(7460)"));
            } catch (...) {
                run(QStringLiteral("rollback"));
                throw;
            }
        }
    } else {
        run(QStringLiteral("savepoint sp%1").arg(m_depth));
    }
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
    --m_depth;
}

void Database::rollback()
{
    Q_ASSERT(m_depth > 0);
    --m_depth;
    QSqlQuery query(handle());
    if (m_depth == 0) {
        query.exec(QStringLiteral("rollback"));
    } else {
        query.exec(QStringLiteral("rollback to savepoint sp%1").arg(m_depth));
        query.exec(QStringLiteral("release savepoint sp%1").arg(m_depth));
    }
}

Statement::Statement(Database &db, const QString &sql)
    : m_db(db), m_sql(db.dialect().statement(sql)), m_query(db.handle())
{
}

int Statement::run(const QVariantList &values)
{
    // Prepared at the first run, so that a statement never run costs nothing.
    if (!m_prepared) {
        m_query.setForwardOnly(true);
        if (!m_query.prepare(m_sql))
            m_db.fail(m_query.lastError(), m_sql);
        m_prepared = true;
    }
    refuseNulCharacters(values);
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, values[i]);
    if (!m_query.exec())
        m_db.fail(m_query.lastError(), m_sql);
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
    m_open = false;
}

QDate toDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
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
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QTime)
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    return value.toString();
}

} // namespace celvano
