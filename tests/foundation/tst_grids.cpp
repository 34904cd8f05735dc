// Filling grids and lists from a query.
#include "common/ScriptedMessageBoxes.h"
#include "common/TestDatabase.h"
#include "foundation/screens/Grids.h"

#include <QApplication>
#include <QComboBox>
#include <QSet>
#include <QTableView>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {
// The one address in the customer rows that is wider than the designed width of its column, used
// to check that the column grows to fit.
const QString LongAddress = "House 12, Street 4, Gulberg III, Lahore";
}

class tst_grids : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fillGrid();
    void fillGridManyRows();
    void fetchesInChunks_data();
    void fetchesInChunks();
    void failingChunkIsReported();
    void fillCombo();
};

// The model puts a serial column of its own before the query's columns, so three selected fields
// make four columns: CID is column 1, CName 2 and Address 3. Column 0 counts the rows from 1 and
// stays hidden in the view, though value(1, 0) can still read it as 2.
void tst_grids::fillGrid()
{
    TestDatabase t;
    Database &db = t.db();
    // Row 3 has a null address and row 4 the long one, so one fill covers both the null display
    // and the widened column.
    for (int i = 1; i <= 5; ++i)
        db.run("insert into Customer (CID, CName, Address) values (?, ?, ?)",
               {i, QString("Name %1").arg(i),
                i == 3   ? QVariant(QMetaType(QMetaType::QString))
                : i == 4 ? QVariant(LongAddress)
                         : QVariant("Lahore")});
    QTableView grid;
    GridModel *model = FillGrid(db, "select CID, CName, Address from Customer order by CID", &grid);
    QCOMPARE(model->columnCount(), 4);
    QCOMPARE(model->rowCount(), 5);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("S.NO"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString("CName"));
    QVERIFY(grid.isColumnHidden(0));
    QCOMPARE(model->index(2, 3).data().toString(), QString("0")); // null shows as 0
    QCOMPARE(model->index(4, 2).data().toString(), QString("Name 5"));
    QCOMPARE(model->value(1, 0).toInt(), 2);
    QVERIFY(grid.columnWidth(2) > grid.columnWidth(1));
    // Columns keep their designed widths unless a value needs more: an address shows whole.
    QCOMPARE(grid.columnWidth(1), twipsToPixels(600, &grid));
    QCOMPARE(grid.columnWidth(2), twipsToPixels(1500, &grid));
    QVERIFY(grid.columnWidth(3) > grid.fontMetrics().horizontalAdvance(LongAddress));
    // A width set in twips acts as a minimum here: 900 is asked for, yet the column must still
    // hold the whole address.
    setColumnWidthTwips(&grid, 3, 900);
    QVERIFY(grid.columnWidth(3) > grid.fontMetrics().horizontalAdvance(LongAddress));

    // A failing query leaves no rows and shows the database's message.
    ScriptedMessageBoxes boxes;
    // The checks below read the pointer from the first fill, so a second FillGrid on the same grid
    // has to empty and reuse that model, not put another in its place.
    FillGrid(db, "select nothing from NoSuchTable", &grid);
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, MessageIcon::Error);
    QVERIFY(!model->lastError().isEmpty());
    QCOMPARE(boxes.last().text, model->lastError());
}

void tst_grids::fillGridManyRows()
{
    TestDatabase t;
    Database &db = t.db();
    {
        // One transaction holds all 20000 inserts, which saves a commit for each row. The block
        // ends it before the grid starts reading.
        Transaction tx(db);
        for (int i = 1; i <= 20000; ++i)
            db.run("insert into Company (CMP, CName) values (?, ?)",
                   {i, QString("Company %1").arg(i)});
        tx.commit();
    }
    QTableView grid;
    grid.resize(600, 400);
    GridModel *model = FillGrid(db, "select CMP, CName from Company order by CMP", &grid);
    // The grid opens with the first chunk and reads on as it scrolls.
    QCOMPARE(model->rowCount(), GridModel::ChunkRows);
    grid.show();
    grid.scrollToBottom();
    // The view needs its turn in the event loop to act on the scroll and ask for more rows before
    // the count is read.
    QCoreApplication::processEvents();
    QVERIFY(model->rowCount() > GridModel::ChunkRows);
    // The view reads on only as it scrolls, so the rest is fetched by hand to check the total and
    // the last row.
    while (model->canFetchMore())
        model->fetchMore();
    QCOMPARE(model->rowCount(), 20000);
    QCOMPARE(model->index(19999, 2).data().toString(), QString("Company 20000"));
}

