/*
 * Builds the program's settings, starting from a SQLite database under the program's folder and
 * replacing what the ini file gives. The file's names are checked before the engine is chosen,
 * because that check decides whether the default database may be used at all. Unknown names become
 * warnings in the result, while settings that cannot be followed throw DbError, so a caller gets a
 * finished AppConfig or none. counterKey relies on loadConfig having trimmed the counter name and
 * refused brackets in it.
 */
#include "foundation/Config.h"

#include "foundation/ConfigCheck.h"
#include "foundation/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace celvano {

QString defaultDatabasePath(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("DataBase/CelvanoPro.db"));
}

AppConfig loadConfig(const QString &iniFile, const QString &programDir)
{
    AppConfig config;
    // Set before the file is looked at, so that a missing file, or one without File=, still yields
    // a usable connection.
    config.connection.engine = Engine::Sqlite;
    config.connection.path = defaultDatabasePath(programDir);
    if (iniFile.isEmpty() || !QFileInfo::exists(iniFile))
        return config;

    QSettings ini(iniFile, QSettings::IniFormat);
    // QSettings does not throw on a file it cannot open or parse; only its status tells.
    if (ini.status() != QSettings::NoError)
        throw DbError(QStringLiteral("The settings file %1 cannot be read.").arg(iniFile));
    // Relative paths in the file are taken from the file's own folder.
    const QDir base = QFileInfo(iniFile).absoluteDir();
    const SettingsNames names = checkSettingsNames(ini);
    for (const QString &line : names.unknown)
        config.warnings
            << QStringLiteral("The settings file %1 has %2, which is not read.").arg(iniFile, line);

    // A missing Engine= means sqlite, but an empty one reads as "" and ends in the unknown engine
    // error below.
    const QString engine = ini.value("Database/Engine", "sqlite").toString().trimmed().toLower();
    if (engine == QLatin1String("sqlite")) {
        // With "Engin=postgresql" the engine falls back to sqlite and File= is empty, but the
        // misspelled key is in databaseMeant, so the start is refused. Had File= been given, the
        // same key would only be a warning.
        const QString file = ini.value("Database/File").toString().trimmed();
        if (!file.isEmpty())
            config.connection.path = base.absoluteFilePath(file);
        // A counter meant for another database must not quietly work on its own file.
        else if (!names.databaseMeant.isEmpty())
            throw DbError(QStringLiteral("The settings file %1 has %2, which is not read. "
                                         "Celvano does not start on its own database %3 in "
                                         "place of the one the file means: correct the file.")
                              .arg(iniFile, names.databaseMeant.join(QStringLiteral("; ")),
                                   config.connection.path));
    } else if (engine == QLatin1String("postgresql") || engine == QLatin1String("postgres")) {
        ConnectionSpec &c = config.connection;
        c.engine = Engine::Postgres;
        // Drops the SQLite default set at the top, so the spec does not name two databases.
        c.path.clear();
        c.host = ini.value("Database/Host", "localhost").toString().trimmed();
        c.port = ini.value("Database/Port", 5432).toInt();
        c.name = ini.value("Database/Name").toString().trimmed();
        c.user = ini.value("Database/User").toString().trimmed();
        const QString passwordFile = ini.value("Database/PasswordFile").toString().trimmed();
        if (!passwordFile.isEmpty())
            c.passwordFile = base.absoluteFilePath(passwordFile);
        if (c.name.isEmpty() || c.user.isEmpty())
            throw DbError(
                QStringLiteral("The settings file %1 names a PostgreSQL server but not its "
                               "database (Name=) and user (User=).")
                    .arg(iniFile));
        // Tests for the key, not its value: an empty Password= is refused too.
        if (ini.contains("Database/Password"))
            throw DbError(
                QStringLiteral("The settings file %1 holds a password; keep it in a file of "
                               "its own named by PasswordFile= instead.")
                    .arg(iniFile));
    } else {
        throw DbError(QStringLiteral("The settings file %1 names an unknown database engine \"%2\" "
                                     "(use sqlite or postgresql).")
                          .arg(iniFile, engine));
    }
    // Not trimmed, unlike the values around it, since blanks may belong to a password.
    config.defaultAdminPassword = ini.value("Security/DefaultAdminPassword").toString();
    config.calculator = ini.value("Programs/Calculator").toString().trimmed();
    config.counterName = ini.value("Computer/Counter").toString().trimmed();
    // The name goes between "[ " and " ]"; brackets inside would make keys that read
    // alike for different counters.
    if (config.counterName.contains(QLatin1Char('[')) ||
        config.counterName.contains(QLatin1Char(']')))
        throw DbError(
            QStringLiteral("The settings file %1 gives the counter name \"%2\"; "
                           "leave out the brackets (Counter=POS2 makes the key [ POS2 ]).")
                .arg(iniFile, config.counterName));
    return config;
}

AppConfig loadProgramConfig(const QString &programDir)
{
    return loadConfig(QDir(programDir).filePath(QStringLiteral("Celvano.ini")), programDir);
}

QString counterKey(const AppConfig &config)
{
    // A Counter= holding only blanks was trimmed to nothing, so it falls back to the host name
    // here.
    return config.counterName.isEmpty() ? thisComputerKey() : computerKey(config.counterName);
}

} // namespace celvano
