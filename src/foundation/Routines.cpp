/*
 * Holds shared helpers for queries, item codes, files and numbers. The query helpers join table,
 * column and condition texts into one statement and bind the values separately; GetValue and
 * GetLastValue turn a database error into an empty text, while the others let it through. The
 * number helpers work without the database and put up with untidy typing and binary noise.
 */
#include "foundation/Routines.h"

#include "foundation/Database.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cfenv>
#include <cmath>

namespace celvano {

int CountWhere(Database &db, const QString &table, const QString &condition,
               const QVariantList &values)
{
    return int(toWhole(db.scalar("select count(*) from " + table + " where " + condition, values)));
}

qint64 NextNo(Database &db, const QString &table, const QString &column)
{
    // The max() of an empty table is null, which reads as 0 and so gives 1.
    return toWhole(db.scalar("select max(" + column + ") from " + table)) + 1;
}

qint64 NextNoWhere(Database &db, const QString &table, const QString &column,
                   const QString &condition, const QVariantList &values)
{
    return toWhole(db.scalar("select max(" + column + ") from " + table + " where " + condition,
                             values)) +
           1;
}

namespace {
QVariant firstValue(Database &db, const QString &sql, const QVariantList &values, bool last)
{
    // A DbError becomes an empty text while a missing row becomes the number 0, so a caller can
    // tell the two apart.
    try {
        const Rows rows = db.rows(sql, values);
        if (rows.empty())
            return QVariant(0);
        return (last ? rows.back() : rows.front()).value(0);
    } catch (const DbError &) {
        return QVariant(QString());
    }
}
} // namespace

QVariant GetValue(Database &db, const QString &table, const QString &column,
                  const QString &condition, const QVariantList &values)
{
    return firstValue(db, "select " + column + " from " + table + " where " + condition, values,
                      false);
}

QVariant GetLastValue(Database &db, const QString &table, const QString &column,
                      const QString &condition, const QString &order, const QVariantList &values)
{
    return firstValue(
        db, "select " + column + " from " + table + " where " + condition + " order by " + order,
        values, true);
}

RowValues ReadRow(Database &db, const QString &query, int count, const QVariantList &values)
{
    RowValues result;
    result.fill(QVariant(QString()));
    QSqlQuery q = db.exec(query, values);
    if (q.next()) {
        // Three limits hold at once: what the caller asked for, the ten places of the array, and
        // the columns the query has. Places beyond them stay empty texts.
        const int columns = std::min({count, int(result.size()), q.record().count()});
        for (int i = 0; i < columns; ++i)
            result[i] = q.value(i);
    }
    q.finish();
    return result;
}

namespace {
double sumFirstColumn(Database &db, const QString &query, const QVariantList &values)
{
    double sum = 0.0;
    QSqlQuery q = db.exec(query, values);
    while (q.next()) {
        bool ok = false;
        // The values 10, null, "abc" and 2.5 add up to 12.5, as null and plain text are passed
        // over.
        const double value = q.value(0).toDouble(&ok);
        if (ok && !q.value(0).isNull())
            sum += value;
    }
    q.finish();
    return sum;
}
} // namespace

float SumColumn(Database &db, const QString &query, const QVariantList &values)
{
    return float(sumFirstColumn(db, query, values));
}

QString SumColumnText(Database &db, const QString &query, const QVariantList &values)
{
    return QString::number(sumFirstColumn(db, query, values), 'f', 2);
}

QString NewItemCode(Database &db, int length, const QString &table, const QString &secondTable)
{
    static const QString digits = QStringLiteral("0123456789");
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QRandomGenerator *random = QRandomGenerator::system();
    for (;;) {
        QString code;
        for (int i = 0; i < length; ++i) {
            // The first character is a letter in any case; each later one draws first between
            // letter and digit, then within that pool.
            const bool letter = i == 0 || random->bounded(2) == 1;
            const QString &pool = letter ? letters : digits;
            code += pool.at(random->bounded(int(pool.size())));
        }
        if (CountWhere(db, table, "RNDT = ?", {code}) > 0)
            continue;
        if (!secondTable.isEmpty() && CountWhere(db, secondTable, "RNDT = ?", {code}) > 0)
            continue;
        return code;
    }
}

int DigitsOnly(int keyCode)
{
    if (keyCode == 8 || keyCode == 13 || (keyCode >= 48 && keyCode <= 57))
        return keyCode;
    return 0;
}

void RenameFiles(const QString &folder, const QString &find, const QString &replacement)
{
    QDir dir(folder);
    // An empty search text would match between the characters of every name, so nothing is renamed
    // then.
    if (!dir.exists() || find.isEmpty())
        return;
    // The target name is freed first, as a rename onto an existing file fails. With find 12 and
    // replacement 7, 12.jpg becomes 7.jpg and 12_2.jpg becomes 7_2.jpg.
    QFile::remove(dir.filePath(replacement + ".jpg"));
    for (const QString &name : dir.entryList(QDir::Files)) {
        QString newName = name;
        newName.replace(find, replacement);
        if (newName != name)
            dir.rename(name, newName);
    }
}

double readNumber(const QString &text)
{
    QString kept;
    bool point = false;
    for (const QChar c : text) {
        if (c == ' ')
            continue;
        if (c.isDigit() && c.unicode() < 128) {
            kept += c;
        } else if (c == '.' && !point) {
            point = true;
            kept += c;
        } else {
            break;
        }
    }
    if (kept.isEmpty() || kept == ".")
        return 0.0;
    return kept.toDouble();
}

double roundHalfEven(double value)
{
    // Six decimals are kept: 99.4999999 becomes 99.5, which then goes to the even 100.
    const double cleaned = std::round(value * 1e6) / 1e6;
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and then put back for other code.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(cleaned);
    std::fesetround(mode);
    // Turns a negative zero, as -0.3 would give, into plain 0, so that no minus sign shows before
    // it.
    return rounded == 0.0 ? 0.0 : rounded;
}

} // namespace celvano
