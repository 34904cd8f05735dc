#include "accounts/AdminReports.h"

#include "accounts/BankAccounts.h"
#include "accounts/CashBook.h"
#include "accounts/Expenses.h"
#include "accounts/PartyAccounts.h"
#include "foundation/Settings.h"

#include <QCommandLineParser>

#include <stdexcept>

namespace celvano {

void addAccountsReports(PrintableReports &reports)
{
    // A party's statement, for a period with --from and --to.
    for (const auto &[name, kind] : {std::pair{"customer-statement", PartySide::Customer},
                                     std::pair{"supplier-statement", PartySide::Supplier}})
        reports[name] = [kind = kind](Database &db, const SettingsStore &settings,
                                      const ReportArguments &a) {
            const StatementPeriod period{a.isSet("from") ? a.date("from") : QDate(),
                                         a.isSet("to") ? a.date("to") : QDate()};
            return statementForAdmin(db, settings, kind, a.value(0), period);
        };
    // The cash book of a period, detailed or in summary, as its screen prints it with
    // every source ticked.
    reports["cash-book"] = [](Database &db, const SettingsStore &, const ReportArguments &a) {
        const CashBook book(db, {a.date("from"), a.date("to")}, {});
        return a.isSet("summary") ? book.summaryReport() : *book.detailReport();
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
}

} // namespace celvano
