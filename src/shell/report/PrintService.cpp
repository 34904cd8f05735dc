#include "shell/report/PrintService.h"

#include <QPrinterInfo>
#include <QProcess>

namespace celvano {

namespace {

// CUPS: Qt lists its destinations; `lpoptions -d` keeps the user's default destination
// (in ~/.cups/lpoptions). The name goes as one argument, never through a shell.
class CupsPrintService : public PrintService
{
public:
    QStringList installedPrinters() const override { return QPrinterInfo::availablePrinterNames(); }
    bool setDefaultDestination(const QString &printer) override
    {
        QProcess lpoptions;
        lpoptions.start(QStringLiteral("lpoptions"), {QStringLiteral("-d"), printer});
        return lpoptions.waitForFinished(10000) && lpoptions.exitStatus() == QProcess::NormalExit &&
               lpoptions.exitCode() == 0;
    }
};

PrintService *installed = nullptr;

} // namespace

PrintService &printService()
{
    static CupsPrintService system;
    return installed ? *installed : system;
}

PrintService *installPrintService(PrintService *service)
{
    PrintService *previous = installed;
    installed = service;
    return previous;
}

} // namespace celvano
