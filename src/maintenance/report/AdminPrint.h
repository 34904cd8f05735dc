#pragma once

#include "foundation/ReportRequest.h"
#include "maintenance/AdminCommands.h"

#include <QDate>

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
using PrintableReports = std::map<QString, ReportMaker>;

// celvano-admin print NAME [ARGUMENTS] (--pdf FILE | --png FILE): the report filled
// as ShowReport fills it, with the business heading of the database, written to a
// PDF (every page) or a PNG (the first page).
AdminCommand printCommand(PrintableReports reports);

} // namespace celvano
