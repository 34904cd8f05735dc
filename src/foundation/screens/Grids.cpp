/*
 * Feeds table views and combo boxes from database queries and sizes the grid columns. FillGrid
 * gets or makes the grid's model, loads the first chunk and then sets the widths from the rows it
 * finds; later chunks come when the view calls canFetchMore and fetchMore. The number of rows held
 * is also the offset of the next chunk, so rows must be added only at the end. A failed read stops
 * further fetching and is reported through a signal that the grid turns into a message.
 */
#include "foundation/screens/Grids.h"

#include "foundation/Database.h"
#include "foundation/QueryChunks.h"
#include "foundation/screens/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QScreen>
#include <QSqlQuery>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

namespace celvano {

// Rows and headings are emptied before the read, because readChunk takes its offset from m_rows
// and fills the headings only when there are none. The database is kept by pointer for later
// chunks, so it must outlive this use of the model. The failure is signalled after the reset has
// ended, so that a listener finds the model in a consistent state.
bool GridModel::load(Database &db, const QString &query, const QVariantList &values,
                     bool totalOrder)
{
    beginResetModel();
    m_db = &db;
    m_totalOrder = totalOrder;
    m_query = query;
    m_values = values;
    m_headings.clear();
    m_rows.clear();
    m_more = true;
    const bool read = readChunk(m_rows);
    // One entry more than the headings, for the row number: five query columns need six.
    m_alignments.assign(m_headings.size() + 1, Qt::AlignLeft | Qt::AlignVCenter);
    endResetModel();
    if (!read)
        Q_EMIT failed(m_error);
    return read;
}

// The headings come from the first row, so an empty list leaves only the row number column.
void GridModel::setRows(const Rows &rows)
{
    QStringList headings;
    if (!rows.empty())
        for (int c = 0; c < rows.front().count(); ++c)
            headings << rows.front().fieldName(c);
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    for (const Row &row : rows) {
        QVariantList cells;
        cells.reserve(row.count());
        for (int c = 0; c < row.count(); ++c)
            cells << row.value(c);
        values.push_back(std::move(cells));
    }
    setRows(headings, std::move(values));
}

// Each row must hold at least as many values as there are headings, since value() checks a column
// against the headings alone. Without a database pointer canFetchMore stays false.
void GridModel::setRows(const QStringList &headings, std::vector<QVariantList> rows)
{
    beginResetModel();
    m_db = nullptr;
    m_more = false;
    m_error.clear();
    m_headings.clear();
    for (const QString &name : headings)
        m_headings << Dialect::displayName(name);
    m_rows = std::move(rows);
    m_alignments.assign(m_headings.size() + 1, Qt::AlignLeft | Qt::AlignVCenter);
    endResetModel();
}

bool GridModel::readChunk(std::vector<QVariantList> &rows)
{
    m_error.clear();
    try {
        QSqlQuery q =
            m_totalOrder
                ? execOrderedChunk(*m_db, m_query, m_values, qint64(m_rows.size()), ChunkRows)
                : execChunk(*m_db, m_query, m_values, qint64(m_rows.size()), ChunkRows);
        const QSqlRecord record = q.record();
        // The extra field is the last one, so reading fields 0 to columns - 1 passes it by: six
        // fields give five grid values.
        const int columns = record.count() - (m_totalOrder ? 0 : 1); // less the row number
        if (m_headings.isEmpty())
            for (int c = 0; c < columns; ++c)
                m_headings << Dialect::displayName(record.fieldName(c));
        int read = 0;
        while (q.next()) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row << q.value(c);
            rows.push_back(std::move(row));
            ++read;
        }
        q.finish();
        // A full chunk of 256 may have more behind it; a shorter one is the end.
        m_more = read == ChunkRows;
        return true;
    } catch (const DbError &e) {
        m_error = e.text();
        // Stops the view, and loops that fetch until the end, from repeating the failed read.
        m_more = false;
        return false;
    }
}

bool GridModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more && m_db;
}

void GridModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Read into a separate list first, because the view must be told the range of new rows before
    // they enter m_rows.
    std::vector<QVariantList> chunk;
    if (!readChunk(chunk)) {
        Q_EMIT failed(m_error);
        return;
    }
    // Happens when the row count is an exact multiple of 256; an empty range must not be
    // announced.
    if (chunk.empty())
        return;
    // Both ends are inclusive: with 256 rows held and 40 read, rows 256 to 295 are announced.
    beginInsertRows({}, rowCount(), rowCount() + int(chunk.size()) - 1);
    for (QVariantList &row : chunk)
        m_rows.push_back(std::move(row));
    endInsertRows();
}

// The headings stay, so the grid keeps its columns while it is empty.
void GridModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_more = false;
    endResetModel();
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size()) + 1;
}

// Grid column 3 reads stored value 2, as the row number in column 0 is computed and not stored.
// Anything out of range gives an invalid value.
QVariant GridModel::value(int row, int gridColumn) const
{
    if (row < 0 || row >= int(m_rows.size()) || gridColumn < 0 || gridColumn > m_headings.size())
        return {};
    if (gridColumn == 0)
        return row + 1;
    return m_rows[size_t(row)].at(gridColumn - 1);
}

// Column 0 is refused because its number follows from the row's position. The change is made in
// memory only.
void GridModel::setValue(int row, int gridColumn, const QVariant &value)
{
    if (row < 0 || row >= int(m_rows.size()) || gridColumn < 1 || gridColumn > m_headings.size())
        return;
    m_rows[size_t(row)][gridColumn - 1] = value;
    Q_EMIT dataChanged(index(row, gridColumn), index(row, gridColumn));
}

// Call this after load or setRows, which put every column back to left.
void GridModel::setAlignment(int gridColumn, Qt::Alignment alignment)
{
    if (gridColumn >= 0 && gridColumn < int(m_alignments.size())) {
        m_alignments[size_t(gridColumn)] = alignment;
        if (!m_rows.empty())
            Q_EMIT dataChanged(index(0, gridColumn), index(rowCount() - 1, gridColumn));
    }
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QVariant v = value(index.row(), index.column());
        return v.isNull() ? QVariant(0) : QVariant(toText(v));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_alignments[size_t(index.column())]);
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("S.NO") : m_headings.value(section - 1);
    if (role == Qt::FontRole && section == 0) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

// At 96 dots per inch 600 twips are 600 * 96 / 1440 = 40 pixels; a fraction is dropped.
int twipsToPixels(int twips, const QWidget *widget)
{
    const int dpi = widget ? widget->logicalDpiX() : 96;
    return twips * dpi / 1440;
}

namespace {

// The width that a column's heading and the rows read so far need, but no more than a
// share of the screen, so that one long address cannot push every other column away.
int contentWidth(const QTableView *grid, int column)
{
    const QAbstractItemModel *model = grid->model();
    if (!model || column >= model->columnCount())
        return 0;
    int width = grid->horizontalHeader()->sectionSizeHint(column);
    const QFontMetrics metrics(grid->font());
    // Room on both sides of the text: a style margin of 2 gives 2 * (2 + 1) + 4 = 10 pixels.
    const int padding =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 4;
    // The text as shown: a column's own delegate may show it otherwise (dates).
    const auto *delegate =
        qobject_cast<const QStyledItemDelegate *>(grid->itemDelegateForColumn(column));
    // Measuring one chunk at most keeps the cost bounded on a long list.
    const int rows = std::min(model->rowCount(), GridModel::ChunkRows);
    for (int row = 0; row < rows; ++row) {
        const QVariant value = model->index(row, column).data();
        const QString shown =
            delegate ? delegate->displayText(value, grid->locale()) : value.toString();
        width = std::max(width, metrics.horizontalAdvance(shown) + padding);
    }
    // The cap is 400 pixels at 96 dots per inch. It limits only the measured width; a wider
    // designed width still holds.
    return std::min(width, twipsToPixels(6000, grid));
}

} // namespace

