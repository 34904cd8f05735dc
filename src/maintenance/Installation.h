#pragma once

#include "foundation/Config.h"

#include <QString>

namespace celvano {

// The version as --version prints it ("1.0.0").
QString programVersion();

// Where a program keeps its settings file and its default database. A program with a
// Celvano.ini beside it (the build folder, where the build puts one, or a program folder
// copied whole) keeps both in its own folder. An installed program reads the shop's
// system-wide file when present (one file points every user of a counter at the
// server), the user's own otherwise, and keeps its default database in the user's data
// folder.
struct ProgramFolders
{
    QString settingsFile; // need not exist: the defaults then
    QString dataFolder;   // holds DataBase/CelvanoPro.db
    bool installed = false;
};

inline constexpr const char *SystemSettingsFile = "/etc/celvano/Celvano.ini";

ProgramFolders
programFolders(const QString &programDir,
               const QString &systemSettings = QString::fromLatin1(SystemSettingsFile));

// The settings of the program in programDir, read where programFolders() says.
AppConfig loadProgramSettings(const QString &programDir);

// An installed program's first start: when the settings name the default database and
// it does not exist yet, makes it with a first user "admin" holding every right, as the
// run script does for the build folder. Returns that user's random password (empty when
// nothing was made); it is stored only as a hash, so the caller shows it this once.
QString makeFirstDatabase(const QString &programDir, const AppConfig &config);

} // namespace celvano
