#include "foundation/screens/EntryRow.h"

#include "foundation/screens/EntryScreenParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace celvano {

using namespace entry;

EntryRow::EntryRow(QWidget *parent) : QWidget(parent)
{
    // The boxes keep their sizes on a wide screen; the room left stays on the right.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    outer->addLayout(m_grid);
    outer->addStretch(1);
    m_sno = addBox("S.No.", "Text10", 40, true);
}

void EntryRow::add(const QString &text, QWidget *widget)
{
    // A box without a caption (a name beside its code) shares the caption before it,
    // so that a long caption over a short code box does not widen the row.
    if (text.isEmpty() && m_lastCaption) {
        m_grid->removeWidget(m_lastCaption);
        m_grid->addWidget(m_lastCaption, 0, m_captionColumn, 1, m_columns - m_captionColumn + 1);
    } else {
        m_lastCaption = caption(this, text);
        m_captionColumn = m_columns;
        m_grid->addWidget(m_lastCaption, 0, m_columns);
    }
    m_grid->addWidget(widget, 1, m_columns++);
}

QLineEdit *EntryRow::addBox(const QString &text, const char *objectName, int width, bool readOnly)
{
    QLineEdit *edit = box(this, objectName, width);
    edit->setReadOnly(readOnly);
    add(text, edit);
    return edit;
}

void EntryRow::place(QWidget *widget, int row, int column)
{
    m_grid->addWidget(widget, row, column);
}

std::array<QLineEdit *, 4> EntryRow::addImeiBoxes(int column, int width)
{
    std::array<QLineEdit *, 4> boxes{};
    for (int i = 0; i < 4; ++i) {
        m_grid->addWidget(caption(this, QString("IME%1").arg(i + 1)), 2, column + 2 * i);
        boxes[size_t(i)] = box(this, QString("Text%1").arg(11 + i).toLatin1().constData(), width);
        m_grid->addWidget(boxes[size_t(i)], 3, column + 2 * i, 1, 2);
    }
    return boxes;
}

void EntryRow::setEditedBoxes(std::initializer_list<QWidget *> boxes)
{
    m_edited.assign(boxes.begin(), boxes.end());
}

void EntryRow::paintEditing(bool editing)
{
    m_editing = editing;
    for (QWidget *w : m_edited)
        w->setStyleSheet(editing ? "background: #fff59d;" : QString());
}

} // namespace celvano
