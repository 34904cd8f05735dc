#pragma once

#include "foundation/ReportRequest.h"

namespace celvano {

class Database;

// The stock in hand. Both reports always print with the business heading, whatever the
// heading options say.

// The plain list of every item in hand with its values: on a full page with the values
// at cost and sale price, or (`thermal`) on the narrow receipt paper with the values at
// cost only.
ReportRequest presentStockReport(bool thermal = false);
// The plain list on the layout that the invoice printer option chooses (a thermal
// invoice printer: the narrow one).
ReportRequest presentStockReport(Database &db);

// The stock by category and company, with a total for each: a line per company and item
// name (accessories) or model (handsets) and unit cost, with the quantity in hand.
ReportRequest categoryStockReport();

} // namespace celvano
