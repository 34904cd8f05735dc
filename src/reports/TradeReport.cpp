/*
 * Turns trade criteria into SQL over saved views of purchase, sale and return lines, and into the
 * list, totals or printed report drawn from it. A kind of document maps to one or two sets of view
 * and column names; query() builds a select for each set, joins them and shapes the result, so
 * list, totals and report take the same lines for the same criteria. The criteria come from the
 * caller or, for typed options, from tradeCriteria(), which checks codes and numbers and looks up
 * the texts to print.
 */
#include "reports/TradeReport.h"

#include "foundation/Database.h"
#include "foundation/Display.h"

#include <stdexcept>

namespace celvano {

namespace {

// One kind of document line a report reads: its saved query and columns.
struct LinePart
{
    // These names go straight into the SQL text, so they must be names fixed in the code and not
    // typed text; codes, dates and numbers are bound as values instead.
    const char *view;
    const char *number; // the document number column, as the view names it
    const char *price;  // the line's price, under the name the list shows
    const char *source; // ... as the view holds it
    const char *party;
    // It also tells query() whether to read Profit: a part without a type has none.
    const char *type; // the sale report's Typ column; nullptr on the purchase side
};

const LinePart PurchaseLines{"QStockIn", "CRD", "Cost", "Cost", "SID", nullptr};
// A purchase return line holds its return price in Sale.
const LinePart PurchaseReturnLines{"QStockRet", "Crd", "Sale", "Sale", "SID", nullptr};
// The two sale parts can share a union because both have a type and so give the same number of
// columns; a sale part and a purchase part could not.
const LinePart SaleLines{"QInvoice", "InvNo", "Sale", "Sale", "CID", "S"};
const LinePart SaleReturnLines{"QInvoiceR", "InvNo", "Sale", "Sale", "CID", "R"};

// Return lines count as they stand when listed alone and with their sign turned when set against
// the sales.
struct PartUse
{
    const LinePart *part;
    bool negated;
};

// The order matters: query() names the columns of the whole result after the first part. The
// switch has no default, so a compiler can warn about a kind added later; without a case of its
// own such a kind would be read as sales with returns.
std::vector<PartUse> partsOf(TradeKind kind)
{
    switch (kind) {
    case TradeKind::Purchase:
        return {{&PurchaseLines, false}};
    case TradeKind::PurchaseReturn:
        return {{&PurchaseReturnLines, false}};
    case TradeKind::Sale:
        return {{&SaleLines, false}};
    case TradeKind::SaleReturn:
        return {{&SaleReturnLines, false}};
    case TradeKind::SaleAndReturn:
        break;
    }
    return {{&SaleLines, false}, {&SaleReturnLines, true}};
}

QString dayText(const QDate &date)
{
    return celvano::dateText(date);
}

// Joins code and name with five spaces, code first, so that codeOfListText() can read the code
// back: 3 and Nokia give "3     Nokia". Rows after the first are ignored, which suits a lookup by
// code.
QString listItem(const Rows &rows)
{
    if (rows.empty())
        return {};
    return toText(rows.front().value(0)) + QStringLiteral("     ") + toText(rows.front().value(1));
}

} // namespace

// Both records are built at the first call and live until the program ends, so a caller may keep
// the reference. Captions and kinds pair up by position: on the sale side Sale+Return comes first
// in one list and SaleAndReturn in the other. A change to one list needs the same change in the
// other.
const TradeSideInfo &tradeSide(TradeSide side)
{
    static const TradeSideInfo purchase{
        TradeSide::Purchase,
        QStringLiteral("frmPurchRep"),
        QStringLiteral("Purchase Report"),
        {QStringLiteral("Purchase"), QStringLiteral("Purchase Return")},
        {TradeKind::Purchase, TradeKind::PurchaseReturn},
        QStringLiteral("Supplier"),
        QStringLiteral("Card #"),
        PurchaseSection,
        Heading::Purchase};
    static const TradeSideInfo sale{
        TradeSide::Sale,
        QStringLiteral("frmSaleRep"),
        QStringLiteral("Sale Report"),
        {QStringLiteral("Sale+Return"), QStringLiteral("Sale"), QStringLiteral("Return")},
        {TradeKind::SaleAndReturn, TradeKind::Sale, TradeKind::SaleReturn},
        QStringLiteral("Customer"),
        QStringLiteral("Invoice #"),
        SaleSection,
        Heading::Sale};
    return side == TradeSide::Purchase ? purchase : sale;
}

// Whatever is not one of the two purchase kinds counts as a sale, so a new purchase kind has to be
// added to this test.
TradeSide sideOf(TradeKind kind)
{
    return kind == TradeKind::Purchase || kind == TradeKind::PurchaseReturn ? TradeSide::Purchase
                                                                            : TradeSide::Sale;
}

QString TradeReport::companyListQuery()
{
    return QStringLiteral("select CMP, CName from Company order by CName");
}

QString TradeReport::partyListQuery() const
{
    return m_side == TradeSide::Purchase
               ? QStringLiteral("select SID, SName from Supplier order by SName")
               : QStringLiteral("select CID, CName from Customer order by CName");
}

std::optional<qint64> TradeReport::codeOfListText(const QString &text)
{
    // The whole leading number: codes grow past four digits in a shop of some years.
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && trimmed.at(digits).isDigit())
        ++digits;
    // The flag tells a failed conversion from a real code 0. It is false for an empty run of
    // digits, as in "Ali" or "-3", and for a number too large for 64 bits.
    bool ok = false;
    const qint64 code = trimmed.left(digits).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return code;
}

