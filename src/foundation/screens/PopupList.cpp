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

void PopupList::open(Database &db, const QString &query, const QVariantList &values)
{
    m_model = FillGrid(db, query, this, values);
    horizontalHeader()->setStretchLastSection(false);
    show();
    raise();
    setFocus();
    if (m_model->rowCount() > 0)
        selectRow(0);
}

void PopupList::close()
{
    if (m_model)
        m_model->clear();
    hide();
}

QVariant PopupList::value(int row, int column) const
{
    return m_model ? m_model->value(row, column + 1) : QVariant();
}

void PopupList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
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
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        hide();
}

} // namespace celvano
