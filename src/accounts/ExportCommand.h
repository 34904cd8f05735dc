#pragma once

#include "foundation/AdminCommand.h"

namespace celvano {

// celvano-admin export bank-statement --bank N --from DATE --to DATE --xlsx FILE: the
// statement of one bank, as the bank screen exports it, written to a workbook. A
// statement without entries writes no file and says "Zero records to export",
// ending with code 3.
int commandExport(AdminContext &ctx);

} // namespace celvano
