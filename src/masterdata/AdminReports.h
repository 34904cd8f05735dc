#pragma once

#include "foundation/PrintableReports.h"

namespace celvano {

// The master lists celvano-admin prints, with the heading flag of the master data screen.
void addMasterDataReports(PrintableReports &reports);

} // namespace celvano
