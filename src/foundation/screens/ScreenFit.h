#pragma once

#include <Qt>

class QScrollArea;
class QWidget;

// How a screen fits the monitor it is shown on, from 1024x768 up: the body scrolls when
// the window is smaller than it needs, while the totals and buttons stay in view; on a
// wide monitor the body takes the width.
namespace celvano::screen {

// Lays `screen` out as `body` in a scroll area that fills it; the focus, wherever it
// goes in the body, is scrolled into view. Bands added with keepInView() sit under it.
QScrollArea *scrollBody(QWidget *screen, QWidget *body);
// Moves `band` (a document's totals and buttons) out of the scrolling body to the
// bottom of `screen`, where it is always in view; across the width, or at its own
// size where `align` says.
void keepInView(QWidget *screen, QWidget *band, Qt::Alignment align = {});

// A window of its own (a preview, the master data screen) sized to `share` of the
// screen it opens on, within its minimum size, and centred on it.
void placeOnScreen(QWidget *window, double share);

} // namespace celvano::screen
