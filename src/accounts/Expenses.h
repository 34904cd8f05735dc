#pragma once

#include "foundation/BoundQuery.h"
#include "foundation/Refusal.h"
#include "foundation/ReportRequest.h"

#include <QDate>
#include <QString>

#include <optional>

namespace celvano {

class Database;

// An expense as the screen holds it: the head as the text of the head list ("7     Fuel",
// or typed by hand), the amount as typed.
struct ExpenseInput
{
    qint64 sno = 0; // the expense changed; a new one is given its number when it is saved
    QDate date;     // today when not valid
    QString head;
    QString details;
    QString amount;
    int version = 0; // the edit count (Ver) the changed expense was loaded at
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

    // The number a new expense would take now: only a proposal to show.
    qint64 nextNumber() const;
    // Adds a new expense under the next number, taken inside the save's transaction;
    // `expense.sno` is the number it got. Refuses (and stores nothing) a missing head or
    // one not in the head list, missing details, an amount that is not a number of the
    // books, a date outside the books. The head's name is stored as the list has it.
    Check add(ExpenseInput &expense);
    // Changes the expense `expense.sno` as it was loaded at `expense.version`, with the
    // checks of add; refused, changing nothing, when another computer changed or deleted
    // it since. `expense.version` becomes its new edit count.
    Check change(ExpenseInput &expense);
    // The stored expense with its edit count (the head as "7    Fuel"); none when there is
    // no expense of that number.
    std::optional<ExpenseInput> expense(qint64 sno) const;
    bool exists(qint64 sno) const;
    // Deletes the expense as it was loaded at `version`; refused, deleting nothing, when
    // there is none of that number or another computer changed it since.
    Check remove(qint64 sno, int version);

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
    Check write(ExpenseInput &expense, bool adding);

    Database &m_db;
};

} // namespace celvano
