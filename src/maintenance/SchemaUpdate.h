#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace celvano {

class Database;
struct ConnectionSpec;

// One step that brings a database from the version before it to `version`: tables,
// columns, views, indexes or the data they need. Steps run in the order of their
// versions, each exactly once per database.
struct UpdateStep
{
    int version;
    QString what;
    std::function<void(Database &)> run;
};

const std::vector<UpdateStep> &updateSteps();

struct UpdateOutcome
{
    int from = 0;
    int to = 0;
    QStringList applied; // what each step that ran did
};

// Brings a database made by an earlier build up to this build's schema: the steps it
// has not had, then this build's views and missing indexes, and the new version, all
// in one transaction (whole or not at all). A current database is left as it is. A
// database made by a newer build is refused with DbError, before anything is written.
UpdateOutcome updateDatabase(Database &db);

// Opens a database for work: Database::open, then updateDatabase.
std::unique_ptr<Database> openAndUpdate(const ConnectionSpec &spec);

} // namespace celvano
