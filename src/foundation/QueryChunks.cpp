/*
 * Both functions turn a caller's query into one that yields a single piece, binding the piece's
 * limits after the caller's own values.
 */
#include "foundation/QueryChunks.h"

#include "foundation/Database.h"

namespace celvano {

QSqlQuery execChunk(Database &db, const QString &query, const QVariantList &values, qint64 first,
                    int count)
{
    QVariantList bound = values;
    // With first 100 and count 50 the limits are 100 and 150, giving rows 101 to 150.
    bound << first << first + count;
    return db.exec(
        "select * from (select chunk_q.*, row_number() over () as chunk_row from (" + query +
            ") chunk_q) chunk_w where chunk_row > ? and chunk_row <= ? order by chunk_row",
        bound);
}

QSqlQuery execOrderedChunk(Database &db, const QString &query, const QVariantList &values,
                           qint64 first, int count)
{
    QVariantList bound = values;
    // The limit stands before the offset in the text, so count is bound first.
    bound << count << first;
    return db.exec(query + " limit ? offset ?", bound);
}

} // namespace celvano
