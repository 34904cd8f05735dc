/*
 * Builds the bracketed key of a computer from its host name and the version label from the build's
 * version macros.
 */
#include "foundation/SystemInfo.h"

#include <QSysInfo>

namespace celvano {

QString computerKey(const QString &hostName)
{
    return QStringLiteral("[ ") + hostName + QStringLiteral(" ]");
}

QString thisComputerKey()
{
    return computerKey(QSysInfo::machineHostName());
}

QString versionLabel(int major, int minor, int revision)
{
    // Minor and revision run together: 1, 2 and 3 give "Version : 1.23".
    return QStringLiteral("Version : %1.%2%3").arg(major).arg(minor).arg(revision);
}

QString versionLabel()
{
    return versionLabel(CELVANO_VERSION_MAJOR, CELVANO_VERSION_MINOR, CELVANO_VERSION_PATCH);
}

} // namespace celvano