QString TradeReport::companyText(Database &db, qint64 code)
{
    return listItem(
        db.rows(QStringLiteral("select CMP, CName from Company where CMP = ?"), {code}));
}

QString TradeReport::partyText(qint64 code) const
{
    return listItem(m_db.rows(m_side == TradeSide::Purchase
                                  ? QStringLiteral("select SID, SName from Supplier where SID = ?")
                                  : QStringLiteral("select CID, CName from Customer where CID = ?"),
                              {code}));
}

NumberRange TradeReport::numberRange(TradeKind kind) const
{
    QString sql;
    switch (kind) {
    case TradeKind::Purchase:
        sql = QStringLiteral("select max(CRD) from PurchM");
        break;
    case TradeKind::PurchaseReturn:
        sql = QStringLiteral("select max(Crd) from PRetM");
        break;
    case TradeKind::Sale:
        sql = QStringLiteral("select max(InvNo) from InvM");
        break;
    default: // returns alone, or with the sales
        sql = QStringLiteral("select max(InvNo) from InvR");
        break;
    }
    NumberRange range;
    range.to = toWhole(m_db.scalar(sql));
    // A latest number of 250 proposes 150 to 250; with 100 or less the range starts at 1, so it
    // does not begin at zero or below.
    range.from = range.to > 100 ? range.to - 100 : 1;
    return range;
}

