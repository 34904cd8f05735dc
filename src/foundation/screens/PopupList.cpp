/*
 * Shows the rows a look-up found in a table and reports the user's choice by signals. open() keeps
 * the rows as they came beside the model that displays them, and row() answers from that copy.
 * Enter and a double-click give a row index to look up there. close() drops the rows, while losing
 * the focus just hides the list and leaves them readable.
 */
#include "foundation/screens/PopupList.h"

#include "foundation/screens/Grids.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace celvano {

PopupList::PopupList(QWidget *parent) : QTableView(parent)
{
    hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setStyleSheet("QTableView { border: 2px solid #1b5e8c; }");
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT chosen(index.row());
    });
}

void PopupList::open(const Rows &rows, bool takeFocus)
{
    // The model is made at the first open() and used again by later ones, so close() has to allow
    // for there being none yet.
    if (!m_model) {
        m_model = new GridModel(this);
        setModel(m_model);
        verticalHeader()->hide();
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    }
    m_rows = rows;
    m_model->setRows(rows);
    for (int c = 1; c < m_model->columnCount(); ++c)
        setColumnWidthTwips(this, c, c == 1 ? 600 : 1500);
    setColumnHidden(0, true);
    horizontalHeader()->setStretchLastSection(false);
    show();
    raise();
    if (takeFocus)
        setFocus();
    if (m_model->rowCount() > 0)
        selectRow(0);
}

void PopupList::close()
{
    m_rows.clear();
    if (m_model)
        m_model->clear();
    hide();
}

Row PopupList::row(int index) const
{
    return index >= 0 && index < int(m_rows.size()) ? m_rows[size_t(index)] : Row();
}

void PopupList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no current row, as in an empty list, -1 goes out, for which row() gives an empty
        // Row.
        Q_EMIT chosen(currentIndex().isValid() ? currentIndex().row() : -1);
        return;
    case Qt::Key_Escape:
        Q_EMIT escaped();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void PopupList::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // The list belongs to the moment it was opened for.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason &&
        isVisible()) {
        // Hidden before the signal, so that a slot finds the list already gone.
        hide();
        Q_EMIT dismissed();
    }
}

} // namespace celvano
