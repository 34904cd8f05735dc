#pragma once

#include "foundation/Database.h"

#include <QTemporaryDir>

#include <memory>

namespace celvano::test {

// Where a database can be restored: an SQLite path with no file yet, or an empty
// database on the throwaway server, dropped again at the end.
class EmptyTarget
{
public:
    EmptyTarget();
    ~EmptyTarget();
    const ConnectionSpec &spec() const { return m_spec; }

private:
    QTemporaryDir m_dir;
    ConnectionSpec m_spec;
    QString m_serverDatabase;
};

// A new database made by the same code as `celvano-admin init`: an SQLite file in a
// temporary folder, or (CELVANO_TEST_ENGINE=postgresql) a new database on the
// throwaway server named by CELVANO_TEST_PG_HOST / CELVANO_TEST_PG_PORT, dropped
// again at the end.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();

    Database &db() { return *m_db; }
    const ConnectionSpec &spec() const { return m_target.spec(); }
    // A second connection to the same database, as another computer would have.
    std::unique_ptr<Database> openAnother() const;

    static bool onPostgres();

private:
    EmptyTarget m_target;
    std::unique_ptr<Database> m_db;
};

// A throwaway SQLite file path in a temporary folder that lives as long as the object.
class TempPath
{
public:
    explicit TempPath(const QString &fileName = QStringLiteral("test.db"));
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace celvano::test
