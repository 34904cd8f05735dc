/*
 * Drives the report preview window through its own widgets, found by object name, and compares
 * what they show with the document behind them. The navigation, paper and saving tests open a
 * ReportPreview directly on a report filled with made-up stock rows. The last test starts one step
 * earlier, with a query on a test database that ShowReport turns into a window. The object names
 * are a contract here: findChild returns null for a renamed widget, and the test then fails at run
 * time, not when it is built.
 */
#include "AllControls.h"

#include "common/TestDatabase.h"
#include "foundation/screens/ReportPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

using namespace celvano;
using namespace celvano::test;

// The preview window: page navigation, paper and zoom, saving and printing, and
// ShowReport opening it beside the screens.
class tst_ReportPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void navigation_data();
    void navigation();
    void paperAndZoom();
    void saveAndPrint();
    void showReport();

private:
    // The row count sets the length of the report: 120 rows must give navigation at least four
    // pages, 400 make a change of paper show in the page count, and 30 are enough for saving.
    static Report longReport(int rows = 120);
};

Report tst_ReportPreview::longReport(int rows)
{
    Report report = allControlsReport();
    report.setData(stockRows(rows, 9));
    return report;
}

void tst_ReportPreview::navigation_data()
{
    QTest::addColumn<QStringList>(
        "steps"); // buttons clicked, "page N" typed, or "key PageDown"/"key PageUp"
    QTest::addColumn<int>("page"); // from 1; 0 means the last page

    QTest::newRow("opens on the first page") << QStringList{} << 1;
    QTest::newRow("next") << QStringList{"cmdNext"} << 2;
    QTest::newRow("last") << QStringList{"cmdLast"} << 0;
    // Negative values count back from the last page, so -1 is the one before it.
    QTest::newRow("last, previous") << QStringList{"cmdLast", "cmdPrevious"} << -1;
    QTest::newRow("last, first") << QStringList{"cmdLast", "cmdFirst"} << 1;
    QTest::newRow("typed page") << QStringList{"page 3"} << 3;
    QTest::newRow("page down twice, up once")
        << QStringList{"key PageDown", "key PageDown", "key PageUp"} << 2;
    QTest::newRow("no page before the first") << QStringList{"key PageUp"} << 1;
}

void tst_ReportPreview::navigation()
{
    QFETCH(QStringList, steps);
    QFETCH(int, page);
    ReportPreview preview(longReport());
    preview.show();
    const int pages = preview.document().pageCount();
    // With four pages or more, page 3 is never the last one, so the typed page cannot be confused
    // with a jump to the end.
    QVERIFY(pages >= 4);
    for (const QString &step : steps) {
        // The trailing blank keeps this branch to typed pages, and mid(5) drops "page " to leave
        // the number. A step that matches no branch is taken as the object name of a button.
        if (step.startsWith(QLatin1String("page ")))
            preview.findChild<QSpinBox *>("txtPage")->setValue(step.mid(5).toInt());
        else if (step == QLatin1String("key PageDown"))
            QTest::keyClick(&preview, Qt::Key_PageDown);
        else if (step == QLatin1String("key PageUp"))
            QTest::keyClick(&preview, Qt::Key_PageUp);
        else
            QTest::mouseClick(preview.findChild<QToolButton *>(step), Qt::LeftButton);
    }
    // With 6 pages, 0 becomes 6 and -1 becomes 5, while 3 stays 3.
    const int expected = page > 0 ? page : pages + page;
    // currentPage counts from 0 and the page box from 1; both must agree after every kind of step.
    QCOMPARE(preview.currentPage() + 1, expected);
    QCOMPARE(preview.findChild<QSpinBox *>("txtPage")->value(), expected);
    // Buttons that lead nowhere are disabled: the previous button on page 1, the next and last
    // buttons on the last page.
    QCOMPARE(preview.findChild<QToolButton *>("cmdPrevious")->isEnabled(), expected > 1);
    QCOMPARE(preview.findChild<QToolButton *>("cmdNext")->isEnabled(), expected < pages);
    QCOMPARE(preview.findChild<QToolButton *>("cmdLast")->isEnabled(), expected < pages);
}

