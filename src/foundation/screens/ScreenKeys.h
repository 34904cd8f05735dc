#pragma once

class QLineEdit;
class QPushButton;
class QWidget;

// The keys that end a step on a document screen, so that a clerk never needs the mouse.
namespace celvano::screen {

// The buttons that end a step; any may be missing.
struct StepButtons
{
    QPushButton *save = nullptr;
    QPushButton *print = nullptr;
    QPushButton *clear = nullptr;
    QPushButton *close = nullptr;
};

// Alt+S, Alt+P, Alt+C and Alt+O press Save, Print, Clear and Close (written on each
// button and in its tooltip; no menu binds Alt), and Escape closes the screen, which
// asks as Close does when something is unsaved. A pick list that is open takes its own
// Escape first.
void stepKeys(QWidget *screen, const StepButtons &buttons);

// Escape closes the screen (which asks as its Close does when something is unsaved)
// when the control that has the focus leaves the key alone. Once per screen.
void escapeCloses(QWidget *screen);

// Home leads to `amount` (the amount paid or received) wherever it would not move a
// caret: outside a text box, or in a box whose caret already stands at its start with
// nothing selected.
void homeLeadsTo(QWidget *screen, QLineEdit *amount);

// The box selects its whole text whenever it gets the focus, so that typing replaces it.
void selectWhenEntered(QLineEdit *box);

// Gives the keyboard back to `window` and to the control that had it, once something
// that took it (a message box, a preview, a window of its own) has gone. Without a window
// manager nobody hands the focus back otherwise.
void giveFocusBack(QWidget *window);

} // namespace celvano::screen
