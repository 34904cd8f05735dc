/*
 * Runs one statement inside a transaction and reports either its rows or the number of rows it
 * changed. An exception leaves before the commit, and the transaction is then rolled back.
 */
#include "maintenance/StatementBox.h"

#include "foundation/Database.h"

#include <QSqlRecord>

namespace celvano {

StatementOutcome runTypedStatement(Database &db, const QString &statement, int maxRows)
{
    StatementOutcome outcome;
    Transaction tx(db);
    QSqlQuery query = db.exec(statement.trimmed());
    if (query.isSelect()) {
        outcome.returnedRows = true;
        const QSqlRecord record = query.record();
        for (int c = 0; c < record.count(); ++c)
            outcome.columns << record.fieldName(c);
        while (query.next()) {
            // Tested after next(), so moreRows means a further row exists: with a limit of 5000,
            // exactly 5000 rows leave it false and 5001 set it.
            if (int(outcome.rows.size()) >= maxRows) {
                outcome.moreRows = true;
                break;
            }
            QVariantList row;
            for (int c = 0; c < record.count(); ++c)
                row << query.value(c);
            outcome.rows.push_back(row);
        }
    } else {
        outcome.changed = query.numRowsAffected();
    }
    // The break above can leave the result half read, so it is closed before the commit.
    query.finish();
    tx.commit();
    return outcome;
}

} // namespace celvano
