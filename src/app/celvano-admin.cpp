#include "accounts/BankAccounts.h"
#include "accounts/CashBook.h"
#include "accounts/Expenses.h"
#include "accounts/PartyAccounts.h"
#include "foundation/Settings.h"
#include "maintenance/AdminCommands.h"
#include "maintenance/report/AdminPrint.h"
#include "masterdata/MasterData.h"
#include "purchasing/PurchaseReturnPosting.h"
#include "purchasing/PurchaseVoucher.h"
#include "reports/DaySummary.h"
#include "reports/PresentStock.h"
#include "reports/TradeReport.h"
#include "sales/InvoicePrint.h"
#include "sales/SaleReturnPosting.h"

#include <QCommandLineParser>
#include <QGuiApplication>

namespace {

// Reports that print without a screen: celvano-admin print NAME [NUMBER].
celvano::PrintableReports printableReports()
{
    using namespace celvano;
    PrintableReports reports;
    // The master lists, with the heading flag of the master data screen.
    for (const QString &name : MasterData::reportNames())
        reports[name] = [name](Database &, const SettingsStore &settings, const QStringList &) {
            return *MasterData::report(name, settings.headingFlag(Heading::Master));
        };
    // A saved purchase's voucher, as the purchase view prints it.
    reports["purchase"] = [](Database &db, const SettingsStore &settings,
                             const QStringList &arguments) {
        return voucherForAdmin(db, arguments.value(0), settings.headingFlag(Heading::Purchase));
    };
    // A saved sale invoice as the invoice view prints it, on the layout the settings choose.
    reports["invoice"] = [](Database &db, const SettingsStore &settings,
                            const QStringList &arguments) {
        return invoiceForAdmin(db, settings, arguments.value(0));
    };
    // Saved returns' vouchers, as their screens print them.
    reports["purchase-return"] = [](Database &db, const SettingsStore &settings,
                                    const QStringList &arguments) {
        return returnVoucherForAdmin(db, purchaseReturn(), arguments.value(0),
                                     settings.headingFlag(Heading::Purchase));
    };
    reports["sale-return"] = [](Database &db, const SettingsStore &settings,
                                const QStringList &arguments) {
        return returnVoucherForAdmin(db, saleReturn(), arguments.value(0),
                                     settings.headingFlag(Heading::Sale));
    };
    // A party's statement, for a period with --from and --to.
    for (const auto &[name, kind] : {std::pair{"customer-statement", PartyKind::Customer},
                                     std::pair{"supplier-statement", PartyKind::Supplier}})
        reports[name] = [kind = kind](Database &db, const SettingsStore &settings,
                                      const ReportArguments &a) {
            const StatementPeriod period{a.isSet("from") ? a.date("from") : QDate(),
                                         a.isSet("to") ? a.date("to") : QDate()};
            return statementForAdmin(db, settings, kind, a.value(0), period);
        };
    // The present stock, always with the business heading: the plain list on the layout
    // the invoice printer option chooses, as the menu prints it, and by category.
    reports["rptPresentStock"] = [](Database &db, const SettingsStore &, const QStringList &) {
        return presentStockReport(db);
    };
    reports["rptPStockCatComp"] = [](Database &, const SettingsStore &, const QStringList &) {
        return categoryStockReport();
    };
    // The cash book of a period, detailed or in summary, as its screen prints it with
    // every source ticked.
    reports["cash-book"] = [](Database &db, const SettingsStore &, const ReportArguments &a) {
        const CashBook book(db, {a.date("from"), a.date("to")}, {});
        return a.isSet("summary") ? book.summaryReport() : *book.detailReport();
    };
    // The day-end report of one day, always with the business heading.
    reports["day-summary"] = [](Database &db, const SettingsStore &, const ReportArguments &a) {
        return daySummaryReport(db, a.date("date"));
    };
    // The expenses of a period (every expense without one), with the heading flag of
    // the expenses screen.
    reports["expenses"] = [](Database &db, const SettingsStore &settings,
                             const ReportArguments &a) {
        ExpenseCriteria criteria;
        criteria.byDate = a.isSet("from") || a.isSet("to");
        if (criteria.byDate) {
            criteria.from = a.date("from");
            criteria.to = a.date("to");
        }
        return ExpenseBook(db).report(criteria, settings.headingFlag(Heading::Other));
    };
    // The bank list and a bank's statement, with the heading flag of the other reports.
    reports["rptBank"] = [](Database &, const SettingsStore &settings, const ReportArguments &) {
        return BankAccounts::bankListReport(settings.headingFlag(Heading::Other));
    };
    reports["rptBankStat"] = [](Database &db, const SettingsStore &settings,
                                const ReportArguments &a) {
        const std::optional<StatementType> type =
            statementTypeOf(a.options ? a.options->value("type") : QString());
        if (!type)
            throw std::runtime_error("--type is all, deposits or withdrawals.");
        return statementForAdmin(db, {a.value(0).toLongLong(), a.date("from"), a.date("to"), *type},
                                 settings.headingFlag(Heading::Other));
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
    return reports;
}

} // namespace

int main(int argc, char **argv)
{
    // Printing paints text, which needs a GUI application; celvano-admin shows no window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return celvano::runAdmin(argc, argv, {{"print", celvano::printCommand(printableReports())}});
}
