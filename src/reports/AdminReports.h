#pragma once

#include "foundation/PrintableReports.h"

namespace celvano {

// The stock and trade reports celvano-admin prints: the present stock (plain and by
// category), the day-end report and the purchase and sale line reports.
void addStockAndTradeReports(PrintableReports &reports);

} // namespace celvano
