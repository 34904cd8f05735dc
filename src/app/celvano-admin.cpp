#include "foundation/Settings.h"
#include "foundation/report/AdminPrint.h"
#include "maintenance/AdminCommands.h"

#include <QGuiApplication>

namespace {

// Reports that print without a screen: celvano-admin print NAME [NUMBER].
celvano::PrintableReports printableReports()
{
    using namespace celvano;
    return {
        {"rptCompany",
         [](Database &, const SettingsStore &settings, const QStringList &) {
             ReportRequest request;
             request.layout = QStringLiteral("rptCompany");
             request.query = QStringLiteral("select CMP, CName from Company order by CMP");
             request.withHeading = settings.headingFlag(Heading::Master);
             return request;
         }},
    };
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
