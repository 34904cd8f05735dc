#include "reports/DeviceSearch.h"

#include "foundation/Database.h"

namespace celvano::devicesearch {

namespace {

// What tells the four kinds of document apart: the view of their lines, the number
// and party columns, and what the printed record says.
struct TabInfo
{
    const char *view;
    const char *number;
    const char *partyCode;
    const char *partyName;
    const char *partyHeading;
    const char *status;
};

const TabInfo &info(Tab tab)
{
    static const TabInfo tabs[] = {
        {"QStockIn", "CRD", "SID", "SName", "Supplier Details", "Mobile Purchased from Supplier"},
        {"QInvoice", "InvNo", "CID", "CName", "Customet Details", "Mobile Sold to Customer"},
        {"QStockRet", "Crd", "SID", "SName", "Supplier Details", "Mobile Returned to Supplier"},
        {"QInvoiceR", "InvNo", "CID", "CName", "Customet Details", "Mobile Returned by Customer"},
    };
    return tabs[int(tab)];
}

const QString ImeiCondition =
    QStringLiteral("(v.IME1 = ? or v.IME2 = ? or v.IME3 = ? or v.IME4 = ?)");

QVariantList fourTimes(const QString &imei)
{
    return {imei, imei, imei, imei};
}

} // namespace

std::optional<Device> deviceOf(Database &db, const QString &imei)
{
    const QString text = imei.trimmed();
    if (text.size() < LeastImeiLength)
        return std::nullopt;
    const Rows rows = db.rows("select v.PName, v.CName, v.MdName from QDevDetail v where " +
                                  ImeiCondition + " order by v.RNDT",
                              fourTimes(text));
    if (rows.empty())
        return std::nullopt;
    const Row &row = rows.front();
    return Device{toText(row.value(0)), toText(row.value(1)), toText(row.value(2))};
}

QStringList itemCodes(Database &db, const QString &imei)
{
    QStringList codes;
    for (const Row &row : db.rows("select RNDT from Devices where IME1 = ? or IME2 = ? or"
                                  " IME3 = ? or IME4 = ? order by RNDT",
                                  fourTimes(imei.trimmed())))
        codes << toText(row.value(0));
    return codes;
}

BoundQuery listQuery(Database &db, Tab tab, const QStringList &codes, const QDate &from,
                     const QDate &to)
{
    const TabInfo &t = info(tab);
    const QString number = QString::fromLatin1(t.number);
    // The lines of the items by their code, which every line table has an index on.
    QStringList marks;
    QVariantList values;
    for (const QString &code : codes) {
        marks << QStringLiteral("?");
        values << code;
    }
    const QString items =
        codes.isEmpty() ? QStringLiteral("1 = 0") : "v.RNDT in (" + marks.join(", ") + ")";
    // Dates are shown as text; the order is by the stored date, named with its view.
    values << from << to;
    return {QStringLiteral(
                "select %1 as Dat, v.%2, v.%3, v.%4, v.CNIC, v.Address, v.Contact, v.CmpName,"
                " v.MdName, v.PName, v.IME1, v.IME2, v.IME3, v.IME4, v.Cost from %5 v where %6"
                " and v.Dat >= ? and v.Dat <= ? order by v.Dat desc, v.%2 desc, v.SNO")
                .arg(db.dialect().dateText(QStringLiteral("v.Dat")), number,
                     QString::fromLatin1(t.partyCode), QString::fromLatin1(t.partyName),
                     QString::fromLatin1(t.view), items),
            values};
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
    request.values = QVariantList{number, party} + fourTimes(imei.trimmed());
    request.withHeading = withHeading;
    request.set = {{QStringLiteral("Label8"), QString::fromLatin1(t.partyHeading)},
                   {QStringLiteral("Label19"), QString::fromLatin1(t.status)}};
    return request;
}

} // namespace celvano::devicesearch
