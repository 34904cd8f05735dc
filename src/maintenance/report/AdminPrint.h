#pragma once

#include "foundation/AdminCommand.h"
#include "foundation/PrintableReports.h"

namespace celvano {

// celvano-admin print NAME [ARGUMENTS] (--pdf FILE | --png FILE): the report filled
// as ShowReport fills it, with the business heading of the database, written to a
// PDF (every page) or a PNG (the first page).
AdminCommand printCommand(PrintableReports reports);

} // namespace celvano
