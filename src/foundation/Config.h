#pragma once

#include "foundation/Database.h"

#include <QString>

namespace celvano {

// What `Celvano.ini` in the program's folder says. Without the file the program uses
// the embedded database `DataBase/CelvanoPro.db` under the program's folder.
struct AppConfig
{
    ConnectionSpec connection;
    // The administrator password a new database starts with (stored hashed).
    QString defaultAdminPassword;
    // The desktop calculator to start; empty means the first one found.
    QString calculator;
    // The name this counter's key is made from instead of the host name ([Computer]
    // Counter=): two counters whose host names are alike each need one of their own.
    QString counterName;
    // Sections and keys of the file that are not read (misspelled, most likely), one
    // line each, naming them: shown at start-up.
    QStringList warnings;
};

QString defaultDatabasePath(const QString &programDir);

// Reads an ini file (absent: the defaults). A file that names an unknown engine or
// leaves out what a server needs throws DbError with a clear message; so does one
// whose database section or keys cannot be read, rather than leaving the program on
// its own database.
AppConfig loadConfig(const QString &iniFile, const QString &programDir);

// `Celvano.ini` in the program's folder.
AppConfig loadProgramConfig(const QString &programDir);

// The key under which this counter's scratch lines and printers are kept: made from
// the counter name when the settings give one, from the host name otherwise.
QString counterKey(const AppConfig &config);

} // namespace celvano
