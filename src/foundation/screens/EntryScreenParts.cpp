/*
 * Builds the widgets that document entry screens have in common and formats their amounts. The
 * functions keep no state: widgets are created under the parent passed in, which owns them through
 * Qt, and the caller places them in its layout. titledFrame comes first on a screen, since its
 * frame and layout hold the rest.
 */
#include "foundation/screens/EntryScreenParts.h"

#include "foundation/Database.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenFit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace celvano::entry {

// The frame gets a vertical layout with the title as its first item; callers add their own parts
// below through frame->layout().
QFrame *titledFrame(QWidget *screen, const QString &title)
{
    auto *frame = new QFrame(screen);
    frame->setObjectName("Frame1");
    frame->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(frame);
    screen::scrollBody(screen, frame);
    auto *heading = caption(frame, title, "lblTitle");
    QFont font = heading->font();
    font.setPointSize(18);
    font.setBold(true);
    heading->setFont(font);
    heading->setStyleSheet("color: #0f3d63;");
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    return frame;
}

QLineEdit *box(QWidget *parent, const char *objectName, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    // A width of 0 leaves the size to the layout.
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

QLabel *caption(QWidget *parent, const QString &text, const char *objectName)
{
    auto *label = new QLabel(text, parent);
    if (objectName)
        label->setObjectName(objectName);
    return label;
}

QLabel *figure(QWidget *parent, const char *objectName)
{
    QLabel *label = caption(parent, "0", objectName);
    QFont font = label->font();
    font.setPointSize(12);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton *button(QWidget *parent, const QString &text, const char *objectName)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setMinimumWidth(110);
    return b;
}

// The stretches at both ends centre the buttons, and the row spans `columns` grid columns from
// column 0.
void buttonRow(QGridLayout *layout, int row, int columns,
               std::initializer_list<QPushButton *> buttons)
{
    auto *line = new QHBoxLayout;
    line->addStretch();
    for (QPushButton *b : buttons)
        line->addWidget(b);
    line->addStretch();
    layout->addLayout(line, row, 0, 1, columns);
}

void lineNotes(QWidget *frame, QBoxLayout *layout)
{
    layout->addWidget(caption(frame, "Note: Doble click a record in table to edit."));
    layout->addWidget(
        caption(frame, "Select a record and press delete button in keyboard to delete a record"));
}

int lineToDelete(QWidget *screen, QTableView *grid, const GridModel *lines)
{
    const QModelIndex current = grid->currentIndex();
    // Checked before the question, so the user is not asked about a line that does not exist. As 0
    // means "nothing to delete", serial numbers have to start at 1.
    if (!lines || lines->rowCount() == 0 || !current.isValid())
        return 0;
    if (!askQuestion(screen, "Do you want to delete the selected record?", "Delete", false))
        return 0;
    return int(toWhole(lines->value(current.row(), 1)));
}

// 250.0 gives "250" and 250.5 gives "250.50".
QString amount(double value)
{
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 2);
}

} // namespace celvano::entry
