#pragma once

#include "foundation/ReportRequest.h"
#include "foundation/report/Report.h"
#include "foundation/report/ReportHeading.h"

namespace celvano {

class Database;

// What ShowReport does before the preview opens: the heading (or none), the query's
// rows bound to the layout. A failing query throws DbError; a query with fewer
// columns than the layout binds throws ReportError.
Report fillReport(Report report, Database &db, const QString &query, const QVariantList &values,
                  bool withHeading, const ReportHeading &heading);

// The same for a request: its layout, what it sets and shows, then its query.
Report fillReport(const ReportRequest &request, Database &db, const ReportHeading &heading);

} // namespace celvano
