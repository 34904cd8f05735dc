#pragma once

#include "foundation/Database.h"

#include <QAbstractTableModel>
#include <QVariantList>

#include <vector>

class QComboBox;
class QTableView;
class QWidget;

namespace celvano {

// The rows of a query as a grid: column 0 is the hidden row number "S.NO", query
// column k is grid column k + 1, a null value shows as 0. Rows are read a chunk at a
// time as the view scrolls to them, each chunk by a statement of its own, so that a
// grid of many thousand rows opens at once and holds nothing open in the database.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int ChunkRows = 256;

    explicit GridModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // Replaces the rows with those of the query, the first chunk at once. A failing
    // query leaves no rows and no headings, and says why through failed(). A query
    // whose order is total may say so (`totalOrder`): its chunks are then read by
    // execOrderedChunk.
    bool load(Database &db, const QString &query, const QVariantList &values = {},
              bool totalOrder = false);
    // Replaces the rows with rows already read, such as a look-up's.
    void setRows(const Rows &rows);
    // The same with the headings given (query column names), which an empty list
    // keeps too.
    void setRows(const QStringList &headings, std::vector<QVariantList> rows);
    void clear();
    // The database's text of the last failure; empty after a good read.
    QString lastError() const { return m_error; }

    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The stored value of a cell by grid column (null stays null here), among the rows
    // read so far.
    QVariant value(int row, int gridColumn) const;
    // Changes a cell among the rows read so far, as a screen does after saving what a
    // row shows without reading the list again.
    void setValue(int row, int gridColumn, const QVariant &value);
    void setAlignment(int gridColumn, Qt::Alignment alignment);

Q_SIGNALS:
    void failed(const QString &text);

private:
    // Reads the next chunk into `rows`; false, with the error kept, when it fails.
    bool readChunk(std::vector<QVariantList> &rows);

    Database *m_db = nullptr;
    QString m_query;
    QVariantList m_values;
    bool m_more = false;
    bool m_totalOrder = false;
    QString m_error;
    QStringList m_headings; // query columns
    std::vector<QVariantList> m_rows;
    std::vector<Qt::Alignment> m_alignments;
};

// Twips (1,440 to the inch) on this widget's screen.
int twipsToPixels(int twips, const QWidget *widget);
// A column of `twips` (0 hides it), widened where its heading or the rows read so far
// need more room.
void setColumnWidthTwips(QTableView *grid, int gridColumn, int twips);

// The column keeps its present width at least and takes whatever width the grid has
// beyond its other visible columns, now and as the grid is resized: for grids whose
// last columns are hidden, where the last visible one should not take the rest.
void giveRestTo(QTableView *grid, int gridColumn);

// The grid's model, made and the grid set up for it (hidden row numbers, whole rows
// selected, read-only, the last column taking the width left) on the first call.
GridModel *gridModel(QTableView *grid);

// Fills a grid from a query: headings from the column names, S.NO hidden, the first
// data column 600 twips and the others 1,500 twips wide (wider where the contents need
// it; the last column takes what width is left). Returns the grid's model. A
// failing query, now or as the grid scrolls, shows the database's message.
GridModel *FillGrid(Database &db, const QString &query, QTableView *grid,
                    const QVariantList &values = {}, bool totalOrder = false);

// Fills a list: each row's first column, or "first     second" (five blanks) with
// `twoColumns`; an empty first item with `blankFirst`; the first item selected. A
// query without rows leaves the list empty with nothing selected.
void FillCombo(Database &db, const QString &query, QComboBox *list, bool twoColumns,
               bool blankFirst, const QVariantList &values = {});

} // namespace celvano
