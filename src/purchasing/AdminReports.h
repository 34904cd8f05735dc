#pragma once

#include "foundation/PrintableReports.h"

namespace celvano {

// A saved purchase's voucher and a saved return to a supplier, as their screens print them.
void addPurchasingReports(PrintableReports &reports);

} // namespace celvano
