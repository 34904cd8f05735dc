#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace celvano {

class Database;

// What a statement typed on the maintenance screen did.
struct StatementOutcome
{
    bool returnedRows = false;
    QStringList columns;
    std::vector<QVariantList> rows; // at most the rows asked for
    bool moreRows = false;          // the statement returned more than were kept
    int changed = 0;                // rows a change touched (-1 when the engine cannot say)
};

// Runs a statement typed by the administrator, in a transaction of its own: it is
// stored whole or not at all, and a failure leaves the database as it was (DbError
// with the database's text). Up to `maxRows` rows of a query are kept.
StatementOutcome runTypedStatement(Database &db, const QString &statement, int maxRows = 5000);

} // namespace celvano
