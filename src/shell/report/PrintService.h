#pragma once

#include <QString>
#include <QStringList>

namespace celvano {

// What the program asks of the system's print service: the printers installed, and
// making one the user's default destination. The program itself prints on the
// counter's current printer by name; the default matters to other programs and to a
// print made outside the preview. The system's is installed unless a test puts
// another in its place.
class PrintService
{
public:
    virtual ~PrintService() = default;
    // The names of the installed printers, as the service lists them.
    virtual QStringList installedPrinters() const = 0;
    // Makes the printer the user's default destination; false when the service refused.
    virtual bool setDefaultDestination(const QString &printer) = 0;
};

// The print service in use: the installed one, else the system's (CUPS).
PrintService &printService();
// Installs `service` (nullptr: the system's) and returns the one it replaces.
PrintService *installPrintService(PrintService *service);

} // namespace celvano