// Builds one select per part and wraps them in an outer select that fits the shape. Values are
// appended in the order their question marks are written, and the two must stay in step: sales
// with returns, limited by dates and company, bind from, to and company for the sales and then the
// same three again for the returns.
BoundQuery TradeReport::query(const TradeCriteria &criteria, Shape shape) const
{
    BoundQuery result;
    QStringList selects;
    const std::vector<PartUse> parts = partsOf(criteria.kind);
    const LinePart &first = *parts.front().part;
    for (const PartUse &use : parts) {
        const LinePart &p = *use.part;
        // The sign goes before price, quantity, net and profit alike, so a returned line of 2
        // pieces and 500 net joins the sales as -2 and -500.
        const QString sign = use.negated ? QStringLiteral("-1 * ") : QString();
        // The price takes the first part's name in every part, so that the outer select can use
        // one set of names for all lines.
        QString sql = QStringLiteral("select Dat, %1, CmpName, MdName, PName, %2%3 as %4,"
                                     " %2Qty as Qty, %2Net as Net")
                          .arg(QString::fromLatin1(first.number), sign,
                               QString::fromLatin1(p.source), QString::fromLatin1(first.price));
        if (p.type)
            sql += QStringLiteral(", %1Profit as Profit, '%2' as Typ").arg(sign, p.type);
        // The condition that is always true lets each criterion below add itself with "and",
        // whether or not another came before it. SNO is read for the ordering alone and does not
        // reach the result.
        sql += QStringLiteral(", SNO from %1 where 1 = 1").arg(QString::fromLatin1(p.view));
        // A range counts only when both ends are set; one end alone is ignored, not taken as an
        // open range. The document numbers below follow the same rule.
        if (criteria.from && criteria.to) {
            sql += QStringLiteral(" and Dat >= ? and Dat <= ?");
            result.values << *criteria.from << *criteria.to;
        }
        if (criteria.company) {
            sql += QStringLiteral(" and CMP = ?");
            result.values << *criteria.company;
        }
        if (criteria.party) {
            sql += QStringLiteral(" and %1 = ?").arg(QString::fromLatin1(p.party));
            result.values << *criteria.party;
        }
        if (criteria.fromNumber && criteria.toNumber) {
            // arg() fills both places of %1, so the column is given once while two values are
            // bound.
            sql += QStringLiteral(" and %1 >= ? and %1 <= ?").arg(QString::fromLatin1(p.number));
            result.values << *criteria.fromNumber << *criteria.toNumber;
        }
        selects << sql;
    }
    // A plain union would merge lines that are alike in every column and so lower the sums; union
    // all keeps them.
    const QString lines = QStringLiteral(" from (") + selects.join(QStringLiteral(" union all ")) +
                          QStringLiteral(") u");
    const bool sale = first.type != nullptr;
    // Sums the signed lines, so 10 pieces sold and 2 returned give 8. The purchase side selects 0
    // for profit, which keeps the three columns totals() reads.
    if (shape == Shape::Totals) {
        result.sql = QStringLiteral("select sum(u.Qty), sum(u.Net), %1")
                         .arg(sale ? QStringLiteral("sum(u.Profit)") : QStringLiteral("0")) +
                     lines;
        return result;
    }
    // The list gets its date as text, the report as the stored value. The ordering below names
    // u.Dat, the inner select's date, so the list too is sorted by date and not by its text.
    const QString date = shape == Shape::List ? m_db.dialect().dateText(QStringLiteral("u.Dat"))
                                              : QStringLiteral("u.Dat");
    QString columns =
        QStringLiteral("select %1 as Dat, u.%2, u.CmpName, u.MdName, u.PName, u.%3,"
                       " u.Qty, u.Net")
            .arg(date, QString::fromLatin1(first.number), QString::fromLatin1(first.price));
    // Typ marks each line as sale or return and goes to the report alone; the list ends with
    // Profit.
    if (sale)
        columns += shape == Shape::List ? QStringLiteral(", u.Profit")
                                        : QStringLiteral(", u.Profit, u.Typ");
    // The line number keeps lines of one item on one document in their order.
    result.sql = columns + lines +
                 QStringLiteral(" order by u.Dat, u.%1, u.PName, u.SNO")
                     .arg(QString::fromLatin1(first.number));
    return result;
}

BoundQuery TradeReport::list(const TradeCriteria &criteria) const
{
    return query(criteria, Shape::List);
}

TradeTotals TradeReport::totals(const TradeCriteria &criteria) const
{
    const BoundQuery sums = query(criteria, Shape::Totals);
    const Rows rows = m_db.rows(sums.sql, sums.values);
    // A sum without grouping gives one row even when no line matches, so there is a first row to
    // read.
    const Row &row = rows.front();
    return {toNumber(row.value(0)), toNumber(row.value(1)), toNumber(row.value(2))};
}

// Gives exactly two lines, date with party and then company with number; report() takes them by
// position. With nothing set, the sale side reads "Date : All,     Customer : All" and "Company :
// All,     Invoice # All".
QStringList tradeCriteriaLines(const TradeCriteria &criteria)
{
    const bool purchase = sideOf(criteria.kind) == TradeSide::Purchase;
    const QString date = criteria.from && criteria.to
                             ? QStringLiteral("From Date:") + dayText(*criteria.from) +
                                   QStringLiteral(" To Date: ") + dayText(*criteria.to)
                             : QStringLiteral("Date : All");
    QString party;
    if (purchase)
        party = criteria.party ? QStringLiteral("Supplire : ") + criteria.partyText
                               : QStringLiteral("Supplier : All");
    else
        party = criteria.party ? QStringLiteral("Customer : ") + criteria.partyText
                               : QStringLiteral("Customer : All");
    const QString company = criteria.company ? QStringLiteral("Company : ") + criteria.companyText
                                             : QStringLiteral("Company : All");
    QString number;
    if (criteria.fromNumber && criteria.toNumber)
        number = (purchase ? QStringLiteral("From Crd :") : QStringLiteral("From Inv# :")) +
                 QString::number(*criteria.fromNumber) + QStringLiteral(" To : ") +
                 QString::number(*criteria.toNumber);
    else
        number = purchase ? QStringLiteral("Card # All") : QStringLiteral("Invoice # All");
    const QString gap = QStringLiteral(",     ");
    return {date + gap + party, company + gap + number};
}

