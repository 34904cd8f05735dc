#pragma once

#include "foundation/ReportRequest.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <array>
#include <optional>
#include <vector>

namespace celvano {

class Database;

// The history of one handset by an IMEI: the purchases it came in on, the invoices it
// went out on, and the returns to suppliers and from customers, each within a period.
namespace devicesearch {

// Fewer characters than this are no IMEI to look for.
constexpr int LeastImeiLength = 4;

enum class Tab { Purchase, Sale, PurchaseReturn, SaleReturn };
constexpr Tab AllTabs[] = {Tab::Purchase, Tab::Sale, Tab::PurchaseReturn, Tab::SaleReturn};

// The device whose IMEI (any of its four) is the whole text, trimmed; nothing for a
// shorter text or no such device.
struct Device
{
    QString name, company, model;
};
std::optional<Device> deviceOf(Database &db, const QString &imei);

// A handset's documents within a period, each tab's newest first: the device (as
// deviceOf gives it) and each tab's rows. A handset sent back to its supplier and
// bought again is a second item with the same IMEI; the rows are those of every item.
// Columns: Dat (as the screens show dates), the document number, the party's code,
// name, CNIC, address and contact, then CmpName, MdName, PName, IME1..IME4, Cost.
enum ListColumn { ListDate, ListNumber, ListParty };
struct History
{
    std::optional<Device> device;
    std::array<std::vector<QVariantList>, 4> lists; // by Tab
};
// One handset's history is a handful of rows, so it is read whole, by two statements
// however long the shop's history: the items by IMEI, then the four tabs' lines.
History history(Database &db, const QString &imei, const QDate &from, const QDate &to);
// The headings of a tab's list, the names of its columns.
QStringList listHeadings(Tab tab);

// One document's record of the device, as printed (rptSearchDev): the party heading and
// the status line say which kind of document it is.
ReportRequest recordReport(Tab tab, qint64 number, qint64 party, const QString &imei,
                           bool withHeading);

} // namespace devicesearch
} // namespace celvano
