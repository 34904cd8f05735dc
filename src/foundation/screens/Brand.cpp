/*
 * Fills an area with a diagonal gradient from Deep to Sea and draws four translucent white rings
 * over it near the bottom right corner.
 */
#include "foundation/screens/Brand.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRect>

namespace celvano::brand {

void paintBackground(QPainter &painter, const QRect &area)
{
    painter.save();
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, Deep);
    gradient.setColorAt(1, Sea);
    painter.fillRect(area, gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const int unit = std::max(area.width(), area.height());
    for (int i = 0; i < 4; ++i) {
        painter.setPen(QPen(QColor(255, 255, 255, 16 + 4 * i), unit / 90.0));
        // Integer arithmetic: with unit 1200 the radii are 300, 510, 720 and 930.
        const int radius = unit * (10 + 7 * i) / 40;
        painter.drawEllipse(QPoint(area.right() - unit / 12, area.bottom() + unit / 10), radius,
                            radius);
    }
    painter.restore();
}

} // namespace celvano::brand
