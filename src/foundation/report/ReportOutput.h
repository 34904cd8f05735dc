#pragma once

#include <QImage>
#include <QString>

#include <vector>

class QPainter;
class QPrinter;

namespace celvano {

class ReportDocument;
struct DrawItem;

// Paints one page at `dpi` device units to the inch, twips converted here (fonts keep
// their point sizes through the device's own resolution).
void paintPage(QPainter &painter, const ReportDocument &document, int page, double dpi);
// The same for items taken from a page (and changed) by the caller.
void paintItems(QPainter &painter, const std::vector<DrawItem> &items, double dpi);

// One page as a picture on white paper.
QImage renderPage(const ReportDocument &document, int page, double dpi);

// The whole report as a PDF file; one page as a PNG file. Throw ReportError.
void writePdf(const ReportDocument &document, const QString &fileName);
void writePng(const ReportDocument &document, int page, const QString &fileName, double dpi = 150);

// Every page on the printer, with the report's paper size.
void printDocument(const ReportDocument &document, QPrinter &printer);

} // namespace celvano
