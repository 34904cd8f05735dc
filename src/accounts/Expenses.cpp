#include "accounts/Expenses.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/Routines.h"

namespace celvano {

namespace {

const QString ExpensesTitle = QStringLiteral("Expenses");

// The criteria as conditions after "where 1 = 1", and their values.
BoundQuery criteriaConditions(const ExpenseCriteria &c)
{
    BoundQuery q;
    if (c.byDate) {
        q.sql += QStringLiteral(" and Dat >= ? and Dat <= ?");
        q.values << c.from << c.to;
    }
    if (c.byHead) {
        q.sql += QStringLiteral(" and EHead = ?");
        q.values << qint64(readNumber(c.head.left(4)));
    }
    return q;
}

} // namespace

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

qint64 ExpenseBook::nextNumber() const
{
    return NextNo(m_db, QStringLiteral("Expenses"), QStringLiteral("SNO"));
}

Check ExpenseBook::save(const ExpenseInput &e)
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
        refused->title = ExpensesTitle;
        return refused;
    }
    m_db.posting([&] {
        if (!exists(e.sno))
            m_db.run(QStringLiteral("insert into Expenses (SNO) values (?)"), {e.sno});
        m_db.run(QStringLiteral("update Expenses set Dat = ?, EHead = ?, HName = ?, Details = ?,"
                                " Amount = ? where SNO = ?"),
                 {e.date, head.code, head.name, e.details, amount, e.sno});
    });
    return {};
}

bool ExpenseBook::exists(qint64 sno) const
{
    return CountWhere(m_db, QStringLiteral("Expenses"), QStringLiteral("SNO = ?"), {sno}) > 0;
}

bool ExpenseBook::remove(qint64 sno)
{
    return m_db.run(QStringLiteral("delete from Expenses where SNO = ?"), {sno}) > 0;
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
    return SumColumnText(m_db, QStringLiteral("select Amount from Expenses where Dat >= ?"),
                         {from});
}

BoundQuery ExpenseBook::searchQuery(const ExpenseCriteria &criteria) const
{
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
    const BoundQuery query = searchQuery(criteria);
    ReportRequest request;
    request.layout = QStringLiteral("rptExp");
    request.query = query.sql;
    request.values = query.values;
    request.withHeading = withHeading;
    const QString dates =
        criteria.byDate
            ? QStringLiteral("From : ") + criteria.from.toString(QStringLiteral("dd/MM/yyyy")) +
                  QStringLiteral("   To : ") + criteria.to.toString(QStringLiteral("dd/MM/yyyy"))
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
    return m_db.posting([&]() -> Check {
        if (CountWhere(m_db, QStringLiteral("Expenses"), QStringLiteral("EHead = ?"), {code}) > 0)
            return Refusal{QStringLiteral("This head is used by expenses and cannot be deleted."),
                           QStringLiteral("Head Name "), MessageIcon::Error,
                           QStringLiteral("MSExp")};
        m_db.run(QStringLiteral("delete from ExpHead where EHead = ?"), {code});
        return {};
    });
}

} // namespace celvano
