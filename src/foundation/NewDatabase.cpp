#include "foundation/NewDatabase.h"

#include "foundation/Schema.h"

#include <QFile>

namespace celvano {

std::unique_ptr<Database> createDatabase(const ConnectionSpec &spec,
                                         const std::function<void(Database &)> &firstRows)
{
    std::unique_ptr<Database> db;
    try {
        db = Database::open(spec, Database::OpenMode::CreateNew);
        Transaction tx(*db);
        createSchema(*db);
        if (firstRows)
            firstRows(*db);
        tx.commit();
    } catch (...) {
        // A half-made SQLite file is removed (it did not exist before we started);
        // on a server the schema was made in one transaction and is rolled back.
        const bool madeFile = db && spec.engine == Engine::Sqlite;
        db.reset();
        if (madeFile) {
            QFile::remove(spec.path);
            QFile::remove(spec.path + "-wal");
            QFile::remove(spec.path + "-shm");
        }
        throw;
    }
    return db;
}

} // namespace celvano
