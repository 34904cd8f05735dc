#pragma once

#include "foundation/report/ReportRequest.h"

namespace celvano {

// The plain present stock report: every item in hand with its values at cost and
// sale price, and the totals. It always prints with the business heading.
ReportRequest presentStockReport();

} // namespace celvano
