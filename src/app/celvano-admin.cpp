#include "accounts/AdminReports.h"
#include "maintenance/AdminCommands.h"
#include "maintenance/report/AdminPrint.h"
#include "masterdata/AdminReports.h"
#include "purchasing/AdminReports.h"
#include "reports/AdminReports.h"
#include "sales/AdminReports.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    // Printing paints text, which needs a GUI application; celvano-admin shows no window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Reports that print without a screen: celvano-admin print NAME [NUMBER]. Each
    // subsystem adds its own.
    celvano::PrintableReports reports;
    celvano::addMasterDataReports(reports);
    celvano::addPurchasingReports(reports);
    celvano::addSalesReports(reports);
    celvano::addAccountsReports(reports);
    celvano::addStockAndTradeReports(reports);
    return celvano::runAdmin(argc, argv, {{"print", celvano::printCommand(std::move(reports))}});
}
