#pragma once

#include "foundation/PrintableReports.h"

namespace celvano {

// A saved sale invoice (on the layout the settings choose) and a saved sale return, as
// their screens print them.
void addSalesReports(PrintableReports &reports);

} // namespace celvano
