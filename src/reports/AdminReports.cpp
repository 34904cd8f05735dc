#include "reports/AdminReports.h"

#include "foundation/Settings.h"
#include "reports/DaySummary.h"
#include "reports/PresentStock.h"
#include "reports/TradeReport.h"

#include <QCommandLineParser>

namespace celvano {

void addStockAndTradeReports(PrintableReports &reports)
{
    // The present stock, always with the business heading: the plain list on the layout
    // the invoice printer option chooses, as the menu prints it, and by category.
    reports["rptPresentStock"] = [](Database &db, const SettingsStore &, const QStringList &) {
        return presentStockReport(db);
    };
    reports["rptPStockCatComp"] = [](Database &, const SettingsStore &, const QStringList &) {
        return categoryStockReport();
    };
    // The day-end report of one day, always with the business heading.
    reports["day-summary"] = [](Database &db, const SettingsStore &, const ReportArguments &a) {
        return daySummaryReport(db, a.date("date"));
    };
    // The purchase and sale line reports of a period, with the screens' other criteria
    // as options, and the screens' heading flags.
    for (const auto &[name, side] : {std::pair{"purchase-report", TradeSide::Purchase},
                                     std::pair{"sale-report", TradeSide::Sale}})
        reports[name] = [side = side](Database &db, const SettingsStore &settings,
                                      const ReportArguments &a) {
            const auto option = [&a](const char *name) {
                return a.options->value(QString::fromLatin1(name));
            };
            const TradeOptions options{
                a.date("from"),
                a.date("to"),
                option("kind"),
                option("company"),
                option(side == TradeSide::Purchase ? "supplier" : "customer"),
                option("from-no"),
                option("to-no")};
            return TradeReport(db, side).report(tradeCriteria(db, side, options),
                                                settings.headingFlag(tradeSide(side).heading));
        };
}

} // namespace celvano
