/*
 * Works out where settings and data live by checking which files exist, then loads the
 * configuration or makes a first database from that answer. loadProgramSettings() and
 * makeFirstDatabase() each ask programFolders() again and share no stored state, so give both the
 * same programDir.
 */
#include "maintenance/Installation.h"

#include "auth/Users.h"
#include "foundation/Passwords.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace celvano {

QString programVersion()
{
    return QStringLiteral("%1.%2.%3")
        .arg(CELVANO_VERSION_MAJOR)
        .arg(CELVANO_VERSION_MINOR)
        .arg(CELVANO_VERSION_PATCH);
}

ProgramFolders programFolders(const QString &programDir, const QString &systemSettings)
{
    // Tested first, so a file here wins even when systemSettings exists too.
    const QString beside = QDir(programDir).filePath(QStringLiteral("Celvano.ini"));
    if (QFileInfo::exists(beside))
        return {beside, programDir, false};
    // Both programs name the folders alike whatever their own application names.
    const auto userFolder = [](QStandardPaths::StandardLocation location) {
        return QDir(QStandardPaths::writableLocation(location)).filePath(QStringLiteral("Celvano"));
    };
    const QString userSettings = QDir(userFolder(QStandardPaths::GenericConfigLocation))
                                     .filePath(QStringLiteral("Celvano.ini"));
    // Only the settings file can be system-wide; the data folder stays the user's own either way.
    return {QFileInfo::exists(systemSettings) ? systemSettings : userSettings,
            userFolder(QStandardPaths::GenericDataLocation), true};
}

AppConfig loadProgramSettings(const QString &programDir)
{
    const ProgramFolders folders = programFolders(programDir);
    return loadConfig(folders.settingsFile, folders.dataFolder);
}

QString makeFirstDatabase(const QString &programDir, const AppConfig &config)
{
    const ProgramFolders folders = programFolders(programDir);
    const ConnectionSpec &spec = config.connection;
    // Paths are compared as text, so the default file spelled differently counts as another
    // database and nothing is made.
    if (!folders.installed || spec.engine != Engine::Sqlite ||
        spec.path != defaultDatabasePath(folders.dataFolder) || QFileInfo::exists(spec.path))
        return {};
    const QString password = randomPassword();
    // Should this throw, no password reaches the caller.
    createDatabaseWithOwner(spec, QStringLiteral("admin"), password);
    return password;
}

} // namespace celvano
