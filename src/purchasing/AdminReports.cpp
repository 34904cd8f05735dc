/*
 * Registers under "purchase" and "purchase-return" the functions that make the voucher of a saved
 * purchase or supplier return, named by the first argument.
 */
#include "purchasing/AdminReports.h"

#include "foundation/Settings.h"
#include "purchasing/PurchaseReturnPosting.h"
#include "purchasing/PurchaseVoucher.h"

namespace celvano {

void addPurchasingReports(PrintableReports &reports)
{
    reports["purchase"] = [](Database &db, const SettingsStore &settings,
                             const QStringList &arguments) {
        // value(0) gives an empty string when the list of arguments is empty, where an index would
        // fail.
        return voucherForAdmin(db, arguments.value(0), settings.headingFlag(Heading::Purchase));
    };
    reports["purchase-return"] = [](Database &db, const SettingsStore &settings,
                                    const QStringList &arguments) {
        return returnVoucherForAdmin(db, purchaseReturn(), arguments.value(0),
                                     settings.headingFlag(Heading::Purchase));
    };
}

} // namespace celvano
