#pragma once

#include <QString>

#include <initializer_list>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Pieces that the document entry screens (purchase, invoice, returns) share: the
// centred frame with its title, named boxes and captions, the totals band, the row of
// buttons, and how amounts are shown.
namespace celvano::entry {

// The screen's main frame, centred horizontally, with a title in large letters.
QFrame *titledFrame(QWidget *screen, const QString &title, int width);
QLineEdit *box(QWidget *parent, const char *objectName, int width = 0);
QLabel *caption(QWidget *parent, const QString &text, const char *objectName = nullptr);
// A label for an amount or a number that should stand out.
QLabel *figure(QWidget *parent, const char *objectName);
QPushButton *button(QWidget *parent, const QString &text, const char *objectName);
// Buttons side by side, centred.
void buttonRow(QGridLayout *layout, int row, int columns, std::initializer_list<QPushButton *> buttons);

// Amounts as plain decimal numbers without grouping: whole numbers without decimals.
QString amount(double value);

// The look of entry-row boxes while a stored line is being changed.
void paintEditing(std::initializer_list<QWidget *> boxes, bool editing);

} // namespace celvano::entry
