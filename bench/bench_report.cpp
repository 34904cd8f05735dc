// Times filling and rendering a long report to PDF, and its peak memory:
//   bench_report [ROWS]   (default 5,000 detail rows, each with a Code 39 barcode)
// Prints one line per step, then the pages, the file size and the peak resident memory.
#include "Measure.h"
#include "foundation/Database.h"
#include "foundation/NewDatabase.h"
#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportOutput.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace celvano;
using celvano::bench::measure;

namespace {

// A stock list as the real ones look: heading, five columns, an IMEI barcode per
// line, page numbers and totals.
const char *const Layout = R"({
  "report": "rptBench", "page": {"kind": "full", "width": 9690},
  "sections": {
    "Section4": {"height": 900, "controls": [
      {"type": "label", "name": "Lbcomp", "rect": [0, 0, 9690, 400], "align": "center", "text": "Benchmark Mobiles",
       "font": {"size": 16, "bold": true}},
      {"type": "function", "name": "RptDate", "rect": [0, 500, 3000, 260], "function": "date", "format": "dd-MMM-yyyy"}]},
    "Section2": {"height": 330, "controls": [
      {"type": "rectangle", "name": "Shape1", "rect": [0, 0, 9690, 300], "fill": "#e6e6e6"},
      {"type": "label", "name": "L1", "rect": [72, 40, 800, 240], "text": "No."},
      {"type": "label", "name": "L2", "rect": [900, 40, 3000, 240], "text": "Company"},
      {"type": "label", "name": "L3", "rect": [4000, 40, 800, 240], "align": "right", "text": "Qty"},
      {"type": "label", "name": "L4", "rect": [4900, 40, 1200, 240], "align": "right", "text": "Cost"}]},
    "Section1": {"height": 420, "controls": [
      {"type": "textbox", "name": "Text1", "rect": [72, 40, 800, 240]},
      {"type": "textbox", "name": "Text2", "rect": [900, 40, 3000, 240]},
      {"type": "textbox", "name": "Text3", "rect": [4000, 40, 800, 240], "align": "right", "format": "#,##0"},
      {"type": "textbox", "name": "Text4", "rect": [4900, 40, 1200, 240], "align": "right", "format": "#,##0.00"},
      {"type": "barcode", "name": "Text5", "rect": [6300, 40, 3300, 300]},
      {"type": "line", "name": "Line1", "rect": [0, 410, 9690, 0], "line": 8}]},
    "Section3": {"height": 300, "controls": [
      {"type": "label", "name": "L5", "rect": [6690, 40, 3000, 240], "align": "right", "text": "Page {page} of {pages}"}]},
    "Section5": {"height": 400, "controls": [
      {"type": "label", "name": "L6", "rect": [72, 60, 1500, 260], "text": "TOTALS:"},
      {"type": "function", "name": "F1", "rect": [1600, 60, 800, 260], "function": "count"},
      {"type": "function", "name": "F2", "rect": [4000, 60, 800, 260], "align": "right", "function": "sum",
       "field": 3, "format": "#,##0"},
      {"type": "function", "name": "F3", "rect": [4900, 60, 1200, 260], "align": "right", "function": "sum",
       "field": 4, "format": "#,##0.00"}]}}})";

// Returns the process's high-water mark of resident memory, which never falls: a reading covers
// everything run so far, not just the last step. Linux gives ru_maxrss in kilobytes, which the
// conversions in main rely on.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// Fills a scratch database outside the timed part, then runs query, pagination and PDF under one
// clock, with measure timing each step as well.
int main(int argc, char **argv)
{
    // Must come before QGuiApplication, which picks its platform when constructed. A platform set
    // by the caller is kept; otherwise offscreen lets the run work without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Text that is not a number converts to 0, so "abc", "0" and "-5" all give 1 row. That also
    // keeps the division by rows at the end valid.
    const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5000;
    // Declared outside the try block so that it outlives the database opened there; its destructor
    // removes the directory with the database, PDF and PNG.
    QTemporaryDir dir;
    ConnectionSpec spec;
    spec.path = dir.filePath("bench.db");
    try {
        auto db = createDatabase(spec);
        {
            // One transaction holds all the inserts, and its block ends before the clock starts.
            Transaction tx(*db);
            for (int i = 1; i <= rows; ++i)
                db->run("insert into Company (CMP, CName) values (?, ?)",
                        {i, QStringLiteral("Company %1").arg(i)});
            tx.commit();
        }
        // The baseline: the final peak less this figure is how far the report raised the mark.
        std::printf("detail rows: %d; peak before the report %ld KB\n", rows, peakKilobytes());
        QElapsedTimer whole; // query, pagination and PDF: the cost of a line printed
        whole.start();
        Report report(parseLayout(Layout, "bench"));
        // The columns are number, name, quantity, cost and barcode text. Row 8 gives quantity 8 %
        // 7 + 1 = 2, cost 100 and *352099000000008*; the asterisks are Code 39's start and stop
        // characters.
        const ReportData data = measure("query into report data", [&] {
            return ReportData::fromQuery(
                *db, "select CMP, CName, CMP % 7 + 1, CMP * 12.5, "
                     "'*' || (352099000000000 + CMP) || '*' from Company order by CMP");
        });
        report.setData(data);
        const auto document =
            measure("pagination", [&] { return std::make_unique<ReportDocument>(report); });
        const QString pdf = dir.filePath("bench.pdf");
        // The 0 is only a placeholder: measure passes on what its lambda returns, and nothing uses
        // it here.
        measure("PDF, every page", [&] {
            writePdf(*document, pdf);
            return 0;
        });
        // Read before the PNG step, so that step stays out of the cost per row.
        const double wholeMs = whole.nsecsElapsed() / 1e6;
        measure("PNG of the first page at 150 dpi", [&] {
            writePng(*document, 0, dir.filePath("bench.png"));
            return 0;
        });
        // For example, 2,000 ms over 5,000 rows prints 0.400 ms.
        std::printf("per detail row, query to PDF: %.3f ms\n", wholeMs / rows);
        // This peak covers the whole run, the inserts and the PNG included.
        std::printf("pages: %d; PDF %.1f MB; peak resident memory %.1f MB\n", document->pageCount(),
                    QFileInfo(pdf).size() / 1048576.0, peakKilobytes() / 1024.0);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_report: %s\n", e.what());
        return 1;
    }
    return 0;
}
