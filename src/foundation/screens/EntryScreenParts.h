#pragma once

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// Pieces that the document entry screens (purchase, invoice, returns) share: the
// centred frame with its title, named boxes and captions, the row of buttons, and how
// amounts are shown. The header, entry row and totals band are widgets of their own
// (PartyHeader, EntryRow, TotalsBand).
namespace celvano {
class GridModel;
}

namespace celvano::entry {

// The screen's main frame with a title in large letters, taking the window's width and
// scrolling when the window is smaller than it (see ScreenFit.h; a document's totals
// and buttons go under it with screen::keepInView).
QFrame *titledFrame(QWidget *screen, const QString &title);
QLineEdit *box(QWidget *parent, const char *objectName, int width = 0);
QLabel *caption(QWidget *parent, const QString &text, const char *objectName = nullptr);
// A label for an amount or a number that should stand out.
QLabel *figure(QWidget *parent, const char *objectName);
QPushButton *button(QWidget *parent, const QString &text, const char *objectName);
// Buttons side by side, centred.
void buttonRow(QGridLayout *layout, int row, int columns,
               std::initializer_list<QPushButton *> buttons);

// The two hints under a document's lines.
void lineNotes(QWidget *frame, QBoxLayout *layout);

// The S.No. (grid column 1) of the line chosen in `grid` once the user has agreed to
// delete it; 0 when there is none or the user said No.
int lineToDelete(QWidget *screen, QTableView *grid, const GridModel *lines);

// Amounts as plain decimal numbers without grouping: whole numbers without decimals.
QString amount(double value);

} // namespace celvano::entry