void tst_ReportPreview::paperAndZoom()
{
    ReportPreview preview(longReport(400));
    preview.resize(1000, 700);
    preview.show();
    auto *paper = preview.findChild<QComboBox *>("cboPaper");
    QVERIFY(paper->isVisibleTo(&preview));
    const int a4Pages = preview.document().pageCount();
    paper->setCurrentText(QStringLiteral("Legal"));
    // Legal is 14 inches high against about 11.7 for A4. The report must be long enough for that
    // gain to save a whole page, hence the 400 rows.
    QVERIFY2(preview.document().pageCount() < a4Pages, "a longer paper takes fewer pages");
    // A twip is 1/1440 inch, so 14 × 1440 = 20160.
    QCOMPARE(qRound(preview.document().pageSizeTwips().height()), 20160); // 14 inches

    // 200% of a Legal page 8.5 inches wide on a 96 dpi screen.
    preview.findChild<QComboBox *>("cboZoom")->setCurrentText(QStringLiteral("200%"));
    // The pixmap is measured in device pixels, so its width is divided by the pixel ratio before
    // the comparison: 8.5 × 96 × 2 = 1632 on any scaling.
    const QPixmap shown = preview.findChild<QLabel *>("pageView")->pixmap();
    QCOMPARE(qRound(shown.width() / shown.devicePixelRatio()), qRound(8.5 * 96 * 2));

    // Thermal reports have one length: no paper to choose.
    Report slip(parseLayout(R"({"report": "rptSlip", "page": {"kind": "thermal", "width": 4040},
        "sections": {"Section1": {"height": 300}}})",
                            "slip"));
    ReportPreview thermal(slip);
    thermal.show();
    // The box still exists and is only hidden. isVisibleTo asks about the box relative to its
    // window, so the answer does not depend on the window being on screen.
    QVERIFY(!thermal.findChild<QComboBox *>("cboPaper")->isVisibleTo(&thermal));
    QCOMPARE(thermal.zoom(), 1.0);
}

void tst_ReportPreview::saveAndPrint()
{
    ReportPreview preview(longReport(30));
    preview.show();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("saved.pdf"));
    QVERIFY(preview.saveAsPdf(pdf));
    QVERIFY(preview.findChild<QLabel *>("lblStatus")->text().contains(QLatin1String("Saved as")));
    // Without pdftotext the contents go unchecked and the test carries on; the return value and
    // the status text are tested either way.
    if (haveTool(QStringLiteral("pdftotext")))
        QVERIFY(pdfText(pdf).contains(QLatin1String("Item 30")));
    // The folders in this path do not exist. The save must return false and replace the earlier
    // "Saved as" in the status label.
    QVERIFY(!preview.saveAsPdf(dir.filePath(QStringLiteral("missing/folder/x.pdf"))));
    QVERIFY(preview.findChild<QLabel *>("lblStatus")
                ->text()
                .contains(QLatin1String("cannot be written")));

    // QSKIP leaves the test at this point, so the printing part comes last and the saving checks
    // above have already run.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this computer has a default printer; the test does not print on it");
    QVERIFY(!preview.print());
    QCOMPARE(preview.findChild<QLabel *>("lblStatus")->text(),
             QStringLiteral("No default printer is set up on this computer; nothing was printed."));
}

void tst_ReportPreview::showReport()
{
    TestDatabase tdb;
    tdb.db().run("insert into Company (CMP, CName) values (?, ?)", {1, QStringLiteral("Samsung")});
    QWidget screens;
    screens.show();
    ReportRequest request;
    request.layout = QStringLiteral("rptCompany");
    // Text boxes are filled in column order, so CName, the second column, turns up as
    // Section1.Text2 below. The question mark takes its value from request.values.
    request.query = QStringLiteral("select CMP, CName from Company where CMP >= ? order by CMP");
    request.values = {1};
    const ReportHeading heading{QStringLiteral("Zamzam Mobile Centre"), {}, {}, {}};

    // The window deletes itself when closed; a QPointer becomes null at that moment, where a plain
    // pointer would dangle.
    QPointer<ReportPreview> preview = ShowReport(request, tdb.db(), heading, &screens);
    QVERIFY(preview && preview->isVisible());
    QVERIFY(preview->isWindow()); // beside the screens, not inside one
    // As a document viewer opens: most of the screen, centred on it.
    const QRect area = preview->screen()->availableGeometry();
    // Multiplying before dividing matters in integers: 8 / 10 on its own would be 0 and the check
    // would pass for any size.
    QVERIFY(preview->width() >= area.width() * 8 / 10 &&
            preview->height() >= area.height() * 8 / 10);
    QVERIFY(area.contains(preview->geometry()));
    // Two pixels are allowed for rounding when the centres of odd and even widths are compared.
    QVERIFY(qAbs(preview->frameGeometry().center().x() - area.center().x()) <= 2);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Company Report"));
    QVERIFY(preview->document().textDump().contains(QLatin1String("Section1.Text2: Samsung")));
    if (qEnvironmentVariableIsSet("CELVANO_SCREENSHOT")) {
        // For looking at, under xvfb-run with QT_QPA_PLATFORM=xcb.
        preview->resize(1000, 740);
        QTest::qWait(500);
        runTool(QStringLiteral("import"),
                {"-window", "root", qEnvironmentVariable("CELVANO_SCREENSHOT")});
    }
    preview->close();
    // Deletion may wait for the event loop, so this keeps processing events until the pointer is
    // null or the time runs out.
    QTRY_VERIFY(preview.isNull()); // deleted on closing

    // Too few columns: a clear refusal, and no window.
    const int windows = int(QApplication::topLevelWidgets().size());
    request.query = QStringLiteral("select CName from Company");
    // The new query has no question mark, so the old value must go too; the missing column is then
    // the only thing wrong with the request.
    request.values.clear();
    QVERIFY_THROWS_EXCEPTION(ReportError, ShowReport(request, tdb.db(), heading, &screens));
    QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
}

QTEST_MAIN(tst_ReportPreview)
#include "tst_reportpreview.moc"
