#pragma once

#include <QAbstractTableModel>
#include <QVariantList>

#include <vector>

class QComboBox;
class QTableView;
class QWidget;

namespace celvano {

class Database;

// The rows of a query as a grid: column 0 is the hidden row number "S.NO", query
// column k is grid column k + 1, a null value shows as 0. Rows are kept in one
// compact list, so a grid of many thousand rows opens at once.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // Replaces the rows with those of the query; a failing query leaves only headings.
    void load(Database &db, const QString &query, const QVariantList &values = {});
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The stored value of a cell by grid column (null stays null here).
    QVariant value(int row, int gridColumn) const;
    void setAlignment(int gridColumn, Qt::Alignment alignment);

private:
    QStringList m_headings; // query columns
    std::vector<QVariantList> m_rows;
    std::vector<Qt::Alignment> m_alignments;
};

// Twips (1,440 to the inch) on this widget's screen.
int twipsToPixels(int twips, const QWidget *widget);
void setColumnWidthTwips(QTableView *grid, int gridColumn, int twips);

// Fills a grid from a query: headings from the column names, S.NO hidden, the first
// data column 600 twips and the others 1,500 twips wide. Returns the grid's model.
GridModel *FillGrid(Database &db, const QString &query, QTableView *grid,
                    const QVariantList &values = {});

// Fills a list: each row's first column, or "first     second" (five blanks) with
// `twoColumns`; an empty first item with `blankFirst`; the first item selected. A
// query without rows leaves the list empty with nothing selected.
void FillCombo(Database &db, const QString &query, QComboBox *list, bool twoColumns,
               bool blankFirst, const QVariantList &values = {});

} // namespace celvano
