#pragma once

#include "foundation/BoundQuery.h"
#include "foundation/Refusal.h"
#include "foundation/report/ReportRequest.h"

#include <QDate>
#include <QString>

namespace celvano {

class Database;

// An expense as the screen holds it: the head as the text of the head list ("7     Fuel",
// or typed by hand), the amount as typed.
struct ExpenseInput
{
    qint64 sno = 0; // the expense's number: an existing expense is changed, a new one added
    QDate date;
    QString head;
    QString details;
    QString amount;
};

// The head code and name read from a head list's text: the code from its first three
// characters, the name after its first four. `valid` is false when the code is no number.
struct ExpenseHeadText
{
    qint64 code = 0;
    QString name;
    bool valid = false;
};
ExpenseHeadText parseHeadText(const QString &text);

// What the search and the expense report choose: a period (both days included) and one
// head, each only when ticked. The head is the search list's text ("7     Fuel").
struct ExpenseCriteria
{
    bool byDate = false;
    QDate from, to;
    bool byHead = false;
    QString head;
};

// The shop's running expenses and their heads: saving, deleting, the lists of the
// expenses screen and its report.
class ExpenseBook
{
public:
    explicit ExpenseBook(Database &db) : m_db(db) {}

    qint64 nextNumber() const;
    // Stores the expense under its number (added, or changed when it exists) in one
    // statement; refuses a missing head, details or amount and stores nothing then.
    Check save(const ExpenseInput &expense);
    bool exists(qint64 sno) const;
    // Deletes the expense; false when there is none of that number.
    bool remove(qint64 sno);

    // The expenses from a day on, with their total as "0.00".
    BoundQuery listQuery(const QDate &from) const;
    QString listTotal(const QDate &from) const;
    // The expenses the criteria choose, with their total as "0.00".
    BoundQuery searchQuery(const ExpenseCriteria &criteria) const;
    QString searchTotal(const ExpenseCriteria &criteria) const;
    // The expense report of the criteria.
    ReportRequest report(const ExpenseCriteria &criteria, bool withHeading) const;

    // Heads: the lists (code and name), the next code, saving and deleting.
    static QString headListQuery();
    static QString searchHeadListQuery();
    qint64 nextHeadNumber() const;
    Check saveHead(qint64 code, const QString &name);
    // Deletes a head no expense uses; refuses one in use and deletes nothing.
    Check removeHead(qint64 code);

private:
    Database &m_db;
};

} // namespace celvano