void setColumnWidthTwips(QTableView *grid, int gridColumn, int twips)
{
    if (twips <= 0) {
        grid->setColumnHidden(gridColumn, true);
        return;
    }
    grid->setColumnHidden(gridColumn, false);
    // The designed width at least; wider where a name, address or IMEI needs it.
    grid->setColumnWidth(gridColumn,
                         std::max(twipsToPixels(twips, grid), contentWidth(grid, gridColumn)));
}

namespace {

// Watches the viewport of one grid and resizes the chosen column with it. The grid owns it as a
// child, and the object name lets giveRestTo find it again, so a grid gets no second one.
class RestTaker : public QObject
{
public:
    static constexpr char Name[] = "celvanoRestTaker";
    explicit RestTaker(QTableView *grid) : QObject(grid), m_grid(grid)
    {
        setObjectName(QLatin1String(Name));
        grid->viewport()->installEventFilter(this);
    }
    void take(int column, int least)
    {
        m_column = column;
        m_least = least;
        apply();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            apply();
        // The event goes on to the viewport, which still has to lay itself out.
        return false;
    }

private:
    void apply()
    {
        const QHeaderView *header = m_grid->horizontalHeader();
        int others = 0;
        for (int c = 0; c < header->count(); ++c)
            if (c != m_column && !header->isSectionHidden(c))
                others += header->sectionSize(c);
        // With a viewport of 800, others of 500 and a least width of 200 the column gets 300; at
        // 600 it stays at 200 and the grid scrolls.
        m_grid->setColumnWidth(m_column, std::max(m_least, m_grid->viewport()->width() - others));
    }

    QTableView *m_grid;
    int m_column = 0;
    int m_least = 0;
};

} // namespace

void giveRestTo(QTableView *grid, int gridColumn)
{
    // The class has no Q_OBJECT, so qobject_cast cannot be used and the name vouches for the type.
    auto *taker = static_cast<RestTaker *>(
        grid->findChild<QObject *>(QLatin1String(RestTaker::Name), Qt::FindDirectChildrenOnly));
    if (!taker)
        taker = new RestTaker(grid);
    // The present width becomes the floor, so set the column widths before calling this.
    taker->take(gridColumn, grid->columnWidth(gridColumn));
}

GridModel *gridModel(QTableView *grid)
{
    // The setup below runs only when the model is made, so the failure signal is not connected
    // twice.
    if (auto *model = qobject_cast<GridModel *>(grid->model()))
        return model;
    auto *model = new GridModel(grid);
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // On a wide screen the grid takes the width, its last column the rest of it.
    grid->horizontalHeader()->setStretchLastSection(true);
    QObject::connect(model, &GridModel::failed, grid, [grid](const QString &text) {
        showError(grid, text, QApplication::applicationName());
    });
    return model;
}

GridModel *FillGrid(Database &db, const QString &query, QTableView *grid,
                    const QVariantList &values, bool totalOrder)
{
    GridModel *model = gridModel(grid);
    model->load(db, query, values, totalOrder);
    // The widths follow the load because they are measured on its rows. After a failed load only
    // column 0 exists and the loop does nothing.
    for (int c = 1; c < model->columnCount(); ++c)
        setColumnWidthTwips(grid, c, c == 1 ? 600 : 1500);
    grid->setColumnHidden(0, true);
    return model;
}

void FillCombo(Database &db, const QString &query, QComboBox *list, bool twoColumns,
               bool blankFirst, const QVariantList &values)
{
    list->clear();
    const Rows rows = db.rows(query, values);
    // Comes before the blank item is added, so no rows means no blank either.
    if (rows.empty())
        return;
    QStringList items;
    if (blankFirst)
        items << QString();
    for (const Row &row : rows) {
        if (twoColumns)
            items << toText(row.value(0)).trimmed() + QStringLiteral("     ") +
                         toText(row.value(1)).trimmed();
        else
            items << toText(row.value(0));
    }
    list->addItems(items);
    list->setCurrentIndex(0);
}

} // namespace celvano
