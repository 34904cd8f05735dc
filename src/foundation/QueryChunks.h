#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace celvano {

class Database;

// Rows `first` + 1 to `first` + `count` of a query, by a statement of their own: the
// rows are numbered in the order the query gives them, so that one piece continues
// the last whatever the engine does with rows that sort alike. The number comes as a
// last column more. Lists that read a piece at a time hold nothing open between.
QSqlQuery execChunk(Database &db, const QString &query, const QVariantList &values, qint64 first,
                    int count);
// The same for a query whose order is total (its last sort key is unique), without the
// row number: the engine may stop reading at the piece's end, so that the first piece of
// a long list that an index keeps in order comes at once.
QSqlQuery execOrderedChunk(Database &db, const QString &query, const QVariantList &values,
                           qint64 first, int count);

} // namespace celvano
