#pragma once

#include <QString>

#include <functional>

namespace celvano {

class Report;
struct AppState;

// What the business heading of a report shows.
struct ReportHeading
{
    QString name, address, phone;
    QString logoFile; // the picture for `mono`; a missing file prints no logo
    // The printer this counter prints on at the moment the preview's Print is pressed (F6
    // may change it while a preview is open); none, or an empty name: the system's default.
    std::function<QString()> printer;

    // The in-memory business details, the logo at its usual place (written from the
    // database copy when this counter has no file of it) and the counter's current printer.
    static ReportHeading of(const AppState &state);
};

// Where the business logo lives: Mono/CelvanoMono.jpg in the application's data folder
// (the same for the application and celvano-admin).
QString defaultLogoFile();

// Puts the business name, address and contact numbers into the labels `Lbcomp`,
// `Lbadr` and `LbPh` of a layout that has them; the picture and data stay as they are.
void SetReportHeading(Report &report, const ReportHeading &heading);

// The heading of a report about to be shown: with the flag, the three labels and the
// logo (when its file can be read); without it, empty labels and no logo, whatever the
// report showed before.
void applyHeading(Report &report, const ReportHeading &heading, bool withHeading);

} // namespace celvano
