#pragma once

#include <QString>

#include <QList>
#include <QPair>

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
// centred frame with its title, named boxes and captions, the totals band, the row of
// buttons, and how amounts are shown.
namespace celvano {
class GridModel;
}

namespace celvano::entry {

// The screen's main frame, centred horizontally, with a title in large letters.
QFrame *titledFrame(QWidget *screen, const QString &title, int width);
QLineEdit *box(QWidget *parent, const char *objectName, int width = 0);
QLabel *caption(QWidget *parent, const QString &text, const char *objectName = nullptr);
// A label for an amount or a number that should stand out.
QLabel *figure(QWidget *parent, const char *objectName);
QPushButton *button(QWidget *parent, const QString &text, const char *objectName);
// Buttons side by side, centred.
void buttonRow(QGridLayout *layout, int row, int columns,
               std::initializer_list<QPushButton *> buttons);

// The party boxes of a document's header: code, name, address, CNIC and contact
// (Text1 to Text5) under their captions, in the first four rows of `header`.
struct PartyBoxes
{
    QLineEdit *code, *name, *address, *cnic, *contact;
};
PartyBoxes partyBlock(QWidget *frame, QGridLayout *header, const QString &partyCaption);

// The two hints under a document's lines.
void lineNotes(QWidget *frame, QBoxLayout *layout);

// The totals band: each caption over its value, from `firstColumn` on; label values
// get the figure look.
void totalsBand(QGridLayout *totals, int firstColumn,
                const QList<QPair<QString, QWidget *>> &block);

// The S.No. (grid column 1) of the line chosen in `grid` once the user has agreed to
// delete it; 0 when there is none or the user said No.
int lineToDelete(QWidget *screen, QTableView *grid, const GridModel *lines);

// Amounts as plain decimal numbers without grouping: whole numbers without decimals.
QString amount(double value);

// The look of entry-row boxes while a stored line is being changed.
void paintEditing(std::initializer_list<QWidget *> boxes, bool editing);

} // namespace celvano::entry
