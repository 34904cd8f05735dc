/*
 * Turns one engine-neutral request into the SQL text, bound value or error test that SQLite or
 * PostgreSQL needs. The instance methods choose by the engine fixed at construction and keep no
 * other state; the static pattern makers and displayName do not depend on it. What yesNo and
 * dateText produce has to fit the types columnType gives to YesNo and Date, so a change to one
 * must be carried into the other.
 */
#include "foundation/Dialect.h"

#include "foundation/Schema.h"

#include <QHash>
#include <QRegularExpression>

namespace celvano {

QString Dialect::driverName() const
{
    return isPostgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

QString Dialect::columnType(ColType type) const
{
    const bool pg = isPostgres();
    // There is no default label, so a compiler can warn about a ColType left out; the return after
    // the switch serves only a value outside the enumerators.
    switch (type) {
    case ColType::Whole:
        return "integer";
    case ColType::Amount:
        return pg ? "bigint" : "integer";
    case ColType::Small:
        return pg ? "smallint" : "integer";
    case ColType::Number:
        return pg ? "double precision" : "real";
    case ColType::Text:
        return pg ? "varchar" : "text";
    case ColType::Code:
        return "varchar(20)";
    case ColType::Date:
        return pg ? "date" : "text";
    case ColType::Time:
        return pg ? "time" : "text";
    case ColType::YesNo:
        return pg ? "boolean" : "integer";
    case ColType::Binary:
        return pg ? "bytea" : "blob";
    case ColType::Key:
        return pg ? "bigint" : "integer";
    case ColType::Version:
        return "integer not null default 0";
    }
    return "text";
}

QString Dialect::beginStatement() const
{
    // "immediate" takes SQLite's write lock at once, so a transaction that reads first cannot fail
    // later when it turns to writing.
    return isPostgres() ? QStringLiteral("begin") : QStringLiteral("begin immediate");
}

QString Dialect::statement(const QString &sql) const
{
    if (!isPostgres() || !sql.contains(QLatin1String("ctid"), Qt::CaseInsensitive))
        return sql;
    // Word boundaries leave longer names such as ctid_old alone. Callers pass the name unquoted,
    // since a quoted one would be wrapped again.
    static const QRegularExpression categoryColumn(QStringLiteral("\\bctid\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QString text = sql;
    return text.replace(categoryColumn, QStringLiteral("\"CTID\""));
}

QStringList Dialect::addColumns(const QString &table, const QStringList &columnDefs) const
{
    if (isPostgres()) {
        QStringList parts;
        for (const QString &def : columnDefs)
            parts << "add column " + def;
        return {"alter table " + table + " " + parts.join(", ")};
    }
    QStringList statements;
    for (const QString &def : columnDefs)
        statements << "alter table " + table + " add column " + def;
    return statements;
}

QString Dialect::dateText(const QString &column) const
{
    if (isPostgres())
        return "to_char(" + column + ", 'DD-Mon-YYYY')";
    // SQLite has no month names, so they are cut from a list: March gives 3 * 3 - 2 = 7, where
    // "Mar" starts. The column text is repeated three times, so it must not hold a placeholder.
    return "(strftime('%d', " + column +
           ") || '-' || substr('JanFebMarAprMayJunJulAugSepOctNovDec', 3 * strftime('%m', " +
           column + ") - 2, 3) || '-' || strftime('%Y', " + column + "))";
}

QString Dialect::boundOrNext(const QString &sequence) const
{
    // Both forms hold exactly one placeholder, so the caller binds the same values on either
    // engine.
    return isPostgres() ? "coalesce(?, nextval('" + sequence.toLower() + "'))"
                        : QStringLiteral("?");
}

QVariant Dialect::yesNo(bool value) const
{
    return isPostgres() ? QVariant(value) : QVariant(value ? 1 : 0);
}

namespace {
QString escapedForLike(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        // The escape character is escaped too: "50%!" becomes "50!%!!".
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return escaped;
}
} // namespace

QString Dialect::containsPattern(const QString &text)
{
    return QLatin1Char('%') + escapedForLike(text) + QLatin1Char('%');
}

QString Dialect::startsPattern(const QString &text)
{
    return escapedForLike(text) + QLatin1Char('%');
}

bool Dialect::isUniqueViolation(const QSqlError &error) const
{
    const QString code = error.nativeErrorCode();
    if (isPostgres())
        return code == QLatin1String("23505");
    // SQLITE_CONSTRAINT_PRIMARYKEY (1555), SQLITE_CONSTRAINT_UNIQUE (2067), or the
    // plain constraint code with the engine's text.
    return code == QLatin1String("1555") || code == QLatin1String("2067") ||
           error.databaseText().contains(QLatin1String("UNIQUE constraint failed"));
}

QString Dialect::displayName(const QString &fieldName)
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> map;
        for (const TableDef &table : schemaTables())
            for (const ColumnDef &column : table.columns)
                map.insert(QString::fromLatin1(column.name).toLower(),
                           QString::fromLatin1(column.name));
        // Views come after tables, so a view's spelling wins where both have the name.
        for (const ViewDef &view : schemaViews())
            for (const char *column : view.columns)
                map.insert(QString::fromLatin1(column).toLower(), QString::fromLatin1(column));
        return map;
    }();
    // A capital letter means the engine kept the spelling. A lower-case name missing from the
    // schema, such as an alias, comes back unchanged.
    if (fieldName != fieldName.toLower())
        return fieldName;
    return names.value(fieldName, fieldName);
}

} // namespace celvano
