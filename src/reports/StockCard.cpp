#include "reports/StockCard.h"

#include "foundation/Database.h"
#include "foundation/Dialect.h"
#include "foundation/Routines.h"

namespace celvano::stockcard {

namespace {

// The joins leave out items whose company, model (of that company) or category is gone.
const QString ListJoins =
    QStringLiteral(" from Category g inner join Devices d on g.CTID = d.CTID"
                   " inner join Company c on c.CMP = d.CMP"
                   " inner join DevModels m on m.MdID = d.MDID and m.Cmp = c.CMP where 1 = 1");

// The same rows, read company by company in the list's order (companies by name, each
// one's items by name through their index), so that a screenful is read without
// sorting every item first: SQLite keeps a cross join's order. A search, which finds
// few items among many, is left to the engine's own plan.
const QString OrderedListJoins =
    QStringLiteral(" from Company c cross join Devices d"
                   " inner join DevModels m on m.MdID = d.MDID and m.Cmp = c.CMP"
                   " inner join Category g on g.CTID = d.CTID where c.CMP = d.CMP");

// A clerk searching by name types a few letters or a model number ("3310", "N95"); a
// run of at least MinImeiDigits digits and nothing else is an IMEI scanned or typed
// whole (15 digits) or a serial, never the beginning of an item's name worth a search.
constexpr qsizetype MinImeiDigits = 8;

bool looksLikeImei(const QString &text)
{
    if (text.size() < MinImeiDigits)
        return false;
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return false;
    }
    return true;
}

BoundQuery condition(const Filter &filter)
{
    BoundQuery where;
    if (filter.company) {
        where.sql += QStringLiteral(" and c.CMP = ?");
        where.values << *filter.company;
    }
    const QString text = filter.search.trimmed();
    if (looksLikeImei(text)) {
        // Only the indexed IMEI columns: a name's beginning cannot be served by an index,
        // and testing it would read every item.
        where.sql += QStringLiteral(" and (d.IME1 = ? or d.IME2 = ? or d.IME3 = ? or d.IME4 = ?)");
        where.values << text << text << text << text;
    } else if (!text.isEmpty()) {
        // The name by its beginning, an IMEI only whole.
        where.sql += " and (" + Dialect::likeNoCase(QStringLiteral("d.PName")) +
                     " or d.IME1 = ? or d.IME2 = ? or d.IME3 = ? or d.IME4 = ?)";
        where.values << Dialect::startsPattern(text) << text << text << text << text;
    }
    return where;
}

Refusal warning(const char *text, const char *title, const char *focus = "")
{
    return {QString::fromLatin1(text), QString::fromLatin1(title), MessageIcon::Warning,
            QString::fromLatin1(focus)};
}

} // namespace

BoundQuery listQuery(const Filter &filter)
{
    const BoundQuery where = condition(filter);
    return {"select c.CMP, c.CName, m.MdID, m.MdName, d.PName, d.IME1, d.IME2, d.IME3, d.IME4,"
            " d.Qty, d.Cost, d.Sale, case when d.ITM = 0 then 'Mob' else 'Acc' end as Type,"
            " d.RNDT, g.CTID, g.CatName" +
                (filter.search.trimmed().isEmpty() ? OrderedListJoins : ListJoins) + where.sql +
                " order by c.CName, c.CMP, d.PName, d.RNDT",
            where.values};
}

qint64 itemCount(Database &db, const Filter &filter)
{
    const BoundQuery where = condition(filter);
    return toWhole(db.scalar("select count(*)" + ListJoins + where.sql, where.values));
}

QString companyFilterQuery()
{
    return QStringLiteral("select CName, CMP from Company order by CName");
}

QString companyListQuery()
{
    return QStringLiteral("select CMP, CName from Company order by CName");
}

BoundQuery modelListQuery(qint64 company)
{
    return {QStringLiteral("select MdID, MdName from DevModels where Cmp = ? order by MdName"),
            {company}};
}

QString categoryListQuery()
{
    return QStringLiteral("select CTID, CatName from Category order by CatName");
}

std::optional<qint64> codeAtEnd(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype start = trimmed.size();
    while (start > 0 && trimmed.at(start - 1).isDigit())
        --start;
    bool ok = false;
    const qint64 code = trimmed.mid(start).toLongLong(&ok);
    return ok ? std::optional<qint64>(code) : std::nullopt;
}

Check checkItem(const ItemEdit &edit)
{
    if (edit.code.trimmed().isEmpty())
        return warning("Select an item from the list.", "Item?");
    if (!edit.company)
        return warning("Add a company for the items.", "Company?");
    if (!edit.model)
        return warning("Add a model for the items.", "Model?");
    if (edit.name.trimmed().isEmpty())
        return warning("Write item name.", "Name?", "Text3");
    if (!edit.category)
        return warning("Add a category for the items.", "Category?");
    const double cost = readNumber(edit.cost);
    const double sale = readNumber(edit.sale);
    if (cost == 0)
        return warning("Enter a valid Cost price for the selected item.", "Cost Price?", "Text4");
    if (sale == 0)
        return warning("Enter a valid Sale price for the selected item.", "Sale Price?", "Text5");
    if (sale < cost)
        return warning("Sale price should not be lesser than Cost price.", "Price?", "Text5");
    return std::nullopt;
}

Check saveItem(Database &db, const ItemEdit &edit)
{
    if (Check refused = checkItem(edit))
        return refused;
    const int changed =
        db.run("update Devices set PName = ?, CMP = ?, MDID = ?, CTID = ?, Cost = ?, Sale = ?"
               " where RNDT = ?",
               {edit.name.trimmed(), *edit.company, *edit.model, *edit.category,
                readNumber(edit.cost), readNumber(edit.sale), edit.code});
    if (changed == 0)
        return Refusal{QStringLiteral("Item does not exist."),
                       QStringLiteral("Item?"),
                       MessageIcon::Error,
                       {}};
    return std::nullopt;
}

} // namespace celvano::stockcard
