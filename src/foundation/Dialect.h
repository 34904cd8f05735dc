#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace celvano {

enum class Engine { Sqlite, Postgres };

// Column types as the data model names them.
// Amount: a whole amount of money, wide enough for the largest the books take.
// Key: a number a database sequence gives (wide on every engine). Version: a row's
// edit count, 0 for a row never edited.
enum class ColType {
    Whole,
    Amount,
    Small,
    Number,
    Text,
    Code,
    Date,
    Time,
    YesNo,
    Binary,
    Key,
    Version
};

// Everything that differs between SQLite and PostgreSQL lives here, so that the rest
// of the program writes one statement text for both engines.
class Dialect
{
public:
    explicit Dialect(Engine engine) : m_engine(engine) {}
    Engine engine() const { return m_engine; }
    bool isPostgres() const { return m_engine == Engine::Postgres; }

    // The Qt SQL driver name.
    QString driverName() const;
    // Type of a column in a create table statement.
    QString columnType(ColType type) const;
    // The statement that opens the outermost transaction.
    QString beginStatement() const;
    // The statement text as this engine must see it. PostgreSQL reserves the name
    // ctid for a system column, so the category column CTID is quoted there.
    QString statement(const QString &sql) const;
    // Statements that add columns to an existing table, one per column where the
    // engine takes only one at a time.
    QStringList addColumns(const QString &table, const QStringList &columnDefs) const;
    // An expression giving a date column as the screens show it, dd-MMM-yyyy with
    // English month names whatever the server's language.
    QString dateText(const QString &column) const;
    // A yes/no value as it must be bound.
    QVariant yesNo(bool value) const;
    // `column` matches a bound pattern made by containsPattern or startsPattern,
    // without regard to letter case. The escape character is named, so that both
    // engines read the pattern alike (PostgreSQL would take a backslash as one).
    static QString likeNoCase(const QString &column)
    {
        return "lower(" + column + ") like lower(?) escape '!'";
    }
    // Patterns for likeNoCase that find the text as typed: its % and _ are no wildcards.
    static QString containsPattern(const QString &text);
    static QString startsPattern(const QString &text);
    // `column` equals a bound text without regard to letter case.
    static QString equalsNoCase(const QString &column)
    {
        return "lower(" + column + ") = lower(?)";
    }

    // The value to insert into a column that a sequence fills (Schema's sequences): the
    // bound value when it is not null, else the sequence's next number. SQLite's
    // trigger fills a null itself; PostgreSQL's default does not apply to a null given.
    QString boundOrNext(const QString &sequence) const;

    // Whether a failed statement broke a unique key.
    bool isUniqueViolation(const QSqlError &error) const;

    // Column names as the data model spells them; PostgreSQL reports them in lower case.
    static QString displayName(const QString &fieldName);

private:
    Engine m_engine;
};

} // namespace celvano
