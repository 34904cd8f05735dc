#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace celvano {

class Database;

// Why a counter's cash drawer opened, as its record says.
namespace drawerReason {
inline const QString WalkInSale = QStringLiteral("walk-in invoice saved");
inline const QString AmountReceived = QStringLiteral("amount received");
inline const QString ByKey = QStringLiteral("opened by key");
} // namespace drawerReason

// One opening of a drawer, as recorded.
struct DrawerOpening
{
    QString openedAt; // yyyy-MM-dd HH:mm:ss, the database's own clock
    int userId = 0;
    QString compN;
    QString reason;
    int invoiceNo = 0; // 0: none
};

// Records an opening, stamped with the database server's clock (one clock for every
// counter, whatever each computer's says).
void recordDrawerOpening(Database &db, int userId, const QString &compN, const QString &reason,
                         int invoiceNo);

std::vector<DrawerOpening> drawerOpenings(Database &db, const QString &compN);

// The reason a saved invoice's cash still owes an opening of the drawer: a walk-in
// customer paid the bill, or an amount above 0 was received on it, and no opening has
// been recorded for it yet. Nothing otherwise (a sale on account with nothing received,
// or a reprint after the drawer opened).
std::optional<QString> drawerDueFor(Database &db, int invoiceNo);

} // namespace celvano
