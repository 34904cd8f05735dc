#pragma once

#include "foundation/report/ReportRequest.h"
#include "maintenance/AdminCommands.h"

#include <functional>
#include <map>

namespace celvano {

class Database;
class SettingsStore;

// Makes the request of one report that prints without a screen: from the database,
// the settings (its heading flag) and the arguments after its name (a document number).
using ReportMaker = std::function<ReportRequest(Database &db, const SettingsStore &settings,
                                                const QStringList &arguments)>;
using PrintableReports = std::map<QString, ReportMaker>;

// celvano-admin print NAME [ARGUMENTS] (--pdf FILE | --png FILE): the report filled
// as ShowReport fills it, with the business heading of the database, written to a
// PDF (every page) or a PNG (the first page).
AdminCommand printCommand(PrintableReports reports);

} // namespace celvano
