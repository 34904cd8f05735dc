#pragma once

#include "foundation/Database.h"

#include <QTableView>

namespace celvano {

class GridModel;

// A pick list laid over a screen: the rows a look-up found; Enter or a double-click
// chooses the current row, Escape gives up; it hides itself when it loses the focus.
class PopupList : public QTableView
{
    Q_OBJECT
public:
    explicit PopupList(QWidget *parent = nullptr);

    // Shows the rows with the focus on the first: headings from their column names,
    // the first column 600 twips and the others 1,500 twips wide. Without `takeFocus`
    // the focus stays where it is (a list that follows typing).
    void open(const Rows &rows, bool takeFocus = true);
    void close();
    GridModel *model() const { return m_model; }
    // A row as the look-up gave it; an empty one out of range.
    Row row(int index) const;
    // A value of a row by the look-up's column (0-based).
    QVariant value(int row, int column) const { return this->row(row).value(column); }

Q_SIGNALS:
    void chosen(int row);
    void escaped();
    // Hidden because the focus went elsewhere.
    void dismissed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    GridModel *m_model = nullptr;
    Rows m_rows;
};

} // namespace celvano
