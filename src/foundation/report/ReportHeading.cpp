/*
 * Fills the business heading of a report, which is three labels and a logo picture.
 * ReportHeading::of gathers the details from the application's state, and applyHeading writes them
 * into a layout or blanks them, leaving the labels to SetReportHeading. Controls that a layout
 * lacks are passed over, so one heading serves differing layouts.
 */
#include "foundation/report/ReportHeading.h"

#include "foundation/AppState.h"
#include "foundation/Logo.h"
#include "foundation/report/Report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace celvano {

namespace {

const char *const NameLabel = "Lbcomp";
const char *const AddressLabel = "Lbadr";
const char *const PhoneLabel = "LbPh";
const char *const LogoPicture = "mono";

void setIfPresent(Report &report, const QString &control, const QString &text)
{
    if (report.hasControl(control))
        report.setText(control, text);
}

} // namespace

ReportHeading ReportHeading::of(const AppState &state)
{
    ReportHeading heading{
        state.BusinessName, state.BusinessAddress, state.BusinessPhone, defaultLogoFile(), {}};
    // Without a database the logo path is still set, and applyHeading checks whether a file is
    // there.
    if (state.db)
        restoreLogoFile(*state.db, heading.logoFile);
    // The state lives as long as the program's windows, the previews among them.
    heading.printer = [&state] {
        // The number decides: at zero or below the stored name is ignored and the empty result
        // means the default printer.
        return state.CurrentPrinterNo > 0 ? state.CurrentPrinterName : QString();
    };
    return heading;
}

QString defaultLogoFile()
{
    // celvano-admin names itself differently; the folder is the application's.
    const QString application = QCoreApplication::applicationName();
    // Qt builds AppDataLocation from these two process-wide names, so both are saved, replaced for
    // the one lookup and put back before returning.
    const QString organization = QCoreApplication::organizationName();
    QCoreApplication::setApplicationName(QStringLiteral("Celvano"));
    QCoreApplication::setOrganizationName(QStringLiteral("Celvano"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(application);
    QCoreApplication::setOrganizationName(organization);
    return folder + QStringLiteral("/Mono/CelvanoMono.jpg");
}

void SetReportHeading(Report &report, const ReportHeading &heading)
{
    setIfPresent(report, NameLabel, heading.name);
    setIfPresent(report, AddressLabel, heading.address);
    setIfPresent(report, PhoneLabel, heading.phone);
}

void applyHeading(Report &report, const ReportHeading &heading, bool withHeading)
{
    QImage logo;
    if (withHeading && QFileInfo(heading.logoFile).isFile())
        logo.load(heading.logoFile); // an unreadable file prints no logo, as a missing one
    // Set even when the image is null, so a picture from an earlier heading does not stay on the
    // report.
    if (report.hasControl(LogoPicture))
        report.setPicture(LogoPicture, logo);
    SetReportHeading(report, withHeading ? heading : ReportHeading{});
}

} // namespace celvano
