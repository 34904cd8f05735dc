// The cash book screen inside the real main window: the three lists, their totals and the
// net amount, recomputed as the period and the sources change; the reports; who may
// open it from the menu.
#include "CashFixture.h"

#include "accounts/screens/frmCBook.h"
#include "common/ProgramDriver.h"
#include "common/RecordingDesktop.h"
#include "common/WorkbookReader.h"
#include "foundation/screens/ReportPreview.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace celvano;
using namespace celvano::test;

namespace {

// Base classes are constructed in the order listed, so TestBench is complete before ProgramDriver
// is handed db. Each test makes its own Program, so nothing posted or ticked in one test reaches
// the next.
struct Program : TestBench, ProgramDriver
{
    // Null until openScreen has run. child, rows and shown all go through it, so a test must open
    // the screen before using them.
    frmCBook *screen = nullptr;

    Program() : ProgramDriver(db) { grantEveryRight(); }
    frmCBook *openScreen()
    {
        screen = open<frmCBook>("frmCBook");
        // QApplication::focusWidget reports a widget only while its window is active, so the focus
        // check in listsAndTotals depends on this call.
        if (screen)
            QApplication::setActiveWindow(screen);
        return screen;
    }
    template <class T> T *child(const char *name) { return screen->findChild<T *>(name); }
    int rows(const char *grid) { return child<QTableView>(grid)->model()->rowCount(); }
    // Rows of the three lists and the four totals, as one line.
    QString shown()
    {
        QStringList parts;
        for (const char *grid : {"MSP", "MSS", "MSE"})
            parts << QString::number(rows(grid));
        for (const char *total : {"lblPurchase", "lblSale", "lblExpenses", "lblNet"})
            parts << child<QLabel>(total)->text();
        return parts.join(' ');
    }
};

} // namespace

class tst_frmcbook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsAndTotals();
    void reports();
    void exportList();
    void rights_data();
    void rights();
};

void tst_frmcbook::listsAndTotals()
{
    Program p;
    postOneOfEach(p.db);
    QVERIFY(p.openScreen());
    QCOMPARE(p.screen->windowTitle(), QString("Cash Book"));
    QCOMPARE(QApplication::focusWidget(), p.child<QWidget>("Dt1"));
    // Today has no movement.
    QCOMPARE(p.child<QDateEdit>("Dt1")->date(), QDate::currentDate());
    QCOMPARE(p.shown(), QString("0 0 0 0 0 0 0"));
    p.child<QDateEdit>("Dt1")->setDate(cashDay);
    p.child<QDateEdit>("Dt2")->setDate(cashDay);
    // The net is a plain sum, because the expenses total already carries its minus sign: 850 +
    // 3400 - 250 = 4000. No button is pressed in between, so the date changes alone must refresh
    // the lists.
    QCOMPARE(p.shown(), QString("4 4 1 850 3400 -250 4000"));
    auto *sales = p.child<QTableView>("MSS");
    // Model indexes count from zero: this is the second of the four sale rows, with its kind in
    // column 1 and its amount in column 8.
    QCOMPARE(sales->model()->index(1, 1).data().toString(), QString("S"));
    QCOMPARE(sales->model()->index(1, 8).data().toString(), QString("4000"));
    QCOMPARE(p.child<QTableView>("MSE")->model()->index(0, 1).data().toString(),
             QString("01-Apr-2026"));

    // Unticking by keyboard recomputes at once.
    QTest::keyClick(p.child<QCheckBox>("chkSale"), Qt::Key_Space);
    // The sale list falls from 4 rows to 1 and its total by 4300, from 3400 to -900. The row that
    // stays comes from a source with its own box. Net: 850 - 900 - 250 = -300.
    QCOMPARE(p.shown(), QString("4 1 1 850 -900 -250 -300"));
    for (const char *box : {"chkPurchase", "chkPReturn", "chkSReturn", "chkExpenses"})
        QTest::keyClick(p.child<QCheckBox>(box), Qt::Key_Space);
    QCOMPARE(p.shown(), QString("0 0 0 0 0 0 0"));
    // With every source unticked the report has no rows, so the button must answer with one
    // warning and open no preview.
    QTest::keyClick(p.child<QPushButton>("cmdDetail"), Qt::Key_Return);
    QCOMPARE(p.boxes.count(), 1);
    QCOMPARE(p.boxes.last().text, QString("No record to print."));
    QCOMPARE(p.boxes.last().title, QString("No Record"));
    QCOMPARE(p.boxes.last().icon, MessageIcon::Warning);
    QVERIFY(!openPreview());

    // From after To: nothing.
    for (const char *box : {"chkPurchase", "chkSale", "chkPReturn", "chkSReturn", "chkExpenses"})
        QTest::keyClick(p.child<QCheckBox>(box), Qt::Key_Space);
    // The loop above ticked all five boxes again, so the zeros below can come only from the
    // period, whose start is now a day later than its end.
    p.child<QDateEdit>("Dt1")->setDate(cashDay.addDays(1));
    QCOMPARE(p.shown(), QString("0 0 0 0 0 0 0"));
}

