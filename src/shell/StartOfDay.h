#pragma once

#include <QString>

namespace celvano {

class Database;
struct AppState;

// The printer of this computer marked current in DefaultPrinter.
struct CurrentPrinter
{
    int no = 0;
    QString name = QStringLiteral("0"); // without a current printer the caption shows 0
};

CurrentPrinter readCurrentPrinter(Database &db, const QString &compN);

// The main window's caption before anyone has signed in, and after.
QString signedOutCaption();
QString signedInCaption(const QString &printerName);

} // namespace celvano
