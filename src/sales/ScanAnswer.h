#pragma once

#include "foundation/Database.h"
#include "foundation/Refusal.h"

#include <QString>

namespace celvano {

// Why a whole IMEI (15 digits) found no handset in stock, so that a clerk can tell a
// handset already gone from a misread scan: sold (on which invoice, when, to whom),
// returned to its supplier, or unknown to the shop. Nothing for any other text, which
// may name an item rather than a handset. Looks through the indexes only: a scan costs
// the same however long the shop's history.
Check notInStockAnswer(Database &db, const QString &text);

} // namespace celvano
