/*
 * Stores, changes, deletes, lists and reports expenses, and keeps the heads they are booked under.
 * Adding and changing share write, which checks the typed texts first and then, inside a
 * transaction, the date, the amount and the head before it stores the row. Changes and deletions
 * carry the edit count Ver the expense was loaded at, and touch no row when it has moved on.
 * Search list, search total and report take their conditions from one function, so they cover the
 * same expenses.
 */
#include "accounts/Expenses.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/Display.h"
#include "foundation/Routines.h"

#include <QLocale>

namespace celvano {

namespace {

const QString ExpensesTitle = QStringLiteral("Expenses");

// An expense loaded to be changed or deleted that another computer changed or deleted
// since: nothing is written, and the list shows it as it is now.
Refusal changedMeanwhile(const QString &done)
{
    // The word passed in completes the sentence: "saved" from write, "deleted" from remove.
    return {QStringLiteral("This expense was changed or deleted on another computer after it "
                           "was loaded here. Nothing was %1: load it again from the list.")
                .arg(done),
            ExpensesTitle, MessageIcon::Error, QStringLiteral("AsGrd")};
}

// The criteria as conditions after "where 1 = 1", and their values.
BoundQuery criteriaConditions(const ExpenseCriteria &c)
{
    // Each condition adds its text and its values together, so that placeholders and values stay
    // in step. With nothing ticked both stay empty and every expense is chosen.
    BoundQuery q;
    if (c.byDate) {
        q.sql += QStringLiteral(" and Dat >= ? and Dat <= ?");
        q.values << c.from << c.to;
    }
    if (c.byHead) {
        q.sql += QStringLiteral(" and EHead = ?");
        // The code stands at the front of the list text: the first four characters of "7     Fuel"
        // hold just the 7 and blanks.
        q.values << qint64(readNumber(c.head.left(4)));
    }
    return q;
}

} // namespace

// For "7     Fuel" the first three characters trim to "7" and the text from the fifth on trims to
// "Fuel". A text such as "Fuel" gives "Fue", which is no number, so the head is not valid; neither
// is an empty text or a negative code.
ExpenseHeadText parseHeadText(const QString &text)
{
    ExpenseHeadText head;
    const QString code = text.left(3).trimmed();
    bool ok = false;
    head.code = code.toLongLong(&ok);
    head.valid = ok && head.code >= 0;
    head.name = text.mid(4).trimmed();
    return head;
}

// Serves the proposal on the screen and also the real numbering inside write, so the number stored
// can differ from the one shown.
qint64 ExpenseBook::nextNumber() const
{
    return NextNo(m_db, QStringLiteral("Expenses"), QStringLiteral("SNO"));
}

// The number and version passed in are not used; both are overwritten once the save has succeeded.
Check ExpenseBook::add(ExpenseInput &expense)
{
    return write(expense, true);
}

Check ExpenseBook::change(ExpenseInput &expense)
{
    return write(expense, false);
}

// Refusals before the transaction are returned directly. Those inside are thrown, so that they
// leave the transaction without reaching its end, and are turned into the return value by the last
// catch. Other exceptions pass on to the caller.
Check ExpenseBook::write(ExpenseInput &e, bool adding)
{
    const ExpenseHeadText head = parseHeadText(e.head);
    // A head that gives no code number is as good as none: the expense could not be
    // found under any head again.
    if (e.head.trimmed().isEmpty() || !head.valid)
        return Refusal{QStringLiteral("Enter expense head Please"), ExpensesTitle,
                       MessageIcon::Error, QStringLiteral("Text3")};
    if (e.details.isEmpty())
        return Refusal{QStringLiteral("Enter Details Please"), ExpensesTitle, MessageIcon::Error,
                       QStringLiteral("Text4")};
    if (e.amount.isEmpty())
        return Refusal{QStringLiteral("Enter Amount Please"), ExpensesTitle, MessageIcon::Error,
                       QStringLiteral("Text5")};
    double amount = 0;
    if (Check refused = readAmount(e.amount, QStringLiteral("Amount"), amount, "Text5")) {
        // The shared reader sets its own title; it is replaced so that all refusals of this screen
        // look alike.
        refused->title = ExpensesTitle;
        return refused;
    }
    const QDate date = e.date.isValid() ? e.date : QDate::currentDate();
    // Each check names the box to go back to.
    const auto at = [](const QString &box, const auto &check) {
        // The refusal is caught by reference and passed on with a bare throw, so the title and box
        // set here are still on it when the outer catch returns it.
        try {
            check();
        } catch (RefusedError &refused) {
            refused.refusal.title = ExpensesTitle;
            refused.refusal.focus = box;
            throw;
        }
    };
    try {
        // Both branches must return the same pair type, a qint64 number and an int version,
        // because the lambda's return type is deduced from them.
        const auto [sno, version] = m_db.posting([&] {
            at(QStringLiteral("DTP"),
               [&] { refuseDateOutOfRange(date, QStringLiteral("The date")); });
            at(QStringLiteral("Text5"),
               [&] { refuseNegativeOrOutOfRange(amount, QStringLiteral("The amount")); });
            // Only a head of the list is taken: the cash book finds expenses by their
            // head, and one under a code without a head would be left out of it.
            const Rows heads =
                m_db.rows(QStringLiteral("select HName from ExpHead where EHead = ?"), {head.code});
            if (heads.empty())
                throw RefusedError{
                    {QStringLiteral("Expense head %1 is not in the list of heads. Choose a head "
                                    "from the list, or add it under \"Expense Head\" first.")
                         .arg(head.code),
                     ExpensesTitle, MessageIcon::Error, QStringLiteral("Combo3")}};
            // The name is taken from the head list, not from the typed text, so a misspelt name
            // after a right code is not stored.
            const QString name = toText(heads.front().value(0));
            if (adding) {
                // Numbered here, inside the transaction: the number the screen showed was
                // only a proposal, and another computer may have taken it meanwhile.
                const qint64 number = nextNumber();
                // Ver is not among the columns, yet 0 is returned as the version. The column
                // therefore has to start at 0, or the next change of this expense would find no
                // row.
                m_db.run(QStringLiteral("insert into Expenses (SNO, Dat, EHead, HName, Details,"
                                        " Amount) values (?, ?, ?, ?, ?, ?)"),
                         {number, date, head.code, name, e.details, amount});
                return std::pair{number, 0};
            }
            // The test of Ver and the new values go in one statement. Two computers load version
            // 3: the first save makes it 4, the second still asks for 3, matches no row and is
            // refused. A deleted expense matches no row either.
            if (m_db.run(QStringLiteral("update Expenses set Dat = ?, EHead = ?, HName = ?,"
                                        " Details = ?, Amount = ?, Ver = Ver + 1"
                                        " where SNO = ? and Ver = ?"),
                         {date, head.code, name, e.details, amount, e.sno, e.version}) == 0)
                throw RefusedError{changedMeanwhile(QStringLiteral("saved"))};
            return std::pair{e.sno, e.version + 1};
        });
        // Set only after the transaction has returned, so a refused save leaves the input as it
        // was. With the new version the same input can be changed again without loading it.
        e.sno = sno;
        e.version = version;
    } catch (const RefusedError &refused) {
        return refused.refusal;
    }
    return {};
}

std::optional<ExpenseInput> ExpenseBook::expense(qint64 sno) const
{
    const Rows rows = m_db.rows(QStringLiteral("select SNO, Dat, EHead, HName, Details, Amount, Ver"
                                               " from Expenses where SNO = ?"),
                                {sno});
    if (rows.empty())
        return std::nullopt;
    // The fields are filled by position, so the select must keep the order of ExpenseInput. The
    // head is built so that parseHeadText reads it back: "123    Fuel" gives 123 and "Fuel". The C
    // locale keeps the decimal point whatever the computer's settings.
    const Row &r = rows.front();
    // The head as the list shows it; the amount exactly as stored, so that saving it
    // unchanged changes nothing.
    return ExpenseInput{
        toWhole(r.value(0)),
        toDate(r.value(1)),
        toText(r.value(2)) + QStringLiteral("    ") + toText(r.value(3)),
        toText(r.value(4)),
        QLocale::c().toString(toNumber(r.value(5)), 'f', QLocale::FloatingPointShortest),
        int(toWhole(r.value(6)))};
}

bool ExpenseBook::exists(qint64 sno) const
{
    return CountWhere(m_db, QStringLiteral("Expenses"), QStringLiteral("SNO = ?"), {sno}) > 0;
}

// The row is not looked up first: a separate check would leave a gap in which another computer
// could change it. No row deleted means it is gone or has another version, and both get the same
// answer.
Check ExpenseBook::remove(qint64 sno, int version)
{
    if (m_db.run(QStringLiteral("delete from Expenses where SNO = ? and Ver = ?"),
                 {sno, version}) == 0)
        return changedMeanwhile(QStringLiteral("deleted"));
    return {};
}

BoundQuery ExpenseBook::listQuery(const QDate &from) const
{
    return {QStringLiteral("select SNO, %1 as Dated, EHead as HD, HName as Name, Details, Amount"
                           " from Expenses where Dat >= ? order by SNO")
                .arg(m_db.dialect().dateText(QStringLiteral("Dat"))),
            {from}};
}

QString ExpenseBook::listTotal(const QDate &from) const
{
    // Has to keep the same condition as listQuery, or the total would not match the rows shown
    // above it.
    return SumColumnText(m_db, QStringLiteral("select Amount from Expenses where Dat >= ?"),
                         {from});
}

BoundQuery ExpenseBook::searchQuery(const ExpenseCriteria &criteria) const
{
    // The conditions come first and the select is put in front of them. It has no placeholders of
    // its own, so the values already collected stay in the right order.
    BoundQuery where = criteriaConditions(criteria);
    where.sql = QStringLiteral("select SNO, %1 as Dated, EHead as HD, HName as Name, Details,"
                               " Amount from Expenses where 1 = 1")
                    .arg(m_db.dialect().dateText(QStringLiteral("Dat"))) +
                where.sql + QStringLiteral(" order by SNO");
    return where;
}

QString ExpenseBook::searchTotal(const ExpenseCriteria &criteria) const
{
    const BoundQuery where = criteriaConditions(criteria);
    return SumColumnText(
        m_db, QStringLiteral("select Amount from Expenses where 1 = 1") + where.sql, where.values);
}

ReportRequest ExpenseBook::report(const ExpenseCriteria &criteria, bool withHeading) const
{
    // Built on the search query, so the report prints the rows the search shows, in the same
    // order.
    const BoundQuery query = searchQuery(criteria);
    ReportRequest request;
    request.layout = QStringLiteral("rptExp");
    request.query = query.sql;
    request.values = query.values;
    request.withHeading = withHeading;
    // The heading names the dates only when they really limit the query.
    const QString dates = criteria.byDate ? QStringLiteral("From : ") + dateText(criteria.from) +
                                                QStringLiteral("   To : ") + dateText(criteria.to)
                                          : QStringLiteral("All");
    request.set.emplace_back(QStringLiteral("Label1"), QStringLiteral("Date  : ") + dates);
    request.set.emplace_back(QStringLiteral("Label2"),
                             QStringLiteral("Exp. Head  : ") +
                                 (criteria.byHead ? criteria.head : QStringLiteral("All")));
    return request;
}

QString ExpenseBook::headListQuery()
{
    return QStringLiteral("select EHead, HName from ExpHead order by EHead");
}

QString ExpenseBook::searchHeadListQuery()
{
    return QStringLiteral("select distinct EHead, HName from ExpHead order by EHead");
}

qint64 ExpenseBook::nextHeadNumber() const
{
    return NextNo(m_db, QStringLiteral("ExpHead"), QStringLiteral("EHead"));
}

Check ExpenseBook::saveHead(qint64 code, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Refusal{QStringLiteral("Enter Expense Head name please."),
                       QStringLiteral("Head Name "), MessageIcon::Warning, QStringLiteral("Text3")};
    // The count and the write it decides on share one transaction. A code already present is
    // renamed, not refused. Expenses keep their own copy of the name and show the old one until
    // they are next saved, while the cash book reads the name from ExpHead.
    m_db.posting([&] {
        if (CountWhere(m_db, QStringLiteral("ExpHead"), QStringLiteral("EHead = ?"), {code}) == 0)
            m_db.run(QStringLiteral("insert into ExpHead (EHead, HName) values (?, ?)"),
                     {code, trimmed});
        else
            m_db.run(QStringLiteral("update ExpHead set HName = ? where EHead = ?"),
                     {trimmed, code});
    });
    return {};
}

Check ExpenseBook::removeHead(qint64 code)
{
    // The return type is spelled out because the two returns, a refusal and an empty result, would
    // not deduce to one type. The refusal is returned, not thrown, since nothing has been written
    // by then.
    return m_db.posting([&]() -> Check {
        // Expenses left without their head would drop out of the cash book, which joins the two
        // tables.
        if (CountWhere(m_db, QStringLiteral("Expenses"), QStringLiteral("EHead = ?"), {code}) > 0)
            return Refusal{QStringLiteral("This head is used by expenses and cannot be deleted."),
                           QStringLiteral("Head Name "), MessageIcon::Error,
                           QStringLiteral("MSExp")};
        m_db.run(QStringLiteral("delete from ExpHead where EHead = ?"), {code});
        return {};
    });
}

} // namespace celvano
