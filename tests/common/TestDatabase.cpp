/*
 * Gives each test a database of its own, as an SQLite file in a temporary folder or on a
 * PostgreSQL server chosen through environment variables. EmptyTarget picks the place and fills a
 * connection spec, TestDatabase creates the program's database there, and further connections
 * reuse the same spec. Server databases are made and dropped through a short-lived admin
 * connection.
 */
#include "common/TestDatabase.h"

#include "foundation/NewDatabase.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <stdexcept>

namespace celvano::test {

namespace {

ConnectionSpec serverSpec(const QString &database)
{
    ConnectionSpec spec;
    spec.engine = Engine::Postgres;
    spec.host = qEnvironmentVariable("CELVANO_TEST_PG_HOST", "127.0.0.1");
    spec.port = qEnvironmentVariableIntValue("CELVANO_TEST_PG_PORT");
    spec.user = qEnvironmentVariable("CELVANO_TEST_PG_USER", "postgres");
    spec.passwordFile = qEnvironmentVariable("CELVANO_TEST_PG_PASSWORD_FILE");
    spec.name = database;
    // The port has no default: a variable that is unset or not a number reads as 0 and stops here.
    if (spec.port == 0)
        throw std::runtime_error("CELVANO_TEST_ENGINE=postgresql needs CELVANO_TEST_PG_PORT "
                                 "(scripts/test.sh starts a throwaway server)");
    return spec;
}

// Runs one statement on the server's maintenance database.
void onServer(const QString &sql)
{
    // The inner block destroys db and query first, because removeDatabase expects no live handle
    // on the connection.
    const QString name = QStringLiteral("celvano-test-admin");
    {
        const ConnectionSpec spec = serverSpec("postgres");
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        db.setHostName(spec.host);
        db.setPort(spec.port);
        db.setUserName(spec.user);
        db.setDatabaseName(spec.name);
        if (!db.open())
            throw std::runtime_error(("test server: " + db.lastError().text()).toStdString());
        QSqlQuery query(db);
        if (!query.exec(sql))
            throw std::runtime_error(("test server: " + query.lastError().text()).toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

bool TestDatabase::onPostgres()
{
    return qEnvironmentVariable("CELVANO_TEST_ENGINE") == QLatin1String("postgresql");
}

TestDatabase::TestDatabase()
{
    m_db = createDatabase(m_target.spec());
}

TestDatabase::~TestDatabase()
{
    m_db.reset();
}

std::unique_ptr<Database> TestDatabase::openAnother() const
{
    return Database::open(m_target.spec());
}

EmptyTarget::EmptyTarget()
{
    if (TestDatabase::onPostgres()) {
        // The process id keeps parallel test programs apart and the counter separates targets
        // within one: process 4321 gets celvano_t_4321_1, then celvano_t_4321_2.
        static std::atomic<int> counter{0};
        m_serverDatabase = QStringLiteral("celvano_t_%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(++counter);
        onServer("drop database if exists " + m_serverDatabase);
        onServer("create database " + m_serverDatabase);
        m_spec = serverSpec(m_serverDatabase);
    } else {
        m_spec.engine = Engine::Sqlite;
        m_spec.path = m_dir.filePath("test.db");
    }
}

EmptyTarget::~EmptyTarget()
{
    if (m_serverDatabase.isEmpty())
        return;
    // A destructor that throws would end the program, so a failed drop is ignored.
    try {
        // Force ends connections that are still open, which would otherwise block the drop.
        onServer("drop database if exists " + m_serverDatabase + " with (force)");
    } catch (const std::exception &) {
    }
}

TempPath::TempPath(const QString &fileName) : m_path(m_dir.filePath(fileName)) {}

} // namespace celvano::test
