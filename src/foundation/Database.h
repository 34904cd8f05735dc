#pragma once

#include "foundation/Dialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace celvano {

// An error of the data layer. `text()` carries the database's own message.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &text, const QString &nativeCode = {}, bool uniqueViolation = false);
    QString text() const { return m_text; }
    QString nativeCode() const { return m_nativeCode; }
    bool isUniqueViolation() const { return m_uniqueViolation; }

private:
    QString m_text;
    QString m_nativeCode;
    bool m_uniqueViolation = false;
};

// Where the shared database lives: an SQLite file or a PostgreSQL server.
struct ConnectionSpec
{
    Engine engine = Engine::Sqlite;
    QString path; // SQLite file
    QString host; // PostgreSQL
    int port = 5432;
    QString name;
    QString user;
    QString passwordFile; // read when connecting; never logged

    // A short text naming the database for messages (never the password).
    QString describe() const;
};

// The password of a server connection, read from its password file (empty without
// one). Refuses a file that others may read. Never logged or shown.
QString readServerPassword(const ConnectionSpec &spec);

using Row = QSqlRecord;
using Rows = std::vector<QSqlRecord>;

// The one connection of a process (tests may open several). Every statement takes
// bound values only; a failing statement throws DbError with the database's text.
class Database
{
public:
    enum class OpenMode { Existing, CreateNew };

    // Opens the database. `Existing` refuses anything that is not a Celvano database;
    // `CreateNew` refuses an SQLite file that already exists and an empty server
    // database is required for PostgreSQL (checked by the schema code).
    static std::unique_ptr<Database> open(const ConnectionSpec &spec,
                                          OpenMode mode = OpenMode::Existing);
    ~Database();

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const Dialect &dialect() const { return m_dialect; }
    Engine engine() const { return m_dialect.engine(); }
    const ConnectionSpec &spec() const { return m_spec; }
    QSqlDatabase handle() const;

    // Runs a statement and returns the active query (for row sets).
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
    // Runs a statement without a result; returns the number of rows it changed.
    int run(const QString &sql, const QVariantList &values = {});
    // All rows of a row set, read at once.
    Rows rows(const QString &sql, const QVariantList &values = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    bool tableExists(const QString &table);
    bool columnExists(const QString &table, const QString &column);

    // Transactions nest: the outermost begins (on SQLite with the write lock taken
    // at once, so that numbers read inside cannot be taken by another writer),
    // inner ones are savepoints. Use the Transaction object rather than these.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Runs `work` inside a transaction and retries it when another computer took
    // the same number first (a unique key conflict). Returns what `work` returns.
    template <typename F> auto posting(F &&work, int attempts = 8);

    // A server that was stopped or restarted drops the connection; the next statement
    // outside a transaction connects again. `work` runs after each such reconnection
    // (to take back what lived in the old session); the returned number removes it.
    int whenReconnected(std::function<void()> work);
    void forgetReconnected(int id);

    // Every statement sent on this connection is counted and, while a listener is set,
    // shown to it (its text as sent): what a step costs is read here, by the tests and
    // the benchmarks alike.
    quint64 statementsSent() const { return m_sent; }
    void setStatementListener(std::function<void(const QString &sql)> listener);

private:
    Database(const ConnectionSpec &spec, const QString &connectionName);
    void connect(OpenMode mode);
    friend class Statement;
    [[noreturn]] void fail(const QSqlError &error, const QString &sql) const;
    void checkCelvanoDatabase();
    void checkIntact();
    void startSession();
    // Whether the server connection has gone (the driver then reports it closed).
    bool connectionLost() const;
    // Connects again when the connection has gone; throws when that cannot be done
    // now (the server is down, or a transaction was lost with the old connection).
    void ensureConnected();
    void reconnect();
    // Throws for a statement that failed: when the connection went with it and the
    // statement can safely run again (it writes nothing), connects again and returns.
    void failOrReconnect(const QSqlError &error, const QString &sql, bool retried);
    [[noreturn]] void unreachable() const;
    [[noreturn]] void lostMidStep() const;
    QString damagedText(const QString &finding) const;
    // A short random wait before a posting starts over, so that two computers that
    // collided do not collide again at once.
    static void backOff(int attempt);

    ConnectionSpec m_spec;
    QString m_connectionName;
    Dialect m_dialect;
    int m_depth = 0;
    int m_generation = 0; // counts connections made, so prepared statements know theirs
    bool m_reconnecting = false;
    int m_nextHook = 0;
    std::vector<std::pair<int, std::function<void()>>> m_reconnected;
    quint64 m_sent = 0;
    std::function<void(const QString &)> m_listener;
    void sent(const QString &sql);
};

// A statement prepared once and run many times with different values (a loop over
// rows), which saves the engine from parsing it again for every row.
class Statement
{
public:
    Statement(Database &db, const QString &sql);
    // Runs with these values; returns the number of rows changed.
    int run(const QVariantList &values);

private:
    Database &m_db;
    QString m_sql;
    QSqlQuery m_query;
    bool m_prepared = false;
    int m_generation = -1;
};

// One transaction: commit explicitly; the destructor rolls back what was not committed.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    void commit();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_open = true;
};

template <typename F> auto Database::posting(F &&work, int attempts)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tx(*this);
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                tx.commit();
                return;
            } else {
                auto result = work();
                tx.commit();
                return result;
            }
        } catch (const DbError &e) {
            // Only the outermost transaction can start over: an inner one would
            // retry inside an aborted transaction on PostgreSQL.
            if (!e.isUniqueViolation() || attempt >= attempts || m_depth > 0)
                throw;
            backOff(attempt);
        }
    }
}

// Reads a stored value as the types the program uses, whatever the engine gave back.
QDate toDate(const QVariant &value);
double toNumber(const QVariant &value);
qint64 toWhole(const QVariant &value);
QString toText(const QVariant &value);

} // namespace celvano
