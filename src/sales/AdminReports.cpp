/*
 * Fills a map of printable reports under the names "invoice" and "sale-return"; each entry passes
 * its first argument on, still as text, to the function that builds the report.
 */
#include "sales/AdminReports.h"

#include "foundation/Settings.h"
#include "sales/InvoicePrint.h"
#include "sales/SaleReturnPosting.h"

namespace celvano {

void addSalesReports(PrintableReports &reports)
{
    reports["invoice"] = [](Database &db, const SettingsStore &settings,
                            const QStringList &arguments) {
        // A missing argument arrives as an empty string, which invoiceForAdmin refuses.
        return invoiceForAdmin(db, settings, arguments.value(0));
    };
    reports["sale-return"] = [](Database &db, const SettingsStore &settings,
                                const QStringList &arguments) {
        return returnVoucherForAdmin(db, saleReturn(), arguments.value(0),
                                     settings.headingFlag(Heading::Sale));
    };
}

} // namespace celvano
