#pragma once

#include <Qt>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

// The keyboard and layout rules that every screen follows. A screen sets the rules
// that differ for a control first, then calls applyConventions() for the rest.
namespace celvano::screen {

// Enter in `box` moves the focus to the next control in tab order.
void enterMovesOn(QWidget *box);
// Enter in `box` presses `button` instead (when the button is enabled).
void enterPresses(QWidget *box, QAbstractButton *button);
// The button clicks on Enter as well as on Space and the mouse.
void clickOnEnter(QAbstractButton *button);
// Whatever is typed or pasted, only the digits 0-9 reach the box.
void digitsOnly(QLineEdit *box);
// A box for an amount of money or a quantity: digits only, and no longer than a value
// the books take (one digit more, so that a value too large is refused with a word
// rather than cut short without one).
void amountBox(QLineEdit *box);
void quantityBox(QLineEdit *box);
// A list whose value is chosen, never typed: typed keys are swallowed; the arrow
// keys and the mouse still choose.
void chooseOnly(QComboBox *list);
// Keeps `frame` centred in its parent, now and whenever the parent is resized
// (horizontally only unless asked for both).
void centreFrame(QWidget *frame, Qt::Orientations orientations = Qt::Horizontal);

// Gives every entry box of `screen` "Enter moves on" and every push or tool button
// "click on Enter", except controls that already have a rule of their own.
void applyConventions(QWidget *screen);

} // namespace celvano::screen
