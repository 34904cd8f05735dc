#pragma once

#include "foundation/PrintableReports.h"

namespace celvano {

// The accounts' reports celvano-admin prints: a party's statement, the cash book, the
// expenses, the bank list and a bank's statement.
void addAccountsReports(PrintableReports &reports);

} // namespace celvano
