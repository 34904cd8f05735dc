/*
 * Draws the program's icons from code at whatever size is asked for, so no image files are needed.
 * A glyph is first resolved to a tile colour, a base symbol and an optional corner badge. The icon
 * engine then scales the painter to a 24 x 24 box and paints tile, symbol and badge in that order,
 * each over the last. Symbols rely on the pen and brush the engine sets just before, and may
 * change them freely because the engine restores its painter afterwards.
 */
#include "foundation/screens/Icons.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace celvano {

namespace {

// Colours by area.
const QColor Slate("#4a6787");
const QColor Blue("#2f6db5");
const QColor Green("#2c9a5c");
const QColor Amber("#de8a1f");
const QColor Teal("#13878f");
const QColor Violet("#6c56b0");
const QColor Indigo("#3b4a8f");
const QColor Red("#c8413a");

enum class Badge { None, Plus, Magnifier, Undo };

// How one glyph is composed. Several glyphs can share a base symbol and differ only in colour and
// badge.
struct Look
{
    QColor colour;
    Glyph base; // the symbol drawn (itself, or the one a view or return builds on)
    Badge badge = Badge::None;
};

// The colour separates glyphs whose shapes are alike: SaleView and SaleReturnView are both the
// sale symbol with a magnifier, one green and one amber. A glyph not listed is drawn as itself in
// slate.
Look lookOf(Glyph glyph)
{
    switch (glyph) {
    case Glyph::Purchase:
        return {Blue, glyph};
    case Glyph::PurchaseView:
        return {Blue, Glyph::Purchase, Badge::Magnifier};
    case Glyph::PurchaseReturn:
        return {Amber, glyph};
    case Glyph::PurchaseReturnView:
        return {Amber, Glyph::PurchaseReturn, Badge::Magnifier};
    case Glyph::Sale:
        return {Green, glyph};
    case Glyph::SaleView:
        return {Green, Glyph::Sale, Badge::Magnifier};
    case Glyph::SaleReturn:
        return {Amber, Glyph::Sale, Badge::Undo};
    case Glyph::SaleReturnView:
        return {Amber, Glyph::Sale, Badge::Magnifier};
    case Glyph::MasterData:
        return {Slate, glyph, Badge::Plus};
    case Glyph::Supplier:
    case Glyph::Customer:
    case Glyph::Bank:
    case Glyph::Expenses:
    case Glyph::CashBook:
        return {Teal, glyph};
    case Glyph::Report:
    case Glyph::Search:
        return {Violet, glyph};
    case Glyph::Administrator:
        return {Indigo, glyph};
    case Glyph::Exit:
        return {Red, glyph};
    default:
        return {Slate, glyph};
    }
}

// Symbols are drawn in a 24 x 24 box on the tile.
void drawSymbol(QPainter &p, Glyph glyph)
{
    // The pen is white and the brush empty on entry, so shapes are outlines unless a case fills
    // them. Cases that set the brush do so after their outlined parts.
    const QBrush white(Qt::white);
    switch (glyph) {
    case Glyph::Home:
        p.drawPolyline(QPolygonF({{4.5, 12}, {12, 5}, {19.5, 12}}));
        p.drawRect(QRectF(7, 11, 10, 8));
        p.fillRect(QRectF(10.5, 14, 3, 5), white);
        break;
    case Glyph::MasterData:
        p.drawRoundedRect(QRectF(4, 6, 13, 10), 1.5, 1.5);
        p.drawEllipse(QPointF(8, 10), 1.5, 1.5);
        p.drawLine(QPointF(11, 9.5), QPointF(14, 9.5));
        p.drawLine(QPointF(11, 12.5), QPointF(13, 12.5));
        break;
    case Glyph::Purchase:
    case Glyph::PurchaseReturn: {
        p.drawPolyline(QPolygonF({{5, 12}, {5, 19.5}, {19, 19.5}, {19, 12}}));
        p.drawLine(QPointF(9, 15.5), QPointF(15, 15.5));
        // The two directions share one arrow. Inwards the shaft runs from 3.5 down to 12.5 and the
        // head's wings lie at 12.5 - 3 = 9.5; outwards it runs from 12.5 up to 3.5 with the wings
        // at 6.5.
        const bool in = glyph == Glyph::Purchase;
        const double tip = in ? 12.5 : 3.5;
        const double head = in ? -3 : 3;
        p.drawLine(QPointF(12, in ? 3.5 : 12.5), QPointF(12, tip));
        p.drawPolyline(QPolygonF({{9, tip + head}, {12, tip}, {15, tip + head}}));
        break;
    }
    case Glyph::Sale: {
        QPainterPath receipt;
        receipt.moveTo(6.5, 4);
        receipt.lineTo(17.5, 4);
        receipt.lineTo(17.5, 20);
        // The torn lower edge runs from right to left in eight steps of 1.375, which make up the
        // width of 11. The first tooth goes through x = 16.125 to 14.75 and the last ends at 6.5,
        // under the left edge, so closing the path draws a straight side.
        for (int i = 0; i < 4; ++i) {
            receipt.lineTo(17.5 - 1.375 * (2 * i + 1), 18.6);
            receipt.lineTo(17.5 - 1.375 * (2 * i + 2), 20);
        }
        receipt.closeSubpath();
        p.drawPath(receipt);
        p.drawLine(QPointF(9, 8.5), QPointF(15, 8.5));
        p.drawLine(QPointF(9, 11.5), QPointF(15, 11.5));
        p.drawLine(QPointF(9, 14.5), QPointF(12.5, 14.5));
        break;
    }
    case Glyph::Supplier:
        p.drawRect(QRectF(3.5, 7, 10, 8.5));
        p.drawPolyline(QPolygonF({{13.5, 10}, {17, 10}, {20.5, 13.2}, {20.5, 15.5}, {13.5, 15.5}}));
        p.setBrush(white);
        p.drawEllipse(QPointF(7.5, 17.5), 1.6, 1.6);
        p.drawEllipse(QPointF(17, 17.5), 1.6, 1.6);
        break;
    case Glyph::Customer: {
        p.drawEllipse(QPointF(12, 8.5), 3.3, 3.3);
        QPainterPath shoulders;
        shoulders.moveTo(5.5, 19.5);
        // With both control points at 13.5 the curve peaks at y = 15, clear of the head, which
        // ends at 11.8.
        shoulders.cubicTo(5.5, 13.5, 18.5, 13.5, 18.5, 19.5);
        p.drawPath(shoulders);
        break;
    }
    case Glyph::Bank:
        p.drawPolygon(QPolygonF({{4, 9.5}, {12, 4.5}, {20, 9.5}}));
        for (double x : {6.8, 10.3, 13.7, 17.2})
            p.drawLine(QPointF(x, 11.5), QPointF(x, 16.5));
        p.drawLine(QPointF(4, 19), QPointF(20, 19));
        break;
    case Glyph::Expenses:
        p.drawRoundedRect(QRectF(4.5, 7.5, 15, 11.5), 2, 2);
        p.drawRoundedRect(QRectF(13.5, 11, 6, 4.5), 1.2, 1.2);
        p.drawLine(QPointF(7, 7.5), QPointF(15, 4.5));
        p.setBrush(white);
        p.drawEllipse(QPointF(16, 13.25), 0.7, 0.7);
        break;
    case Glyph::CashBook: {
        QPainterPath book;
        // Starts at the top of the spine and goes round the left page, then the right, whose
        // points mirror the left about x = 12.
        book.moveTo(12, 7);
        book.cubicTo(9.5, 5.4, 6.5, 5.4, 4, 6.4);
        book.lineTo(4, 18.6);
        book.cubicTo(6.5, 17.6, 9.5, 17.6, 12, 19.2);
        book.cubicTo(14.5, 17.6, 17.5, 17.6, 20, 18.6);
        book.lineTo(20, 6.4);
        book.cubicTo(17.5, 5.4, 14.5, 5.4, 12, 7);
        p.drawPath(book);
        p.drawLine(QPointF(12, 7), QPointF(12, 19));
        break;
    }
    case Glyph::Report:
        p.drawLine(QPointF(4.5, 19.5), QPointF(19.5, 19.5));
        // Each bar's top and height add up to 18, so all stand level just above the base line.
        p.fillRect(QRectF(6, 13, 3, 5), white);
        p.fillRect(QRectF(10.5, 7.5, 3, 10.5), white);
        p.fillRect(QRectF(15, 10.5, 3, 7.5), white);
        break;
    case Glyph::Search:
        p.drawEllipse(QPointF(10.5, 10.5), 5, 5);
        // The handle is thicker than the rim and starts just outside it: at 45 degrees the circle
        // ends near 14.04.
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14.3, 14.3), QPointF(19, 19));
        break;
    case Glyph::Exit:
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 128 degrees and sweeps 284, which leaves a gap of 76 degrees centred on
        // the top for the upright line.
        p.drawArc(QRectF(5.5, 6.5, 13, 13), (90 + 38) * 16, (360 - 76) * 16);
        p.drawLine(QPointF(12, 4.5), QPointF(12, 12));
        break;
    case Glyph::Calculator:
        p.drawRoundedRect(QRectF(6.5, 4, 11, 16), 2, 2);
        p.fillRect(QRectF(8.5, 6, 7, 3.5), white);
        p.setBrush(white);
        for (double y : {12.5, 15.2, 17.9})
            for (double x : {9.3, 12.0, 14.7})
                p.drawEllipse(QPointF(x, y), 0.6, 0.6);
        break;
    case Glyph::Printer:
        p.drawRect(QRectF(7.5, 4.5, 9, 5));
        p.drawRoundedRect(QRectF(4.5, 9.5, 15, 7), 1.5, 1.5);
        // The lower sheet is filled and drawn last, so it covers the edge of the body it comes out
        // of.
        p.setBrush(white);
        p.drawRect(QRectF(7.5, 14, 9, 6));
        break;
    case Glyph::Settings:
        for (double y : {7.0, 12.0, 17.0})
            p.drawLine(QPointF(5, y), QPointF(19, y));
        // The knobs are filled so that they hide the line beneath them.
        p.setBrush(white);
        p.drawEllipse(QPointF(9, 7), 1.9, 1.9);
        p.drawEllipse(QPointF(15, 12), 1.9, 1.9);
        p.drawEllipse(QPointF(11, 17), 1.9, 1.9);
        break;
    case Glyph::Administrator: {
        QPainterPath shield;
        // The right side is drawn downwards and the left upwards with mirrored points, so a change
        // to one side needs the same change on the other.
        shield.moveTo(12, 4);
        shield.lineTo(18.5, 6.5);
        shield.lineTo(18.5, 11.5);
        shield.cubicTo(18.5, 16, 15.5, 18.8, 12, 20.3);
        shield.cubicTo(8.5, 18.8, 5.5, 16, 5.5, 11.5);
        shield.lineTo(5.5, 6.5);
        shield.closeSubpath();
        p.drawPath(shield);
        p.drawPolyline(QPolygonF({{9, 12}, {11.2, 14.2}, {15.2, 10}}));
        break;
    }
    case Glyph::Web:
        p.drawEllipse(QPointF(12, 12), 7.5, 7.5);
        p.drawEllipse(QPointF(12, 12), 3.2, 7.5);
        p.drawLine(QPointF(4.5, 12), QPointF(19.5, 12));
        break;
    case Glyph::Database:
        p.drawEllipse(QPointF(12, 6.5), 6.5, 2.5);
        p.drawLine(QPointF(5.5, 6.5), QPointF(5.5, 17.5));
        p.drawLine(QPointF(18.5, 6.5), QPointF(18.5, 17.5));
        // From 180 degrees a sweep of 180 gives the lower half of the ellipse. Its box from 15 to
        // 20 has its middle at 17.5, where the two sides end.
        p.drawArc(QRectF(5.5, 15, 13, 5), 180 * 16, 180 * 16);
        p.drawArc(QRectF(5.5, 9.5, 13, 5), 180 * 16, 180 * 16);
        break;
    default:
        // A glyph without a symbol shows as a plain tile.
        break;
    }
}

