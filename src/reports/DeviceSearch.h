#pragma once

#include "foundation/BoundQuery.h"
#include "foundation/report/ReportRequest.h"

#include <QDate>
#include <QString>

#include <optional>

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

// The items (RNDT) one of whose four IMEIs is the whole text, trimmed: a handset
// sent back to its supplier and bought again is a second item with the same IMEI.
QStringList itemCodes(Database &db, const QString &imei);

// The list of a tab's documents holding these items, newest first. Columns: Dat (as the
// screens show dates), the document number, the party's code, name, CNIC, address and
// contact, then CmpName, MdName, PName, IME1..IME4, Cost. The order is total (the line
// ends it), for lists read a piece at a time.
enum ListColumn { ListDate, ListNumber, ListParty };
BoundQuery listQuery(Database &db, Tab tab, const QStringList &codes, const QDate &from,
                     const QDate &to);

// One document's record of the device, as printed (rptSearchDev): the party heading and
// the status line say which kind of document it is.
ReportRequest recordReport(Tab tab, qint64 number, qint64 party, const QString &imei,
                           bool withHeading);

} // namespace devicesearch
} // namespace celvano
