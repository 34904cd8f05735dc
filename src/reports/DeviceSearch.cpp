/*
 * Finds a handset by IMEI and follows it through the four kinds of document. An IMEI is first
 * resolved to item codes; history then reads the lines of those codes with one union over the four
 * pairs of tables and sorts the rows into a list per tab. recordReport touches no database: it
 * only builds the request that prints one document. The differences between the kinds sit in the
 * table behind info, which the queries and headings draw on.
 */
#include "reports/DeviceSearch.h"

#include "foundation/Database.h"
#include "foundation/Display.h"

#include <QSqlQuery>

#include <map>

namespace celvano::devicesearch {

namespace {

// What tells the four kinds of document apart: the view of their lines, the number
// and party columns, and what the printed record says.
struct TabInfo
{
    const char *lines;
    const char *master;
    const char *view;
    const char *number;
    const char *partyCode;
    const char *partyName;
    const char *partyHeading;
    const char *status;
};

// The tab's value is the index, so the entries must stand in the order of the Tab enum, and a new
// tab needs its entry at the same position.
const TabInfo &info(Tab tab)
{
    static const TabInfo tabs[] = {
        {"Purchase", "PurchM", "QStockIn", "CRD", "SID", "SName", "Supplier Details",
         "Mobile Purchased from Supplier"},
        {"Invoice", "InvM", "QInvoice", "InvNo", "CID", "CName", "Customet Details",
         "Mobile Sold to Customer"},
        {"PReturn", "PRetM", "QStockRet", "Crd", "SID", "SName", "Supplier Details",
         "Mobile Returned to Supplier"},
        {"InvoiceR", "InvR", "QInvoiceR", "InvNo", "CID", "CName", "Customet Details",
         "Mobile Returned by Customer"},
    };
    return tabs[int(tab)];
}

// Expects the queried view under the alias v and takes four bound values, which fourTimes
// supplies.
const QString ImeiCondition =
    QStringLiteral("(v.IME1 = ? or v.IME2 = ? or v.IME3 = ? or v.IME4 = ?)");

QVariantList fourTimes(const QString &imei)
{
    return {imei, imei, imei, imei};
}

// The items whose IMEI (any of the four) is the text, oldest first: code, PName,
// company, model, IME1..IME4.
Rows itemsOf(Database &db, const QString &text)
{
    return db.rows("select v.RNDT, v.PName, v.CName, v.MdName, v.IME1, v.IME2, v.IME3, v.IME4"
                   " from QDevDetail v where " +
                       ImeiCondition + " order by v.RNDT",
                   fourTimes(text));
}

// Several items can share the IMEI; the first row, the one with the lowest code, names the device.
std::optional<Device> deviceIn(const Rows &items)
{
    if (items.empty())
        return std::nullopt;
    const Row &row = items.front();
    return Device{toText(row.value(1)), toText(row.value(2)), toText(row.value(3))};
}

} // namespace

std::optional<Device> deviceOf(Database &db, const QString &imei)
{
    const QString text = imei.trimmed();
    if (text.size() < LeastImeiLength)
        return std::nullopt;
    return deviceIn(itemsOf(db, text));
}

QStringList listHeadings(Tab tab)
{
    const TabInfo &t = info(tab);
    QStringList names{QStringLiteral("Dat"), QString::fromLatin1(t.number),
                      QString::fromLatin1(t.partyCode), QString::fromLatin1(t.partyName)};
    // These names and the four above match, in order, the 15 cells that history puts in a row; a
    // change to one needs the same change to the other.
    for (const char *name : {"CNIC", "Address", "Contact", "CmpName", "MdName", "PName", "IME1",
                             "IME2", "IME3", "IME4", "Cost"})
        names << QString::fromLatin1(name);
    return names;
}

History history(Database &db, const QString &imei, const QDate &from, const QDate &to)
{
    History found;
    const QString text = imei.trimmed();
    if (text.size() < LeastImeiLength)
        return found;
    const Rows items = itemsOf(db, text);
    found.device = deviceIn(items);
    // Without items the in (...) list below would be empty, so the tabs' lists are left empty
    // here.
    if (items.empty())
        return found;

    // The lines of the items by their code (every line table has an index on it) with
    // their document's header; what the item is, is known already.
    QStringList marks;
    QVariantList codes;
    // The pointers lead into items, which must stay unchanged while the rows are built.
    std::map<QString, const Row *> itemByCode;
    for (const Row &item : items) {
        marks << QStringLiteral("?");
        codes << item.value(0);
        itemByCode[toText(item.value(0))] = &item;
    }
    QStringList branches;
    QVariantList values;
    for (const Tab tab : AllTabs) {
        const TabInfo &t = info(tab);
        branches << QStringLiteral(
                        "select %1 as Tab, m.Dat as Stored, m.%2 as Number, m.%3, m.%4, m.CNIC,"
                        " m.Address, m.Contact, l.RNDT, l.Cost, l.SNO from %5 l inner join %6 m"
                        " on m.%2 = l.%2 where l.RNDT in (%7) and m.Dat >= ? and m.Dat <= ?")
                        .arg(QString::number(int(tab)), QString::fromLatin1(t.number),
                             QString::fromLatin1(t.partyCode), QString::fromLatin1(t.partyName),
                             QString::fromLatin1(t.lines), QString::fromLatin1(t.master),
                             marks.join(QStringLiteral(", ")));
        // Placeholders are filled by position, so each branch adds its own codes and dates in the
        // order its text names them: two items make 2 + 2 values a branch and 16 in all.
        values << codes << from << to;
    }
    // Stored is the date as the database holds it, so the order is by date and not by the
    // displayed text.
    QSqlQuery q = db.exec(branches.join(QStringLiteral(" union all ")) +
                              QStringLiteral(" order by Tab, Stored desc, Number desc, SNO"),
                          values);
    while (q.next()) {
        QVariantList row;
        row.reserve(15);
        // The date as the screens show it (formatting it here keeps the statement short
        // to prepare, which is most of its time).
        row << dateText(q.value(1));
        for (int c = 2; c <= 7; ++c)
            row << q.value(c);
        // at() finds its key because the query admits only codes taken from these same items.
        const Row &item = *itemByCode.at(toText(q.value(8)));
        row << item.value(2) << item.value(3) << item.value(1);
        for (int c = 4; c <= 7; ++c)
            row << item.value(c);
        // The cost comes from the document's line, so an item can show a different cost in each
        // tab.
        row << q.value(9);
        found.lists[size_t(q.value(0).toInt())].push_back(std::move(row));
    }
    return found;
}

ReportRequest recordReport(Tab tab, qint64 number, qint64 party, const QString &imei,
                           bool withHeading)
{
    const TabInfo &t = info(tab);
    ReportRequest request;
    request.layout = QStringLiteral("rptSearchDev");
    request.query =
        QStringLiteral("select v.PName, v.CmpName, v.MdName, v.IME1, v.IME2, v.IME3,"
                       " v.IME4, v.%1, v.Address, v.CNIC, v.Contact, v.Dat, v.STime,"
                       " v.%2 from %3 v where v.%2 = ? and v.%4 = ? and %5"
                       " order by v.SNO")
            .arg(QString::fromLatin1(t.partyName), QString::fromLatin1(t.number),
                 QString::fromLatin1(t.view), QString::fromLatin1(t.partyCode), ImeiCondition);
    // The order follows the placeholders: number, party, then the four IMEI columns. The text is
    // trimmed as in history, so both match the same items.
    request.values = QVariantList{number, party} + fourTimes(imei.trimmed());
    request.withHeading = withHeading;
    request.set = {{QStringLiteral("Label8"), QString::fromLatin1(t.partyHeading)},
                   {QStringLiteral("Label19"), QString::fromLatin1(t.status)}};
    return request;
}

} // namespace celvano::devicesearch
