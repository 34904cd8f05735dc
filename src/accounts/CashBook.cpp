/*
 * Turns the supplier ledger, the customer ledger and the expenses of a period into signed cash
 * movements, both as SQL for lists and reports and as summed figures. Rows come from partSql,
 * which builds one select from one LedgerPart; the screen lists and the detailed report join such
 * selects with union all. Figures come from sums, which totals, summary and flow each combine in
 * their own way. The ticks in m_sources decide what is included, and the figures are read from the
 * database anew at each call. Every select carries two placeholders, so the values must hold one
 * from and to pair per select.
 */
#include "accounts/CashBook.h"

#include "foundation/Database.h"
#include "foundation/Display.h"
#include "foundation/Parties.h"
#include "foundation/Routines.h"

namespace celvano {

namespace {

// One kind of ledger row the cash book gathers.
struct LedgerPart
{
    const char *screenType;
    const char *reportType;
    PartySide side; // whose ledger
    // Matched against the ledger's Loc column. In the parts below 0 is an entry by hand, 1 a row
    // belonging to a purchase or invoice, and 2 a return.
    int loc;
    bool due;      // the amount (above 0) is AmtDue, else the side's settled column
    bool outgoing; // cash going out: the amount counts negative
    bool document; // dated and named by the purchase or invoice header
};

// Paid to suppliers by hand and on purchases, cash from suppliers by hand.
const LedgerPart P1{"P", "Purchase", PartySide::Supplier, 0, false, true, false};
const LedgerPart P2{"P", "Purchase", PartySide::Supplier, 1, false, true, true};
// An entry by hand can carry a settled amount and an AmtDue. P1 and P3 both read Loc 0, each
// filtering on its own column, so a row with both above 0 is listed twice, once with each sign.
const LedgerPart P3{"Adj", "Adj", PartySide::Supplier, 0, true, false, false};
// Received from customers by hand and on invoices, paid to customers by hand.
const LedgerPart S1{"S", "Sale", PartySide::Customer, 0, false, false, false};
const LedgerPart S2{"S", "Sale", PartySide::Customer, 1, false, false, true};
const LedgerPart S3{"Adj", "Adj", PartySide::Customer, 0, true, true, false};
// Refunds on returns.
const LedgerPart PR{"PR", "P.Return", PartySide::Supplier, 2, false, false, false};
const LedgerPart SR{"SR", "S.Return", PartySide::Customer, 2, false, true, false};

enum class Shape { Screen, Report };

// The statement of one part. The screen lists name and address and format the date;
// the detailed report takes seven columns with the raw date. Rows of an invoice that
// are equal in every column are listed once.
QString partSql(const LedgerPart &p, Shape shape, const Dialect &dialect)
{
    // The names of the ledger, the party table and their columns come from here, which lets one
    // function serve both sides.
    const PartyTables &t = partyTables(p.side);
    const bool supplier = p.side == PartySide::Supplier;
    const QString &key = t.key, &partyName = t.name;
    // This column is both the one listed and the one tested for being above 0, so a part never
    // lists a row for an amount it does not show.
    const QString column = p.due ? QStringLiteral("AmtDue") : t.settled;
    // The sign is put on in the select, while the filter tests the bare column. For P1 the text is
    // -a.AmtPaid, so a payment of 500 passes the test as 500 and is listed as -500.
    const QString amount = QString(p.outgoing ? "-a.%1" : "a.%1").arg(column);
    // Used for the listed date and for the period test alike, so a row appears under the date that
    // chose it.
    const QString dated = p.document ? "m.Dat" : "a.Dat";
    const QString names = p.document ? "m" : "n";

    QString from = QString(" from %1 a").arg(t.ledger);
    // The detailed report leaves the invoice's customer unjoined: its name comes
    // from the invoice.
    const bool joinParty = !(p.document && !supplier && shape == Shape::Report);
    if (p.document)
        from += supplier ? " inner join PurchM m on m.CRD = a.RefNo and m.SID = a.SID"
                         : " inner join InvM m on m.CID = a.CID and m.InvNo = a.RefNo";
    // Being an inner join, this also filters: a ledger row whose party is not in the party table
    // is left out, even where the name itself is taken from the purchase header.
    if (joinParty)
        from +=
            QString(" inner join %1 n on n.%2 = %3.%2").arg(t.table, key, p.document ? "m" : "a");
    // The first arg fills %1 and the second fills %2 and both places of %3. The two question marks
    // remain for the period, from first and to second.
    const QString where = QString(" where a.Loc = %1 and a.%2 > 0 and (%3 >= ? and %3 <= ?)")
                              .arg(p.loc)
                              .arg(column, dated);
    // Works within this one select only. The parts are joined later with union all, which drops
    // nothing.
    const QString distinct = p.document && !supplier ? "distinct " : "";

    // The amount's column name depends on the side. This holds together because a screen list
    // joins parts of one side only.
    if (shape == Shape::Screen)
        return QString("select %1'%2' as Typ, a.RefNo, %3 as Dated, a.%4, %5.%6, %5.Address,"
                       " a.Details, %7 as %8")
                   .arg(distinct, QString::fromLatin1(p.screenType), dialect.dateText(dated), key,
                        names, partyName, amount, supplier ? "AmtPd" : "AmtRc") +
               from + where;
    // Both sides use the same seven names in the same order here, since the detailed report joins
    // suppliers, customers and expenses in one query. A column added or moved here must be added
    // or moved in the expense select of detailReport too.
    return QString("select %1a.RefNo as Ref, %2 as Dated, a.%3 as ID, %4.%5 as Name, a.Details,"
                   " '%6' as Typ, %7 as Amt")
               .arg(distinct, dated, key, names, partyName, QString::fromLatin1(p.reportType),
                    amount) +
           from + where;
}

// One side of the screen: its payment parts, then its return part, each when ticked;
// every part takes the period's two values.
BoundQuery sideList(const Dialect &dialect, const QVariantList &period, bool payments,
                    std::initializer_list<const LedgerPart *> paymentParts, bool returns,
                    const LedgerPart &returnPart)
{
    BoundQuery list;
    QStringList parts;
    if (payments)
        for (const LedgerPart *p : paymentParts)
            parts << partSql(*p, Shape::Screen, dialect);
    if (returns)
        parts << partSql(returnPart, Shape::Screen, dialect);
    // Appends the from and to values once for each select. With payments and returns both ticked
    // there are four selects and so eight values.
    for (qsizetype i = 0; i < parts.size(); ++i)
        list.values << period;
    // A plain union would merge two equal payments of the same day into one row.
    list.sql = parts.join(QStringLiteral(" union all "));
    return list;
}

// Shared by the expense list, the expense sum and the detailed report, so that all three count the
// same rows. The inner join leaves out an expense whose head is not in ExpHead.
const char *const ExpensesFrom =
    " from ExpHead h inner join Expenses e on h.EHead = e.EHead where 1 = 1"
    " and (e.Dat >= ? and e.Dat <= ?)";

// A dash marks a source that was not ticked; a ticked source without movements has a value of 0
// and is printed as an amount.
QString optionalAmount(const std::optional<double> &amount)
{
    return amount ? amountText(*amount) : QStringLiteral("-");
}

QString periodLine(const CashBookPeriod &period)
{
    return QStringLiteral("From Date : ") + dateText(period.from) + QStringLiteral("  To : ") +
           dateText(period.to);
}

} // namespace

// Gives from and to in turn, once per part: 3 parts make six values, in the order the placeholders
// are met.
QVariantList CashBook::periodValues(int parts) const
{
    QVariantList values;
    for (int i = 0; i < parts; ++i)
        values << m_period.from << m_period.to;
    return values;
}

BoundQuery CashBook::purchaseList() const
{
    return sideList(m_db.dialect(), periodValues(1), m_sources.purchasePayments, {&P1, &P2, &P3},
                    m_sources.purchaseReturn, PR);
}

BoundQuery CashBook::saleList() const
{
    return sideList(m_db.dialect(), periodValues(1), m_sources.saleRecovery, {&S1, &S2, &S3},
                    m_sources.saleReturn, SR);
}

BoundQuery CashBook::expenseList() const
{
    if (!m_sources.expenses)
        return {};
    // The amount is negated to follow the sign rule of the ledger parts: an expense of 200 is
    // listed as -200.
    return {QStringLiteral("select %1 as Dated, h.EHead, h.HName, e.Details,"
                           " -1 * e.Amount as Expenses")
                    .arg(m_db.dialect().dateText(QStringLiteral("e.Dat"))) +
                QString::fromLatin1(ExpensesFrom),
            periodValues(1)};
}

// Reads all sums whatever is ticked; the callers pick the ones whose source is chosen. The values
// keep the sign they have in the tables, so each caller must apply the direction itself.
CashBook::Sums CashBook::sums() const
{
    Sums s;
    const auto ledgerSums = [&](const QString &ledger, const QString &lowers, double &paid,
                                double &due, double &returned, double &returnedPos) {
        // One pass over the ledger gives four sums. Settled amounts of 100 at Loc 0, 50 at Loc 1,
        // and 30 and -10 at Loc 2 give 150 paid, 20 returned and 30 for the positive returns. An
        // aggregate without group by yields one row even for an empty period, so the front row
        // exists.
        const Rows rows =
            m_db.rows(QString("select sum(case when Loc <= 1 and %1 > 0 then %1 else 0 end),"
                              " sum(case when Loc = 0 and AmtDue > 0 then AmtDue else 0 end),"
                              " sum(case when Loc = 2 then %1 else 0 end),"
                              " sum(case when Loc = 2 and %1 > 0 then %1 else 0 end)"
                              " from %2 where Dat >= ? and Dat <= ?")
                          .arg(lowers, ledger),
                      periodValues(1));
        paid = toNumber(rows.front().value(0));
        due = toNumber(rows.front().value(1));
        returned = toNumber(rows.front().value(2));
        returnedPos = toNumber(rows.front().value(3));
    };
    const PartyTables &suppliers = partyTables(PartySide::Supplier);
    const PartyTables &customers = partyTables(PartySide::Customer);
    ledgerSums(suppliers.ledger, suppliers.settled, s.suppPaid, s.suppDue, s.suppReturn,
               s.suppReturnPos);
    ledgerSums(customers.ledger, customers.settled, s.custRec, s.custDue, s.custReturn,
               s.custReturnPos);
    s.expenses = toNumber(
        m_db.scalar(QStringLiteral("select sum(e.Amount)") + QString::fromLatin1(ExpensesFrom),
                    periodValues(1)));
    return s;
}

CashBookTotals CashBook::totals() const
{
    const Sums s = sums();
    // Rounding each partial sum can differ from rounding the result. With 10.5 paid and 3.5 due
    // the purchase total is -10 + 4 = -6, though the exact difference is -7.
    const auto whole = [](double v) { return qint64(roundHalfEven(v)); };
    CashBookTotals t;
    if (m_sources.purchasePayments)
        t.purchase += whole(-s.suppPaid) + whole(s.suppDue);
    // Returns are added into the purchase figure here, and below into the sale figure, negative
    // rows included; summary keeps them apart and takes the positive rows only.
    if (m_sources.purchaseReturn)
        t.purchase += whole(s.suppReturn);
    if (m_sources.saleRecovery)
        t.sale += whole(s.custRec) - whole(s.custDue);
    if (m_sources.saleReturn)
        t.sale += whole(-s.custReturn);
    if (m_sources.expenses)
        t.expenses = whole(-s.expenses);
    return t;
}

// A field is set only when its source is ticked, which is how the reports tell a dash from a zero.
// Signs are already applied: 500 received and 120 paid back to customers make a sale of 380.
CashBookSummary CashBook::summary() const
{
    const Sums s = sums();
    CashBookSummary t;
    if (m_sources.purchasePayments)
        t.purchase = -s.suppPaid + s.suppDue;
    if (m_sources.saleRecovery)
        t.sale = s.custRec - s.custDue;
    if (m_sources.purchaseReturn)
        t.purchaseReturn = s.suppReturnPos;
    if (m_sources.saleReturn)
        t.saleReturn = -s.custReturnPos;
    if (m_sources.expenses)
        t.expenses = roundHalfEven(-s.expenses);
    return t;
}

// Amounts are added unsigned to the side they moved on, so one source can feed both: suppDue
// counts as in although it belongs to the purchase payments. For the same ticks the net equals
// that of summary, apart from the rounding of the expenses there.
CashFlow CashBook::flow() const
{
    const Sums s = sums();
    CashFlow f;
    if (m_sources.purchasePayments) {
        f.out += s.suppPaid;
        f.in += s.suppDue;
    }
    if (m_sources.saleRecovery) {
        f.in += s.custRec;
        f.out += s.custDue;
    }
    if (m_sources.purchaseReturn)
        f.in += s.suppReturnPos;
    if (m_sources.saleReturn)
        f.out += s.custReturnPos;
    if (m_sources.expenses)
        f.out += s.expenses;
    return f;
}

ReportRequest CashBook::summaryReport() const
{
    const CashBookSummary t = summary();
    ReportRequest request;
    request.layout = QStringLiteral("rptCBSumm");
    // One row, so that the body prints once.
    request.query = QStringLiteral("select Nbr from Info where Nbr = 1");
    request.withHeading = true;
    // The figures travel as label texts, not as columns of the query, which only supplies the row.
    request.set = {{QStringLiteral("Label1"), periodLine(m_period)},
                   {QStringLiteral("Label8"), optionalAmount(t.purchase)},
                   {QStringLiteral("Label9"), optionalAmount(t.sale)},
                   {QStringLiteral("Label10"), optionalAmount(t.purchaseReturn)},
                   {QStringLiteral("Label11"), optionalAmount(t.saleReturn)},
                   {QStringLiteral("Label12"), optionalAmount(t.expenses)},
                   {QStringLiteral("Label14"), amountText(t.net())}};
    return request;
}

Refusal CashBook::nothingToPrint()
{
    return {QStringLiteral("No record to print."),
            QStringLiteral("No Record"),
            MessageIcon::Warning,
            {}};
}

std::optional<ReportRequest> CashBook::detailReport() const
{
    // Without a ticked source there would be no select to join and the query text would be empty.
    if (!m_sources.any())
        return std::nullopt;
    QStringList parts;
    QString types = QStringLiteral("Type : ");
    const Dialect &dialect = m_db.dialect();
    if (m_sources.purchasePayments) {
        for (const LedgerPart *p : {&P1, &P2, &P3})
            parts << partSql(*p, Shape::Report, dialect);
        types += QStringLiteral("Purchase ");
    }
    if (m_sources.saleRecovery) {
        for (const LedgerPart *p : {&S1, &S2, &S3})
            parts << partSql(*p, Shape::Report, dialect);
        types += QStringLiteral(", Sale ");
    }
    if (m_sources.purchaseReturn) {
        parts << partSql(PR, Shape::Report, dialect);
        types += QStringLiteral(", P. Return ");
    }
    if (m_sources.saleReturn) {
        parts << partSql(SR, Shape::Report, dialect);
        types += QStringLiteral(", Sale Return ");
    }
    if (m_sources.expenses) {
        // union all matches columns by position, so these seven follow the order of the report
        // shape in partSql. The date stays raw here as well.
        parts << QStringLiteral("select e.SNO as Ref, e.Dat as Dated, h.EHead as ID,"
                                " h.HName as Name, e.Details, 'Expense' as Typ,"
                                " -1 * e.Amount as Amt") +
                     QString::fromLatin1(ExpensesFrom);
        types += QStringLiteral(", Expense ");
    }
    const CashBookSummary t = summary();
    ReportRequest request;
    request.layout = QStringLiteral("rptCBDet");
    request.query = parts.join(QStringLiteral(" union all "));
    // Counted from the selects actually added: with everything ticked there are 3 + 3 + 1 + 1 + 1
    // = 9, which take 18 values.
    request.values = periodValues(int(parts.size()));
    request.withHeading = true;
    request.set = {{QStringLiteral("Label6"), periodLine(m_period)},
                   {QStringLiteral("Label11"), types},
                   {QStringLiteral("Label17"), optionalAmount(t.purchase)},
                   {QStringLiteral("Label18"), optionalAmount(t.sale)},
                   {QStringLiteral("Label19"), optionalAmount(t.purchaseReturn)},
                   {QStringLiteral("Label20"), optionalAmount(t.saleReturn)},
                   {QStringLiteral("Label21"), optionalAmount(t.expenses)},
                   {QStringLiteral("Label23"), amountText(t.net())}};
    return request;
}

} // namespace celvano
