#pragma once

#include <QTableView>

namespace celvano {

class Database;
class GridModel;

// A pick list laid over a screen: the rows of a query; Enter or a double-click
// chooses the current row, Escape gives up; it hides itself when it loses the focus.
class PopupList : public QTableView
{
    Q_OBJECT
public:
    explicit PopupList(QWidget *parent = nullptr);

    // Fills the list from a query and shows it with the focus on its first row.
    void open(Database &db, const QString &query, const QVariantList &values = {});
    void close();
    GridModel *rows() const { return m_model; }
    // A value of the chosen row by query column (0-based).
    QVariant value(int row, int column) const;

Q_SIGNALS:
    void chosen(int row);
    void escaped();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    GridModel *m_model = nullptr;
};

} // namespace celvano
