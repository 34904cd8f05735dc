/*
 * Keeps the five master lists: it checks and stores records, guards deletion, and supplies grid
 * queries, report requests and look-ups. A shared table of list descriptions drives the generic
 * work, so one write routine serves all the save methods and one remove serves every list. A save
 * goes from the field checks to write, which decides between update and insert inside a
 * transaction and hands back the number used. For a party whose type changed, the same transaction
 * also recomputes the ledger. The grid and report builders run nothing themselves; they return SQL
 * for the caller to execute.
 */
#include "masterdata/MasterData.h"

#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "foundation/Routines.h"

#include <array>

namespace celvano {

namespace {

// A place where another table stores a record's number; inUse counts matching rows there.
struct Reference
{
    const char *table;
    const char *column;
};

// What write, remove, inUse and party need to build their SQL for a list. These names go into the
// statements as text, so they must be fixed names and never typed input.
struct ListInfo
{
    QString table;
    QString key;
    QStringList columns;               // written by save, in the order of its values
    std::vector<Reference> references; // rows that keep the record from being deleted
};

// The entries are picked by the enum's number, so their order must follow MasterList: Supplier is
// 2 and takes the third entry. Reordering either side alone would send records to the wrong table.
const ListInfo &info(MasterList list)
{
    static const std::array<ListInfo, 5> lists{{
        {"Company", "CMP", {"CName"}, {{"DevModels", "CMP"}, {"Devices", "CMP"}}},
        {"DevModels", "MdID", {"MdName", "Cmp"}, {{"Devices", "MDID"}}},
        {"Supplier",
         "SID",
         {"SName", "Address", "Contact", "CNIC", "Typ"},
         {{"PurchM", "SID"}, {"PRetM", "SID"}, {"SuppAcc", "SID"}}},
        {"Customer",
         "CID",
         {"CName", "Address", "Contact", "CNIC", "Typ"},
         {{"InvM", "CID"}, {"InvR", "CID"}, {"CustAcc", "CID"}}},
        {"Category", "CTID", {"CatName"}, {{"Devices", "CTID"}}},
    }};
    return lists[size_t(list)];
}

bool isParty(MasterList list)
{
    return list == MasterList::Supplier || list == MasterList::Customer;
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

Refusal warning(const char *text, const char *title, const char *focus)
{
    return {QString::fromLatin1(text), QString::fromLatin1(title), MessageIcon::Warning,
            QString::fromLatin1(focus)};
}

// The name column is used in both the select list and the ordering, hence %3 twice. Passing all
// four texts to one arg call fills them in a single pass, so a percent sign inside an inserted
// text is not taken for a marker. The SQL expects one bound value, the name pattern.
QString partyGridSql(const char *table, const char *id, const char *name)
{
    return QStringLiteral("select %2, %3, Address, Contact, CNIC, Balance, Typ from %1 where %4 "
                          "order by lower(%3), %2")
        .arg(QLatin1String(table), QLatin1String(id), QLatin1String(name),
             Dialect::likeNoCase(QLatin1String(name)));
}

QString nameOf(Database &db, const QString &sql, qint64 number)
{
    return toText(db.scalar(sql, {number}));
}

} // namespace

// Nothing is reserved here, so two computers can be offered the same number; write settles that
// when the record is saved.
qint64 MasterData::nextNumber(MasterList list) const
{
    return NextNo(m_db, info(list).table, info(list).key);
}

// Picks between update and insert from the number, its use and what the table holds. With 7
// already stored, a held 7 updates that row, while a proposed 7 gets a fresh number and is
// inserted. If 7 is not stored, either use inserts under 7. The values must come in the order of
// the list's columns.
qint64 MasterData::write(MasterList list, qint64 number, NumberUse use, const QVariantList &values)
{
    const ListInfo &l = info(list);
    // Starts over with the next number when another computer adds the same number
    // at the same moment (the key is unique).
    return m_db.posting([&] {
        // A copy made inside the block, so that a repeated attempt begins again from the caller's
        // number and not from one picked earlier.
        qint64 n = number;
        bool exists = n > 0 && CountWhere(m_db, l.table, l.key + " = ?", {n}) > 0;
        if (n <= 0 || (exists && use == NumberUse::Proposed)) {
            n = NextNo(m_db, l.table, l.key);
            // The fresh number has no row yet, so the insert branch must follow.
            exists = false;
        }
        if (exists) {
            // The old type has to be read before the update overwrites it, or the comparison below
            // could never see a change.
            const QVariant kindBefore =
                isParty(list)
                    ? m_db.scalar("select Typ from " + l.table + " where " + l.key + " = ?", {n})
                    : QVariant();
            // Joining puts the marker between the names and the last one is added by hand: MdName
            // and Cmp become "MdName = ?, Cmp = ?". The record number is bound last, for the where
            // clause.
            m_db.run("update " + l.table + " set " + l.columns.join(" = ?, ") + " = ? where " +
                         l.key + " = ?",
                     values + QVariantList{n});
            // A party turned walk-in owes nothing from now on, and one turned regular
            // owes its ledger again: its running balances follow its kind at once.
            if (isParty(list) && toWhole(kindBefore) != toWhole(values.value(4)))
                recomputeParty(list, int(n));
        } else {
            // The key goes in front of the list's own columns, and the row is built in the same
            // order, so names and values stay paired.
            QStringList columns = QStringList{l.key} + l.columns;
            QVariantList row = QVariantList{n} + values;
            // Balance is not among the columns that save writes, so an update leaves it alone and
            // only a new party gets the starting 0.
            if (isParty(list)) {
                columns << QStringLiteral("Balance");
                row << 0;
            }
            // One marker per column: a model has MdID, MdName and Cmp, which gives "?, ?, ?".
            const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(", ");
            m_db.run("insert into " + l.table + " (" + columns.join(", ") + ") values (" + marks +
                         ")",
                     row);
        }
        return n;
    });
}

// Called from inside the transaction in write, after the new type is stored, so the type and the
// recomputed balance are kept or dropped together.
void MasterData::recomputeParty(MasterList list, int party)
{
    int first = 1;
    if (list == MasterList::Supplier)
        RecalcSupplierLedger(m_db, first, party);
    else
        RecalcCustomerLedger(m_db, first, party);
}

Check MasterData::save(CompanyRecord &company, NumberUse use)
{
    if (blank(company.name))
        return warning("Enter Company Name please.", "Company", "Text2");
    company.name = company.name.trimmed();
    // The number written may differ from the one passed in, so it is put back into the record for
    // the screen to hold in later saves.
    company.number = write(MasterList::Company, company.number, use, {company.name});
    return std::nullopt;
}

// The company is checked before the name, so when both are missing the refusal points at Combo1.
Check MasterData::save(ModelRecord &model, NumberUse use)
{
    if (model.company <= 0)
        return warning("Enter Company Name please.", "Company", "Combo1");
    if (blank(model.name))
        return warning("Enter Model Name please.", "Model", "Text4");
    model.name = model.name.trimmed();
    model.number = write(MasterList::Model, model.number, use, {model.name, model.company});
    return std::nullopt;
}

Check MasterData::save(CategoryRecord &category, NumberUse use)
{
    if (blank(category.name))
        return warning("Enter Category Name please.", "Category", "Text18");
    category.name = category.name.trimmed();
    category.number = write(MasterList::Category, category.number, use, {category.name});
    return std::nullopt;
}

// Nothing in the record changes until all four texts have passed, so a refused save leaves the
// entry as it was typed.
Check MasterData::save(MasterList list, PartyRecord &party, NumberUse use)
{
    Q_ASSERT(isParty(list));
    const bool supplier = list == MasterList::Supplier;
    // Each entry pairs a pointer into the record with its refusal, so the second loop trims the
    // caller's own fields. The order decides which box is named first when several are blank.
    const std::pair<QString *, Refusal> required[] = {
        {&party.name, warning("Enter Name please.", "Name", supplier ? "Text6" : "Text8")},
        {&party.address,
         warning("Enter Address please.", "Address", supplier ? "Text10" : "Text13")},
        {&party.contact,
         warning("Enter Contact please.", "Contact", supplier ? "Text11" : "Text14")},
        {&party.cnic, warning("Enter CNIC please.", "CNIC", supplier ? "Text12" : "Text15")},
    };
    for (const auto &[text, refusal] : required)
        if (blank(*text))
            return refusal;
    for (const auto &[text, refusal] : required)
        *text = text->trimmed();
    // The type must stay fifth, because write compares the value at index 4 with the stored Typ.
    party.number = write(list, party.number, use,
                         {party.name, party.address, party.contact, party.cnic, party.type});
    return std::nullopt;
}

// Stops at the first table that holds a reference; a supplier, for instance, is looked for in
// PurchM, then PRetM, then SuppAcc.
bool MasterData::inUse(MasterList list, qint64 number) const
{
    for (const Reference &ref : info(list).references)
        if (CountWhere(m_db, ref.table, QLatin1String(ref.column) + " = ?", {number}) > 0)
            return true;
    return false;
}

// An empty result here means a silent refusal, not permission to delete.
Check MasterData::inUseMessage(MasterList list)
{
    if (list != MasterList::Category)
        return std::nullopt;
    return Refusal{
        "The selected category is in use. Can't delete.", "Delete", MessageIcon::Error, {}};
}

// False means that the record is in use. A number with no row still gives true, since the delete
// then simply affects nothing.
bool MasterData::remove(MasterList list, qint64 number)
{
    const ListInfo &l = info(list);
    return m_db.posting([&] {
        if (inUse(list, number))
            return false;
        m_db.run("delete from " + l.table + " where " + l.key + " = ?", {number});
        return true;
    });
}

// Each query has a single marker, filled by the same name pattern, so the search narrows every
// list and not just the parties.
BoundQuery MasterData::gridQuery(MasterList list, const QString &search)
{
    const QVariantList pattern{Dialect::containsPattern(search.trimmed())};
    switch (list) {
    case MasterList::Company:
        return {"select Cmp, CName from Company where " + Dialect::likeNoCase("CName") +
                    " order by CMP",
                pattern};
    case MasterList::Model:
        // The inner join drops a model whose company row is missing; models uses a left join and
        // still lists it.
        return {"select DevModels.MdID, DevModels.MdName, DevModels.Cmp, Company.CName"
                " from Company inner join DevModels on Company.CMP = DevModels.Cmp where " +
                    Dialect::likeNoCase("DevModels.MdName") +
                    " order by lower(DevModels.MdName), DevModels.MdID",
                pattern};
    case MasterList::Supplier:
        return {partyGridSql("Supplier", "SID", "SName"), pattern};
    case MasterList::Customer:
        return {partyGridSql("Customer", "CID", "CName"), pattern};
    case MasterList::Category:
        return {"select CTID, CatName from Category where " + Dialect::likeNoCase("CatName") +
                    " order by lower(CatName), CTID",
                pattern};
    }
    return {};
}

// Selects the same columns as the company grid but sorts by name, with the number deciding between
// equal names.
BoundQuery MasterData::companyListQuery(const QString &search)
{
    return {"select CMP, CName from Company where " + Dialect::likeNoCase("CName") +
                " order by lower(CName), CMP",
            {Dialect::containsPattern(search.trimmed())}};
}

// Layout and query belong together, as each layout name is also the key by which the overload
// below finds the report.
std::optional<ReportRequest> MasterData::report(MasterList list, bool withHeading)
{
    ReportRequest request;
    request.withHeading = withHeading;
    switch (list) {
    case MasterList::Company:
        request.layout = QStringLiteral("rptCompany");
        request.query = QStringLiteral("select CMP, CName from Company order by CMP");
        break;
    case MasterList::Model:
        request.layout = QStringLiteral("rptModels");
        request.query =
            QStringLiteral("select DevModels.MdID, DevModels.MdName, DevModels.Cmp, Company.CName"
                           " from Company inner join DevModels on Company.CMP = DevModels.Cmp"
                           " order by lower(DevModels.MdName), DevModels.MdID");
        break;
    case MasterList::Supplier:
        request.layout = QStringLiteral("rptSupplier");
        request.query = QStringLiteral(
            "select SID, SName, Address, Contact, CNIC, Balance from Supplier order by SID");
        break;
    case MasterList::Customer:
        request.layout = QStringLiteral("rptCustomer");
        request.query = QStringLiteral(
            "select CID, CName, Address, Contact, CNIC, Balance from Customer order by CID");
        break;
    case MasterList::Category:
        request.layout = QStringLiteral("rptCategory");
        request.query = QStringLiteral("select CTID, CatName from Category order by CTID");
        break;
    }
    return request;
}

// Builds the requests in turn and returns the one whose layout matches: rptSupplier is found
// third, after the company and model requests are dropped. An unknown name gives no request.
std::optional<ReportRequest> MasterData::report(const QString &name, bool withHeading)
{
    for (MasterList list : {MasterList::Company, MasterList::Model, MasterList::Supplier,
                            MasterList::Customer, MasterList::Category}) {
        std::optional<ReportRequest> request = report(list, withHeading);
        if (request && request->layout == name)
            return request;
    }
    return std::nullopt;
}

// These must match the layout names set in report, because addMasterDataReports dereferences the
// result for each of them without a check.
QStringList MasterData::reportNames()
{
    return {"rptCompany", "rptModels", "rptSupplier", "rptCustomer", "rptCategory"};
}

QString MasterData::companyName(qint64 number) const
{
    return nameOf(m_db, "select CName from Company where CMP = ?", number);
}

QString MasterData::modelName(qint64 number) const
{
    return nameOf(m_db, "select MdName from DevModels where MdID = ?", number);
}

QString MasterData::categoryName(qint64 number) const
{
    return nameOf(m_db, "select CatName from Category where CTID = ?", number);
}

std::vector<CompanyRecord> MasterData::companies(const QString &search) const
{
    const BoundQuery query = companyListQuery(search);
    std::vector<CompanyRecord> out;
    for (const Row &row : m_db.rows(query.sql, query.values))
        out.push_back({toWhole(row.value(0)), toText(row.value(1))});
    return out;
}

// The company number in each record is the argument itself, so only the company's name has to come
// from the join.
std::vector<ModelRecord> MasterData::models(qint64 company) const
{
    std::vector<ModelRecord> out;
    for (const Row &row :
         m_db.rows("select DevModels.MdID, DevModels.MdName, Company.CName"
                   " from DevModels left join Company on Company.CMP = DevModels.Cmp"
                   " where DevModels.Cmp = ? order by lower(DevModels.MdName), "
                   "DevModels.MdID",
                   {company}))
        out.push_back({toWhole(row.value(0)), toText(row.value(1)), company, toText(row.value(2))});
    return out;
}

std::vector<CategoryRecord> MasterData::categories() const
{
    std::vector<CategoryRecord> out;
    for (const Row &row :
         m_db.rows("select CTID, CatName from Category order by lower(CatName), CTID"))
        out.push_back({toWhole(row.value(0)), toText(row.value(1))});
    return out;
}

// The positions follow the select: the key at 0, the five list columns at 1 to 5, with Typ last,
// and Balance at 6. A column added to the party lists shifts the balance.
std::optional<PartyRecord> MasterData::party(MasterList list, qint64 number) const
{
    Q_ASSERT(isParty(list));
    const ListInfo &l = info(list);
    const Rows rows = m_db.rows("select " + l.key + ", " + l.columns.join(", ") +
                                    ", Balance from " + l.table + " where " + l.key + " = ?",
                                {number});
    if (rows.empty())
        return std::nullopt;
    const Row &r = rows.front();
    return PartyRecord{toWhole(r.value(0)), toText(r.value(1)), toText(r.value(2)),
                       toText(r.value(3)),  toText(r.value(4)), int(toWhole(r.value(5))),
                       toWhole(r.value(6))};
}

// The leading digit is what partyTypeOf reads back, so it must stay the first character of each
// item.
QStringList partyTypeItems()
{
    return {QStringLiteral("0        Regular"), QStringLiteral("1        Counter")};
}

// Any text that does not begin with 1, empty text included, counts as regular.
int partyTypeOf(const QString &listText)
{
    return listText.startsWith(QLatin1Char('1')) ? CounterParty : RegularParty;
}

// Reads digits from the left until another character: "305  Name" goes 3, 30, 305 and stops at the
// space. A leading space gives 0, which the model save refuses as no company chosen.
qint64 companyNumberOf(const QString &listText)
{
    // The whole leading number counts, however many digits it has.
    qint64 number = 0;
    for (const QChar c : listText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        number = number * 10 + (c.unicode() - '0');
    }
    return number;
}

} // namespace celvano
