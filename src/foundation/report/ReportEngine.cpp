/*
 * Turns a layout and a query into a report ready to show. The request form loads the layout,
 * applies the request's caption, values and visibility, then passes the report on to the other
 * overload, which writes the heading and binds the query's rows last.
 */
#include "foundation/report/ReportEngine.h"

#include "foundation/Database.h"

namespace celvano {

Report fillReport(Report report, Database &db, const QString &query, const QVariantList &values,
                  bool withHeading, const ReportHeading &heading)
{
    applyHeading(report, heading, withHeading);
    report.setData(ReportData::fromQuery(db, query, values));
    return report;
}

Report fillReport(const ReportRequest &request, Database &db, const ReportHeading &heading)
{
    Report report = Report::load(request.layout);
    // An empty caption in the request leaves the one the layout was loaded with.
    if (!request.caption.isEmpty())
        report.setCaption(request.caption);
    for (const auto &[control, value] : request.set)
        report.setValue(control, value);
    for (const auto &[name, shown] : request.shown)
        report.setVisible(name, shown);
    return fillReport(std::move(report), db, request.query, request.values, request.withHeading,
                      heading);
}

} // namespace celvano
