#pragma once

#include <QString>

namespace celvano {

// The key under which this computer's scratch lines and printer rows are stored.
QString computerKey(const QString &hostName);
// The key of the computer the program runs on.
QString thisComputerKey();

// "Version : " + major + "." + minor followed directly by the revision.
QString versionLabel(int major, int minor, int revision);
// The label of this build.
QString versionLabel();

} // namespace celvano
