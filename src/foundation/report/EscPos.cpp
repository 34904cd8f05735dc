/*
 * Turns a laid-out report into the bytes a receipt printer acts on. receiptJob() has
 * receiptPicture() draw the pages into one tall black and white picture, packs it with raster() at
 * one bit per dot and puts the short commands around it. The functions return bytes and send
 * nothing themselves; the order of appending is the order in which the printer works.
 */
#include "foundation/report/EscPos.h"

#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportOutput.h"

#include <QPainter>

#include <algorithm>

namespace celvano::escpos {

namespace {

constexpr char Esc = 0x1b;
constexpr char Gs = 0x1d;

// The cast keeps the low eight bits, so values up to 255 can be listed as plain integers.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A barcode as its value in large type across the same box.
DrawItem digitsInstead(const DrawItem &bars)
{
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.rect = bars.rect;
    // The asterisks stand for the start and stop characters and are no part of the number to read.
    text.text = QString(bars.text).remove(QLatin1Char('*'));
    text.font.setBold(true);
    // Most of the box's height (twips to points), shrunk where the box is too narrow.
    text.font.setPointSizeF(std::max(8.0, bars.rect.height() / 20.0 * 0.8));
    // A box 400 twips high is 20 points, so its type starts at 16 points before any shrinking.
    text.fit = true;
    text.leastPointSize = 8;
    text.align = Qt::AlignHCenter;
    text.color = Qt::black;
    text.where = bars.where;
    return text;
}

} // namespace

QByteArray initialise()
{
    return bytes({Esc, '@'});
}

QByteArray feed(int lines)
{
    // The count travels as a single byte: 300 lines become 255, a negative count 0.
    return bytes({Esc, 'd', std::clamp(lines, 0, 255)});
}

QByteArray cut()
{
    return bytes({Gs, 'V', 66, 0});
}

QByteArray drawerPulse()
{
    return bytes({Esc, 'p', 0, 25, 250});
}

QByteArray raster(const QImage &picture, int bandRows)
{
    const int width = picture.width();
    // 576 dots take 72 bytes; 10 dots take 2, the last six bits staying white.
    const int rowBytes = (width + 7) / 8;
    QByteArray out;
    if (width == 0 || picture.height() == 0)
        return out;
    const QImage image = picture.convertToFormat(QImage::Format_Grayscale8);
    // At least one row, or the loop below would never advance; at most what the two-byte row count
    // can carry.
    bandRows = std::clamp(bandRows, 1, 0xffff);
    for (int top = 0; top < image.height(); top += bandRows) {
        const int rows = std::min(bandRows, image.height() - top);
        // Both sizes go low byte first. A picture of 300 rows in bands of 256 sends the row counts
        // 0, 1 and then 44, 0.
        out.append(
            bytes({Gs, 'v', '0', 0, rowBytes & 0xff, rowBytes >> 8, rows & 0xff, rows >> 8}));
        for (int y = top; y < top + rows; ++y) {
            const uchar *line = image.constScanLine(y);
            QByteArray row(rowBytes, '\0');
            // The leftmost dot is the highest bit of its byte: x = 9 sets 0x40 in byte 1.
            for (int x = 0; x < width; ++x)
                if (line[x] < 128)
                    row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
            out.append(row);
        }
    }
    return out;
}

QImage receiptPicture(const ReportDocument &document, int dotWidth, bool barcodesAsDigits)
{
    const QSizeF page = document.pageSizeTwips();
    // The resolution at which the page's width fills the dots: 80 mm is about 4535 twips, so 576
    // dots give about 183 dpi.
    const double dpi = dotWidth * 1440.0 / page.width();
    const int pageRows = std::max(1, qRound(page.height() * dpi / 1440.0));
    QImage image(dotWidth, pageRows * std::max(1, document.pageCount()), QImage::Format_RGB32);
    // Type keeps its point size through the picture's own resolution.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int p = 0; p < document.pageCount(); ++p) {
        std::vector<DrawItem> items = document.pageItems(p);
        if (barcodesAsDigits)
            for (DrawItem &item : items)
                if (item.kind == DrawItem::Kind::Bars)
                    item = digitsInstead(item);
        painter.save();
        painter.translate(0, p * pageRows);
        paintItems(painter, items, dpi);
        painter.restore();
    }
    // The painter has to finish with the image before its pixels are converted.
    painter.end();
    // Dots are on or off: grey edges of type go to the nearer.
    QImage dots = image.convertToFormat(QImage::Format_Grayscale8);
    // The limit of 128 is the one raster() uses, so what is black here is what prints.
    for (int y = 0; y < dots.height(); ++y) {
        uchar *line = dots.scanLine(y);
        for (int x = 0; x < dots.width(); ++x)
            line[x] = line[x] < 128 ? 0 : 255;
    }
    return dots;
}

QByteArray receiptJob(const ReportDocument &document, const ReceiptOptions &options)
{
    const int dots = dotsForPaper(options.paperMillimetres);
    QByteArray job = initialise();
    job.append(raster(receiptPicture(document, dots, options.paperMillimetres == 58)));
    job.append(feed(4));
    job.append(cut());
    // The pulse comes last, after the receipt has been cut.
    if (options.openDrawer)
        job.append(drawerPulse());
    return job;
}

QByteArray drawerJob()
{
    return initialise() + drawerPulse();
}

} // namespace celvano::escpos
