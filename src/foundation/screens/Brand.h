#pragma once

#include <QColor>

class QPainter;
class QRect;

// The program's look, shared by the splash, the sign-in screen and the dashboard.
namespace celvano::brand {

inline const QColor Deep("#0f3d63");
inline const QColor Sea("#1b7a8c");
inline const QColor Ink("#1d2a38");
inline const QColor Paper("#f7f9fb");

// The deep blue-to-sea gradient with a few soft rings.
void paintBackground(QPainter &painter, const QRect &area);

} // namespace celvano::brand
