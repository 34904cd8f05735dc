/*
 * Registers one function per master list report, which builds its request when called.
 */
#include "masterdata/AdminReports.h"

#include "foundation/Settings.h"
#include "masterdata/MasterData.h"

namespace celvano {

void addMasterDataReports(PrintableReports &reports)
{
    for (const QString &name : MasterData::reportNames())
        reports[name] = [name](Database &, const SettingsStore &settings, const QStringList &) {
            // Dereferencing holds because reportNames gives just the names that report knows.
            return *MasterData::report(name, settings.headingFlag(Heading::Master));
        };
}

} // namespace celvano
