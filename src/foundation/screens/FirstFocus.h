#pragma once

#include <functional>

class QWidget;

namespace celvano::screen {

// Where work starts when a screen opens: when `screen` is first shown, `target` gets the
// keyboard at once, and again, with its window activated, once the window the screen
// opens in has settled. The first serves a window that is already active (the offscreen
// platform, a test); the second a window manager or a workspace whose activation comes
// after the show and would put the focus elsewhere, and X without a window manager,
// which gives the keyboard to nobody until the program asks for it. Every screen's first
// focus goes through here.
void focusWhenShown(QWidget *screen, QWidget *target);
// The same with the target chosen at the showing (the page a screen opens on).
void focusWhenShown(QWidget *screen, std::function<QWidget *()> target);

} // namespace celvano::screen
