/*
 * Builds the command that prints a named report to files without a screen. The returned function
 * checks the arguments first and opens the database only when they hold, so a usage error costs no
 * connection. The report's maker turns the remaining arguments into a request, fillReport makes
 * one document of it, and each output asked for is written from that document. Usage errors return
 * 2 and success returns 0, while later failures leave as exceptions.
 */
#include "maintenance/report/AdminPrint.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Settings.h"
#include "foundation/report/EscPos.h"
#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportEngine.h"
#include "foundation/report/ReportOutput.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

namespace celvano {

AdminCommand printCommand(PrintableReports reports)
{
    // The map is moved into the function, which can therefore run after printCommand has returned.
    return [reports = std::move(reports)](AdminContext &ctx) {
        QStringList names;
        for (const auto &entry : reports)
            names << entry.first;
        // Prints the complaint, the syntax and the names in the map, then yields the exit code, so
        // that a check can return its result directly.
        const auto usage = [&](const QString &text) {
            ctx.err << "celvano-admin: " << text << "\n"
                    << "usage: celvano-admin print NAME [NUMBER] [--from DATE --to DATE "
                       "[--summary]] [--date DATE] "
                       "(--database PATH | --config FILE) (--pdf FILE | --png FILE | "
                       "--escpos FILE [--paper 58|80])\n"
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
        const QString escPos = ctx.args.value("escpos");
        // At least one output is needed, but the three do not exclude each other: one call can
        // write a PDF, a PNG and printer commands.
        if (pdf.isEmpty() && png.isEmpty() && escPos.isEmpty())
            return usage(
                QStringLiteral("name the output with --pdf FILE, --png FILE or --escpos FILE."));
        // The width is compared as text, so only the exact spellings 80 and 58 pass, and toInt()
        // further down cannot fail.
        const QString paper = ctx.args.isSet("paper") ? ctx.args.value("paper") : "80";
        if (paper != "80" && paper != "58")
            return usage(QStringLiteral("--paper is 80 or 58 (mm)."));

        // Declared before the settings store and the state, which refer to it, so that it is
        // destroyed after them.
        const std::unique_ptr<Database> db = Database::open(ctx.connection());
        SettingsStore settings(*db);
        AppState state;
        state.db = db.get(); // a counter without the logo file writes it from the database
        settings.loadBusiness(state);
        ReportArguments arguments;
        // The first word chose the report. The rest, such as a number, goes to its maker along
        // with the parsed options.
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
            // Pages count from 0, so this is the first one.
            writePng(document, 0, png);
            ctx.out << "Wrote the first page of " << request.layout << " to " << png << ".\n";
        }
        if (!escPos.isEmpty()) {
            // The bytes a receipt printer is sent, without the drawer's pulse: a shop
            // tries its printer with them (lp -o raw FILE).
            if (!document.report().layout().page.thermal)
                throw std::runtime_error(QStringLiteral("%1 is not a thermal layout: a receipt "
                                                        "printer prints the thermal layouts only.")
                                             .arg(request.layout)
                                             .toStdString());
            const QByteArray job = escpos::receiptJob(document, {paper.toInt(), false});
            QFile file(escPos);
            // QFile buffers its writes, so a full disk may show only at the flush. Both the byte
            // count and the flush must succeed before the success line is printed.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                file.write(job) != job.size() || !file.flush())
                throw std::runtime_error(
                    QStringLiteral("The file %1 cannot be written.").arg(escPos).toStdString());
            ctx.out << "Wrote " << job.size() << " bytes of receipt printer commands (" << paper
                    << " mm paper) of " << request.layout << " to " << escPos << ".\n";
        }
        return 0;
    };
}

} // namespace celvano