void tst_frmcbook::reports()
{
    Program p;
    postOneOfEach(p.db);
    p.openScreen();
    p.child<QDateEdit>("Dt1")->setDate(cashDay);
    p.child<QDateEdit>("Dt2")->setDate(cashDay);
    // Leaving out the expenses moves the net from 4000 to 850 + 3400 = 4250, the figure both
    // reports must show.
    QTest::keyClick(p.child<QCheckBox>("chkExpenses"), Qt::Key_Space);
    QTest::keyClick(p.child<QPushButton>("cmdSummary"), Qt::Key_Return);
    ReportPreview *summary = openPreview();
    QVERIFY(summary);
    QString text = summary->document().textDump();
    // A dash stands in Label12 where the sources leave no amount, instead of 0.00.
    QVERIFY2(text.contains("Label12: -") && text.contains("Label14: 4,250.00"), qPrintable(text));
    summary->close();
    QTest::keyClick(p.child<QPushButton>("cmdDetail"), Qt::Key_Return);
    ReportPreview *detail = openPreview();
    QVERIFY(detail);
    text = detail->document().textDump();
    // The heading names the ticked sources only, so the word for expenses must be missing from the
    // whole dump.
    QVERIFY2(text.contains("Label11: Type : Purchase , Sale , P. Return , Sale Return ") &&
                 !text.contains("Expense "),
             qPrintable(text));
    QVERIFY(text.contains("TotAmt: 4,250.00"));
    detail->close();
}

// Each list goes to a workbook of its own: a heading row and one row per list row.
void tst_frmcbook::exportList()
{
    Program p;
    postOneOfEach(p.db);
    p.openScreen();
    TempPath out("sales.xlsx");
    RecordingDesktop desktop;
    // The recording desktop hands back this path instead of asking the user. It keeps the proposed
    // names and the files opened afterwards, which the checks below read.
    desktop.file = out.path();
    p.main->setDesktop(&desktop);
    p.child<QDateEdit>("Dt1")->setDate(cashDay);
    p.child<QDateEdit>("Dt2")->setDate(cashDay);
    QTest::keyClick(p.child<QPushButton>("cmdExcelS"), Qt::Key_Return);
    QCOMPARE(p.boxes.count(), 0);
    QCOMPARE(desktop.proposals.size(), 1);
    QVERIFY2(desktop.proposals.first().contains("Cash book Sale"),
             qPrintable(desktop.proposals.first()));
    QCOMPARE(desktop.opened, QStringList{out.path()});
    const Workbook book = readWorkbook(out.path());
    // One heading row and the four sale rows make five.
    QCOMPARE(book.rows.size(), 1 + p.rows("MSS"));
    const QString total = p.child<QTableView>("MSS")->model()->index(1, 8).data().toString();
    QCOMPARE(total, QString("4000"));
    QString found;
    // Sheet rows count from 1 and the first is the heading, so list index 1 lands in sheet row 3.
    // A cell with a type mark is passed over, so an amount written as text would leave found
    // empty.
    for (auto it = book.cells.cbegin(); it != book.cells.cend(); ++it)
        if (Workbook::rowOf(it.key()) == 3 && it.value().value == total &&
            it.value().type.isEmpty())
            found = it.key();
    QVERIFY2(!found.isEmpty(), "the sale's amount is written as a number");

    // An empty list: said, and nothing written.
    p.child<QDateEdit>("Dt1")->setDate(cashDay.addDays(1));
    // The first export left its workbook at this path. Unless it is removed, the last check could
    // not tell an old file from a new one.
    QFile::remove(out.path());
    QTest::keyClick(p.child<QPushButton>("cmdExcelE"), Qt::Key_Return);
    QCOMPARE(p.boxes.last().text, QString("Zero records to export"));
    QVERIFY(!QFile::exists(out.path()));
}

void tst_frmcbook::rights_data()
{
    QTest::addColumn<QList<int>>("reports"); // sections with the Reports right
    QTest::addColumn<bool>("opens");
    // The first case holds just the three sections needed. The other two drop 7 and 4 in turn, to
    // show that one missing right is enough to refuse.
    QTest::newRow("all three") << QList<int>{4, 5, 7} << true;
    QTest::newRow("without expenses") << QList<int>{4, 5} << false;
    QTest::newRow("without suppliers") << QList<int>{5, 7} << false;
}

void tst_frmcbook::rights()
{
    QFETCH(QList<int>, reports);
    QFETCH(bool, opens);
    Program p;
    // Every section is set, not only the listed ones, because the constructor has granted all
    // rights and those left out must be taken away. Numbering starts at 1.
    for (int s = 1; s <= 7; ++s)
        p.state.SectionRights[size_t(s)].reports = reports.contains(s);
    p.open("frmMain");
    // The menu action is triggered, not the screen opened directly, so that the rights check on
    // the way is part of the test.
    p.main->findChild<QAction *>("mnuCashBook")->trigger();
    QCOMPARE(bool(p.main->openedScreen("frmCBook")), opens);
    QCOMPARE(p.boxes.count(), opens ? 0 : 1);
    if (!opens)
        QCOMPARE(p.boxes.last().text, QString("User rights restrictions."));
}

QTEST_MAIN(tst_frmcbook)
#include "tst_frmcbook.moc"