TradeCriteria tradeCriteria(Database &db, TradeSide side, const TradeOptions &options)
{
    const auto fail = [](const QString &text) { throw std::runtime_error(text.toStdString()); };
    const auto number = [&](const QString &option, const QString &text) {
        // codeOfListText() stops at the first character that is not a digit, so the lengths are
        // compared to refuse anything after the number: "12a" gives 12, two characters against
        // three. Leading zeros are refused the same way, "007" being longer than "7".
        const std::optional<qint64> value = TradeReport::codeOfListText(text);
        if (!value || text.trimmed().size() != QString::number(*value).size())
            fail(QStringLiteral("--%1 needs a number.").arg(option));
        return *value;
    };
    const bool purchase = side == TradeSide::Purchase;
    const QString kind = options.kind.isEmpty() ? (purchase ? "purchase" : "both") : options.kind;
    TradeCriteria c;
    // The word "return" belongs to both sides and means the side's own return kind. Names must
    // match exactly, in small letters.
    if (purchase && (kind == "purchase" || kind == "return"))
        c.kind = kind == "purchase" ? TradeKind::Purchase : TradeKind::PurchaseReturn;
    else if (!purchase && (kind == "both" || kind == "sale" || kind == "return"))
        c.kind = kind == "both"   ? TradeKind::SaleAndReturn
                 : kind == "sale" ? TradeKind::Sale
                                  : TradeKind::SaleReturn;
    else
        fail(purchase ? QStringLiteral("--kind is purchase or return.")
                      : QStringLiteral("--kind is both, sale or return."));
    c.from = options.from;
    c.to = options.to;
    const TradeReport report(db, side);
    if (!options.company.isEmpty()) {
        // The code limits the lines even when no company has it; only the text looked up for
        // printing is then empty.
        c.company = number(QStringLiteral("company"), options.company);
        c.companyText = TradeReport::companyText(db, *c.company);
    }
    if (!options.party.isEmpty()) {
        c.party = number(purchase ? QStringLiteral("supplier") : QStringLiteral("customer"),
                         options.party);
        c.partyText = report.partyText(*c.party);
    }
    // One number given makes both required. The missing one is empty text, which number() refuses,
    // so --from-no alone ends with "--to-no needs a number."
    if (!options.fromNumber.isEmpty() || !options.toNumber.isEmpty()) {
        c.fromNumber = number(QStringLiteral("from-no"), options.fromNumber);
        c.toNumber = number(QStringLiteral("to-no"), options.toNumber);
    }
    return c;
}

// Lines, criteria texts and title all come from the same criteria, so the header agrees with the
// lines below it. The query is only placed in the request here, not run.
ReportRequest TradeReport::report(const TradeCriteria &criteria, bool withHeading) const
{
    const BoundQuery lines = query(criteria, Shape::Report);
    const QStringList criteriaLines = tradeCriteriaLines(criteria);
    ReportRequest request;
    request.query = lines.sql;
    request.values = lines.values;
    request.withHeading = withHeading;
    request.set = {{QStringLiteral("Label6"), criteriaLines.value(0)},
                   {QStringLiteral("Label11"), criteriaLines.value(1)}};
    switch (criteria.kind) {
    case TradeKind::Purchase:
    case TradeKind::PurchaseReturn:
        request.layout = QStringLiteral("rptPurchRep");
        request.set.push_back(
            {QStringLiteral("Label13"), criteria.kind == TradeKind::Purchase
                                            ? QStringLiteral("Purchase Report")
                                            : QStringLiteral("Purchase Return Report")});
        break;
    case TradeKind::Sale:
    case TradeKind::SaleReturn:
    case TradeKind::SaleAndReturn:
        request.layout = QStringLiteral("rptSaleRep");
        // Sales with their returns are a sale report, netted; only returns alone are
        // a return report.
        request.set.push_back({QStringLiteral("Label13"), criteria.kind == TradeKind::SaleReturn
                                                              ? QStringLiteral("Sale Return Report")
                                                              : QStringLiteral("Sale Report")});
        // Plain sales and sales with returns share the title "Sale Report"; this line tells them
        // apart.
        request.set.push_back({QStringLiteral("Label15"),
                               QStringLiteral("Sale Type: ") +
                                   (criteria.kind == TradeKind::Sale         ? "Sale "
                                    : criteria.kind == TradeKind::SaleReturn ? "Return "
                                                                             : "Sale and Return")});
        break;
    }
    return request;
}

} // namespace celvano
