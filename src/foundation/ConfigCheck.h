#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace celvano {

// The names in a settings file that the program does not read: a misspelled section
// or key would otherwise be passed over without a word.
struct SettingsNames
{
    // One line per unknown section or key, naming it (and the name perhaps meant).
    QStringList unknown;
    // Those of them that look meant for the database: read as if absent, they would
    // leave the program on its own database instead of the one the file names.
    QStringList databaseMeant;
};

SettingsNames checkSettingsNames(const QSettings &ini);

} // namespace celvano
