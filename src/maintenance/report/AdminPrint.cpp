#include "maintenance/report/AdminPrint.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Settings.h"
#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportEngine.h"
#include "foundation/report/ReportOutput.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace celvano {

AdminCommand printCommand(PrintableReports reports)
{
    return [reports = std::move(reports)](AdminContext &ctx) {
        QStringList names;
        for (const auto &entry : reports)
            names << entry.first;
        const auto usage = [&](const QString &text) {
            ctx.err << "celvano-admin: " << text << "\n"
                    << "usage: celvano-admin print NAME [NUMBER] [--from DATE --to DATE "
                       "[--summary]] [--date DATE] "
                       "(--database PATH | --config FILE) (--pdf FILE | --png FILE)\n"
                    << "reports: " << names.join(", ") << "\n";
            return 2;
        };
        if (ctx.positional.isEmpty())
            return usage(QStringLiteral("print needs the name of a report."));
        const auto maker = reports.find(ctx.positional.first());
        if (maker == reports.end())
            return usage(QStringLiteral("there is no report %1 that prints without a screen.")
                             .arg(ctx.positional.first()));
        const QString pdf = ctx.args.value("pdf");
        const QString png = ctx.args.value("png");
        if (pdf.isEmpty() && png.isEmpty())
            return usage(QStringLiteral("name the output with --pdf FILE or --png FILE."));

        const std::unique_ptr<Database> db = Database::open(ctx.connection());
        SettingsStore settings(*db);
        AppState state;
        state.db = db.get(); // a counter without the logo file writes it from the database
        settings.loadBusiness(state);
        ReportArguments arguments;
        arguments << ctx.positional.mid(1);
        arguments.options = &ctx.args;
        const ReportRequest request = maker->second(*db, settings, arguments);
        const ReportDocument document(fillReport(request, *db, ReportHeading::of(state)));
        if (!pdf.isEmpty()) {
            writePdf(document, pdf);
            ctx.out << "Wrote " << document.pageCount()
                    << (document.pageCount() == 1 ? " page" : " pages") << " of " << request.layout
                    << " to " << pdf << ".\n";
        }
        if (!png.isEmpty()) {
            writePng(document, 0, png);
            ctx.out << "Wrote the first page of " << request.layout << " to " << png << ".\n";
        }
        return 0;
    };
}

} // namespace celvano
