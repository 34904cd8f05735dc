#pragma once

#include <functional>

class QWidget;

namespace celvano {

// Once `screen` is first shown and the window it opens in has settled, activates it and
// gives the focus to the control `target` names then (where work starts).
void focusWhenShown(QWidget *screen, std::function<QWidget *()> target);

} // namespace celvano
