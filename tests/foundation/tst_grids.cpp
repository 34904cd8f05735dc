// Filling grids and lists from a query.
#include "common/TestDatabase.h"
#include "foundation/screens/Grids.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

class tst_grids : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fillGrid();
    void fillGridManyRows();
    void fillCombo();
};

void tst_grids::fillGrid()
{
    TestDatabase t;
    Database &db = t.db();
    for (int i = 1; i <= 5; ++i)
        db.run("insert into Customer (CID, CName, Address) values (?, ?, ?)",
               {i, QString("Name %1").arg(i),
                i == 3 ? QVariant(QMetaType(QMetaType::QString)) : QVariant("Lahore")});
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

    // A failing query leaves only the headings row.
    FillGrid(db, "select nothing from NoSuchTable", &grid);
    QCOMPARE(model->rowCount(), 0);
}

void tst_grids::fillGridManyRows()
{
    TestDatabase t;
    Database &db = t.db();
    {
        Transaction tx(db);
        for (int i = 1; i <= 20000; ++i)
            db.run("insert into Company (CMP, CName) values (?, ?)",
                   {i, QString("Company %1").arg(i)});
        tx.commit();
    }
    QTableView grid;
    grid.resize(600, 400);
    GridModel *model = FillGrid(db, "select CMP, CName from Company order by CMP", &grid);
    QCOMPARE(model->rowCount(), 20000);
    QCOMPARE(model->index(19999, 2).data().toString(), QString("Company 20000"));
}

void tst_grids::fillCombo()
{
    TestDatabase t;
    Database &db = t.db();
    QComboBox list;
    FillCombo(db, "select CMP, CName from Company order by CMP", &list, true, false);
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.currentIndex(), -1);

    db.run("insert into Company (CMP, CName) values (3, ' Nokia ')");
    db.run("insert into Company (CMP, CName) values (12, 'Samsung')");
    FillCombo(db, "select CMP, CName from Company order by CMP", &list, true, false);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.itemText(0), QString("3     Nokia"));
    QCOMPARE(list.itemText(1), QString("12     Samsung"));
    QCOMPARE(list.currentIndex(), 0);

    FillCombo(db, "select CName from Company where CMP > ? order by CMP", &list, false, true, {5});
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.itemText(0), QString());
    QCOMPARE(list.itemText(1), QString("Samsung"));
}

QTEST_MAIN(tst_grids)
#include "tst_grids.moc"