// Works in the full 24 x 24 box, so it must be called after the symbol's reduced scale is undone.
void drawBadge(QPainter &p, Badge badge, const QColor &tile)
{
    if (badge == Badge::None)
        return;
    const QPointF centre(17.6, 17.6);
    // The outline in the tile's colour parts the white disc from the white symbol. Disc and half
    // the pen reach 17.6 + 5 + 0.65 = 23.25, just inside the tile's edge at 23.5.
    p.setPen(QPen(tile, 1.3));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, 5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tile, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (badge) {
    case Badge::Plus:
        p.drawLine(QPointF(15, 17.6), QPointF(20.2, 17.6));
        p.drawLine(QPointF(17.6, 15), QPointF(17.6, 20.2));
        break;
    case Badge::Magnifier:
        p.drawEllipse(QPointF(16.9, 16.9), 2, 2);
        p.drawLine(QPointF(18.4, 18.4), QPointF(20, 20));
        break;
    case Badge::Undo:
        // The arc goes from the bottom round the right side to the top at (17.6, 15.2), where the
        // line takes over towards the arrow head.
        p.drawArc(QRectF(15, 15.2, 5.2, 5), -90 * 16, 180 * 16);
        p.drawLine(QPointF(17.6, 15.2), QPointF(15, 15.2));
        p.drawPolyline(QPolygonF({{16.4, 13.9}, {15, 15.2}, {16.4, 16.5}}));
        break;
    case Badge::None:
        break;
    }
}