void tst_grids::fetchesInChunks_data()
{
    QTest::addColumn<int>("rows");
    // The sizes cover an empty result, a single row, both sides of 256 and a result of several
    // chunks.
    for (int rows : {0, 1, 255, 256, 257, 600})
        QTest::addRow("%d rows", rows) << rows;
}

// Rows that sort alike still come once each, in one order, across the chunks.
void tst_grids::fetchesInChunks()
{
    QFETCH(int, rows);
    TestDatabase t;
    Database &db = t.db();
    {
        Transaction tx(db);
        for (int i = 1; i <= rows; ++i)
            db.run("insert into Company (CMP, CName) values (?, 'Same')", {i});
        tx.commit();
    }
    QTableView grid;
    // Every CName is 'Same', so the requested order alone can't tell the rows apart. Without a
    // settled order among equals, a row could come twice or be skipped where two chunks meet.
    GridModel *model = FillGrid(db, "select CMP, CName from Company order by CName", &grid);
    // The cast gives std::min two arguments of the same type.
    QCOMPARE(model->rowCount(), std::min(rows, int(GridModel::ChunkRows)));
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("CMP"));
    // FillGrid has already read the first chunk, so the count starts at 1.
    int chunks = 1;
    while (model->canFetchMore()) {
        model->fetchMore();
        ++chunks;
    }
    QCOMPARE(model->rowCount(), rows);
    // A full chunk doesn't show that the rows have ended, so an exact multiple takes one more,
    // empty fetch. With chunks of 256 rows, 255 rows take 1 chunk, 256 take 2 and 600 take 3.
    QCOMPARE(chunks, rows / GridModel::ChunkRows + 1);
    QSet<qint64> seen;
    for (int r = 0; r < rows; ++r)
        seen.insert(toWhole(model->value(r, 1)));
    // The row count alone would miss one row read twice in place of another; as many different CMP
    // values as rows rules that out.
    QCOMPARE(int(seen.size()), rows);
}

void tst_grids::failingChunkIsReported()
{
    TestDatabase t;
    Database &db = t.db();
    // The test makes a table of its own so that it can drop it between two chunks and make the
    // second read fail.
    db.run("create table GridProbe (N integer)");
    {
        Transaction tx(db);
        for (int i = 1; i <= 600; ++i)
            db.run("insert into GridProbe (N) values (?)", {i});
        tx.commit();
    }
    ScriptedMessageBoxes boxes;
    QTableView grid;
    GridModel *model = FillGrid(db, "select N from GridProbe order by N", &grid);
    QCOMPARE(model->rowCount(), GridModel::ChunkRows);
    db.run("drop table GridProbe");
    QVERIFY(model->canFetchMore());
    model->fetchMore();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, MessageIcon::Error);
    QCOMPARE(boxes.last().text, model->lastError());
    // The rows read so far stay; the grid stops asking.
    QCOMPARE(model->rowCount(), GridModel::ChunkRows);
    QCOMPARE(toWhole(model->value(255, 1)), 256);
    // If the model still offered more rows after the failure, a view could run the failing query
    // again with every scroll and show the message each time.
    QVERIFY(!model->canFetchMore());
}

void tst_grids::fillCombo()
{
    TestDatabase t;
    Database &db = t.db();
    QComboBox list;
    // With no rows the list stays empty and nothing is selected, hence index -1.
    FillCombo(db, "select CMP, CName from Company order by CMP", &list, true, false);
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.currentIndex(), -1);

    db.run("insert into Company (CMP, CName) values (3, ' Nokia ')");
    db.run("insert into Company (CMP, CName) values (12, 'Samsung')");
    // With these flags each entry joins both columns with five spaces. The name is stored as '
    // Nokia ' and must appear trimmed.
    FillCombo(db, "select CMP, CName from Company order by CMP", &list, true, false);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.itemText(0), QString("3     Nokia"));
    QCOMPARE(list.itemText(1), QString("12     Samsung"));
    QCOMPARE(list.currentIndex(), 0);

    // The refill replaces the earlier entries. These flags put an empty entry first and show a
    // single column, and the bound 5 leaves only company 12.
    FillCombo(db, "select CName from Company where CMP > ? order by CMP", &list, false, true, {5});
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.itemText(0), QString());
    QCOMPARE(list.itemText(1), QString("Samsung"));
}

// Widgets need a QApplication, which this macro sets up.
QTEST_MAIN(tst_grids)
#include "tst_grids.moc"
