#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <array>

namespace celvano {

class Database;

// Small look-ups that every screen uses. Table and column names come from the
// program; every value in a condition is a `?` placeholder with its value bound.

// Number of rows of `table` that meet `condition`.
int CountWhere(Database &db, const QString &table, const QString &condition,
               const QVariantList &values = {});
// Highest value of a numeric key column plus one; 1 for an empty table.
qint64 NextNo(Database &db, const QString &table, const QString &column);
// The same among the rows that meet `condition`.
qint64 NextNoWhere(Database &db, const QString &table, const QString &column,
                   const QString &condition, const QVariantList &values = {});
// Value of `column` in the first row that meets `condition`; the number 0 when no
// row does; an empty value when the statement cannot run (never throws).
QVariant GetValue(Database &db, const QString &table, const QString &column,
                  const QString &condition, const QVariantList &values = {});
// Value of `column` in the last row of `order`; 0 when there is none; never throws.
// It reads every row that meets `condition`: for the largest key, use max().
QVariant GetLastValue(Database &db, const QString &table, const QString &column,
                      const QString &condition, const QString &order,
                      const QVariantList &values = {});

using RowValues = std::array<QVariant, 10>;
// The first `count` columns of the query's first row; empty texts when it has none.
RowValues ReadRow(Database &db, const QString &query, int count, const QVariantList &values = {});

// Sum of the first column of a query, a value that is not a number counting 0.
float SumColumn(Database &db, const QString &query, const QVariantList &values = {});
// The same in double precision, as text "0.00".
QString SumColumnText(Database &db, const QString &query, const QVariantList &values = {});

// A new item code: a capital letter, then digits or capital letters, none in use
// in `table` (nor in `secondTable` when given).
QString NewItemCode(Database &db, int length, const QString &table,
                    const QString &secondTable = {});

// The key filter of number boxes: Backspace, digits and Enter pass; anything else is 0.
int DigitsOnly(int keyCode);

// Renames every file of `folder` whose name holds `find`, after removing
// `replacement`.jpg; failures are skipped.
void RenameFiles(const QString &folder, const QString &find, const QString &replacement);

// Reads a typed number leniently: blanks are skipped, the leading digits (with at
// most one decimal point) make the number, and anything else reads as 0.
double readNumber(const QString &text);

// Rounds to a whole number, a half going to the even neighbour (698.5 -> 698, 699.5 ->
// 700). Amounts carry a few decimals at most: binary noise is cleared first, so that
// 99.5 stored as 99.4999999 still rounds as 99.5.
double roundHalfEven(double value);

} // namespace celvano