// Holds only the glyph and paints afresh on each request, so a copy needs nothing more than the
// same glyph.
class GlyphEngine : public QIconEngine
{
public:
    explicit GlyphEngine(Glyph glyph) : m_glyph(glyph) {}
    QIconEngine *clone() const override { return new GlyphEngine(m_glyph); }
    QString key() const override { return QStringLiteral("celvano-glyph"); }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap has undefined contents, and the tile's rounded corners leave some of it
        // unpainted.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const Look look = lookOf(m_glyph);
        // Only the disabled mode changes the picture, by a grey tile; the other modes and the on
        // or off state look the same.
        const bool disabled = mode == QIcon::Disabled;
        const QColor tile = disabled ? QColor("#aab3bd") : look.colour;

        QPainter &p = *painter;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // The icon stays square and centred: in a 32 x 24 rectangle the side is 24 and the drawing
        // moves 4 to the right.
        const double side = std::min(rect.width(), rect.height());
        p.translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        // From here on one unit is a twenty-fourth of the side, two pixels in a 48 pixel icon, and
        // pen widths scale along.
        p.scale(side / 24.0, side / 24.0);

        QLinearGradient shade(0, 0, 0, 24);
        shade.setColorAt(0, tile.lighter(118));
        shade.setColorAt(1, tile.darker(108));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 5, 5);

        // This inner save keeps the symbol's scale, pen and brush away from the badge.
        p.save();
        if (look.badge != Badge::None) {
            // Leave the lower right corner to the badge.
            p.translate(1.2, 1.2);
            // The symbol's box now ends at 1.2 + 24 * 0.84 = 21.36 instead of 24.
            p.scale(0.84, 0.84);
        }
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        drawSymbol(p, look.base);
        p.restore();
        drawBadge(p, look.badge, tile);
        p.restore();
    }

private:
    Glyph m_glyph;
};

} // namespace

QIcon glyphIcon(Glyph glyph)
{
    // The icon takes ownership of the engine, so nobody else may delete it.
    return QIcon(new GlyphEngine(glyph));
}

} // namespace celvano
