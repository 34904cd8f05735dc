#pragma once

#include "foundation/ReportRequest.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <map>

class QCommandLineParser;

namespace celvano {

class Database;
class SettingsStore;

// The arguments after a report's name (a document number), and the options of the
// command line that choose what it shows (a period).
struct ReportArguments : QStringList
{
    const QCommandLineParser *options = nullptr;

    bool isSet(const QString &option) const;
    // The date of an option, given as yyyy-MM-dd; throws when it is missing or no date.
    QDate date(const QString &option) const;
};

// Makes the request of one report that prints without a screen: from the database,
// the settings (its heading flag) and the arguments after its name.
using ReportMaker = std::function<ReportRequest(Database &db, const SettingsStore &settings,
                                                const ReportArguments &arguments)>;
// The reports celvano-admin prints, by the name its print command takes. Each subsystem
// adds its own next to its report logic; the admin program only gathers them.
using PrintableReports = std::map<QString, ReportMaker>;

} // namespace celvano
