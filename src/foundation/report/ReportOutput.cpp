#include "foundation/report/ReportOutput.h"

#include "foundation/report/ReportDocument.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace celvano {

namespace {

constexpr double PdfResolution = 1200;

QRectF scaled(const QRectF &rect, double factor)
{
    return QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor,
                  rect.height() * factor);
}

// HarfBuzz's Graphite shaper as shipped here ignores the flipped vertical scale that
// Qt gives it, so the marks of a Graphite font (Awami Nastaliq: dots, the small toay)
// land mirrored below the baseline. Laying out a noon, whose dot belongs above, tells
// once per family whether this happens; when it does, offsets are mirrored back.
// (An initial noon: the isolated one is a single glyph with its dot.)
bool marksMirrored(const QFont &font, QPaintDevice *device)
{
    static QHash<QString, bool> known;
    const auto cached = known.constFind(font.family());
    if (cached != known.constEnd())
        return *cached;
    bool mirrored = false;
    if (!QRawFont::fromFont(font).fontTable("Silf").isEmpty()) {
        QTextLayout layout(QStringLiteral(u"\u0646\u0648"), font, device);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        double offset = 0;
        for (const QGlyphRun &run : line.glyphRuns())
            for (const QPointF &position : run.positions())
                offset += position.y() - line.ascent();
        mirrored = offset > 0;
    }
    known.insert(font.family(), mirrored);
    return mirrored;
}

// A text that must show whole on one line (an IMEI) gets a smaller type where its box is
// too narrow for it, rather than running into the next column; never below `least` points.
QFont fittedFont(QFont font, const QString &text, double width, double least, QPaintDevice *device)
{
    for (int tries = 0; tries < 8; ++tries) {
        const double needed = QFontMetricsF(font, device).horizontalAdvance(text);
        if (needed <= width || needed <= 0 || font.pointSizeF() <= least)
            break;
        font.setPointSizeF(std::max(least, font.pointSizeF() * width / needed * 0.97));
    }
    return font;
}

void paintText(QPainter &painter, const DrawItem &item, const QRectF &rect)
{
    painter.setPen(item.color);
    // Absolute: right means right in right-to-left text too, as the layout drew it.
    QTextOption option(item.align | Qt::AlignTop | Qt::AlignAbsolute);
    option.setWrapMode(item.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    if (item.rightToLeft)
        option.setTextDirection(Qt::RightToLeft);
    // The layout measures on the painter's own device, so sizes hold at any resolution.
    const QFont font =
        item.fit && !item.wordWrap
            ? fittedFont(item.font, item.text, rect.width(), item.leastPointSize, painter.device())
            : item.font;
    QTextLayout layout(item.text, font, painter.device());
    layout.setTextOption(option);
    layout.beginLayout();
    for (double y = 0;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();

    // Clip across only: text stays in its column, while tall Nastaliq marks that
    // reach below the box keep showing.
    painter.save();
    painter.setClipRect(rect.adjusted(0, -rect.height(), 0, rect.height() * 2));
    if (!marksMirrored(font, painter.device())) {
        layout.draw(&painter, rect.topLeft());
    } else {
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const double baseline = line.y() + line.ascent();
            for (QGlyphRun run : line.glyphRuns()) {
                QList<QPointF> positions = run.positions();
                for (QPointF &position : positions)
                    position.setY(2 * baseline - position.y());
                run.setPositions(positions);
                painter.drawGlyphRun(rect.topLeft(), run);
            }
        }
    }
    painter.restore();
}

void paintPicture(QPainter &painter, const DrawItem &item, const QRectF &rect)
{
    QRectF target = rect;
    if (!item.stretch) {
        const QSizeF size = QSizeF(item.picture.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        target = QRectF(rect.topLeft() + QPointF((rect.width() - size.width()) / 2,
                                                 (rect.height() - size.height()) / 2),
                        size);
    }
    painter.drawImage(target, item.picture);
}

} // namespace

void paintPage(QPainter &painter, const ReportDocument &document, int page, double dpi)
{
    paintItems(painter, document.pageItems(page), dpi);
}

void paintItems(QPainter &painter, const std::vector<DrawItem> &items, double dpi)
{
    const double factor = dpi / 1440.0;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const DrawItem &item : items) {
        const QRectF rect = scaled(item.rect, factor);
        QPen pen(item.color, std::max(1.0, item.lineWidth * factor));
        painter.setPen(item.lineWidth > 0 ? pen : QPen(Qt::NoPen));
        painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        switch (item.kind) {
        case DrawItem::Kind::Text:
            paintText(painter, item, rect);
            break;
        case DrawItem::Kind::Rectangle:
            painter.drawRect(rect);
            break;
        case DrawItem::Kind::RoundedRectangle:
            painter.drawRoundedRect(rect, item.radius * factor, item.radius * factor);
            break;
        case DrawItem::Kind::Ellipse:
            painter.drawEllipse(rect);
            break;
        case DrawItem::Kind::Line:
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case DrawItem::Kind::Picture:
            paintPicture(painter, item, rect);
            break;
        case DrawItem::Kind::Bars:
            // Crisp edges: a scanner reads bar widths, not grey steps.
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (const QRectF &bar : item.bars)
                painter.fillRect(scaled(bar, factor), item.color);
            painter.setRenderHint(QPainter::Antialiasing);
            break;
        }
    }
}

QImage renderPage(const ReportDocument &document, int page, double dpi)
{
    const QSizeF size = document.pageSizeTwips() * (dpi / 1440.0);
    QImage image(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())),
                 QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, document, page, dpi);
    return image;
}

void writePdf(const ReportDocument &document, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(int(PdfResolution));
    writer.setTitle(document.report().caption());
    writer.setCreator(QStringLiteral("Celvano"));
    writer.setPageSize(document.pageSize());
    writer.setPageOrientation(document.landscape() ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("The file %1 cannot be written.")
                              .arg(QFileInfo(fileName).absoluteFilePath()));
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        paintPage(painter, document, page, PdfResolution);
    }
    painter.end();
}

void writePng(const ReportDocument &document, int page, const QString &fileName, double dpi)
{
    if (!renderPage(document, page, dpi).save(fileName, "PNG"))
        throw ReportError(QStringLiteral("The file %1 cannot be written.")
                              .arg(QFileInfo(fileName).absoluteFilePath()));
}

void printDocument(const ReportDocument &document, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageSize(document.pageSize());
    printer.setPageOrientation(document.landscape() ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    printer.setDocName(document.report().caption());
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(
            QStringLiteral("The printer %1 cannot be used.").arg(printer.printerName()));
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            printer.newPage();
        paintPage(painter, document, page, printer.resolution());
    }
    painter.end();
}

} // namespace celvano
