/*
 * Runs reports from query or fixture rows through layout to drawn items, PDF and PNG, and checks
 * the result at each stage. Most tests build a Report, give it data, wrap it in a ReportDocument
 * and look at the drawn items by their "Section.Control" name, which needs no outside tool. The
 * PDF and barcode tests go on to read the written files with outside programs and skip that part
 * where the tool is missing. The logo is written once before the tests, and those that need
 * companies fill a fresh database for each data row.
 */
#include "AllControls.h"

#include "common/TestDatabase.h"
#include "foundation/report/ReportEngine.h"
#include "foundation/report/ReportOutput.h"

#include <QFontInfo>
#include <QTemporaryDir>

using namespace celvano;
using namespace celvano::test;

// The report engine end to end: heading, binding, pagination, groups, thermal pages,
// golden text of what was drawn, and what outside tools read from the PDF and PNG.
class tst_ReportEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void heading_data();
    void heading();
    void binding_data();
    void binding();
    void namedColumns_data();
    void namedColumns();
    void pagination_data();
    void pagination();
    void groupSubtotals();
    void thermalPage_data();
    void thermalPage();
    void golden_data();
    void golden();
    void pdfAndPng();
    void barcodeDecodes_data();
    void barcodeDecodes();

private:
    void addCompanies(Database &db);
    Report companyReport(Database &db, const QString &query, bool withHeading,
                         const ReportHeading &heading);

    QTemporaryDir m_dir;
    QString m_logo;
    // The logo file is left empty here; tests that want one copy this heading and set logoFile.
    const ReportHeading m_heading{QStringLiteral("Al-Madina Mobile Zone"),
                                  QStringLiteral("Shop 14, Hall Road, Lahore"),
                                  QStringLiteral("0300-1234567"), QString()};
};

namespace {

const QString CompanyQuery = QStringLiteral("select CMP, CName from Company order by CMP");

// Texts drawn on one page by control, "Section1.Text2" -> texts in drawing order.
QMultiMap<QString, QString> textsOf(const ReportDocument &document, int page)
{
    QMultiMap<QString, QString> texts;
    for (const DrawItem &item : document.pageItems(page)) {
        // A control drawn several times keeps all its texts. For such a key value() gives the text
        // inserted last, and values() lists them from last to first.
        if (item.kind == DrawItem::Kind::Text)
            texts.insert(item.where, item.text);
    }
    return texts;
}

bool hasPicture(const ReportDocument &document)
{
    const auto items = document.pageItems(0);
    return std::any_of(items.begin(), items.end(),
                       [](const DrawItem &item) { return item.kind == DrawItem::Kind::Picture; });
}

} // namespace

void tst_ReportEngine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Runs before the other tests, which use this path as the logo that exists.
    m_logo = writeLogo(m_dir.path());
}

void tst_ReportEngine::addCompanies(Database &db)
{
    const QStringList names = {"Samsung", "Nokia", "Apple", "Q Mobile"};
    // The numbers start at 1 and do not follow the alphabet: Samsung is 1 and comes first by CMP,
    // while Apple would come first by name. That lets a test tell the two orders apart.
    for (int i = 0; i < names.size(); ++i)
        db.run("insert into Company (CMP, CName) values (?, ?)", {i + 1, names.at(i)});
}

// Loads the layout afresh on each call, so nothing from an earlier showing carries over.
Report tst_ReportEngine::companyReport(Database &db, const QString &query, bool withHeading,
                                       const ReportHeading &heading)
{
    return fillReport(Report::load(QStringLiteral("rptCompany")), db, query, {}, withHeading,
                      heading);
}

void tst_ReportEngine::heading_data()
{
    QTest::addColumn<bool>("withHeading");
    QTest::addColumn<bool>("logoExists");
    QTest::addColumn<bool>(
        "shownBefore"); // the same report object shown first with the heading and logo

    QTest::newRow("heading with logo") << true << true << false;
    QTest::newRow("heading, logo file missing") << true << false << false;
    // The first showing draws the logo and the second must lose it, so a picture kept from last
    // time would show up here.
    QTest::newRow("heading, logo missing since last time") << true << false << true;
    QTest::newRow("no heading") << false << true << false;
    QTest::newRow("no heading after a showing with it") << false << true << true;
}

void tst_ReportEngine::heading()
{
    QFETCH(bool, withHeading);
    QFETCH(bool, logoExists);
    QFETCH(bool, shownBefore);
    // Each data row gets a new database, so the company numbers 1 to 4 can be inserted again.
    TestDatabase tdb;
    addCompanies(tdb.db());

    ReportHeading heading = m_heading;
    heading.logoFile = logoExists ? m_logo : m_dir.filePath(QStringLiteral("missing.jpg"));
    Report report = Report::load(QStringLiteral("rptCompany"));
    if (shownBefore) {
        ReportHeading before = m_heading;
        before.logoFile = m_logo;
        // The filled report replaces the blank one, so the next fill starts from a report that
        // already holds a heading and a logo.
        report = fillReport(report, tdb.db(), CompanyQuery, {}, true, before);
    }
    const ReportDocument document(
        fillReport(report, tdb.db(), CompanyQuery, {}, withHeading, heading));

    const auto texts = textsOf(document, 0);
    // value() gives an empty string for a control that was not drawn, so without a heading this
    // holds whether the label is blank or left out.
    QCOMPARE(texts.value("Section4.Lbcomp"), withHeading ? m_heading.name : QString());
    QCOMPARE(texts.value("Section4.Lbadr"), withHeading ? m_heading.address : QString());
    QCOMPARE(texts.value("Section4.LbPh"), withHeading ? m_heading.phone : QString());
    // A missing logo file is no error: the heading still prints, without a picture.
    QCOMPARE(hasPicture(document), withHeading && logoExists);
    // The rest of the report does not depend on the heading.
    QCOMPARE(texts.value("Section4.Label1"), QStringLiteral("Company Report"));
    // One text for each of the four companies, whatever the heading did to the section above.
    QCOMPARE(texts.values("Section1.Text2").size(), 4);

    // SetReportHeading changes the three labels only.
    Report relabelled = document.report();
    SetReportHeading(relabelled, {QStringLiteral("New Name"), QStringLiteral("New Address"),
                                  QStringLiteral("111"), m_logo});
    const ReportDocument again(relabelled);
    QCOMPARE(textsOf(again, 0).value("Section4.Lbcomp"), QStringLiteral("New Name"));
    // A logo path was passed here as well, yet a report without a picture must not gain one, and a
    // report with one keeps it.
    QCOMPARE(hasPicture(again), withHeading && logoExists);
}

void tst_ReportEngine::binding_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("firstBox"); // what the first detail box shows on the first row
    QTest::addColumn<QString>("error");    // or the message of the refusal

    QTest::newRow("columns in order") << CompanyQuery << "1"
                                      << "";
    // The first box takes the first column, whatever it is called. The sort is by position because
    // "order by CMP" would mean the alias, sort by company name and put Apple first.
    QTest::newRow("aliases do not matter")
        << "select CName as CMP, CMP as CName from Company order by 2"
        << "Samsung"
        << "";
    // Two boxes take the first two columns; the third stays unused and is not refused.
    QTest::newRow("extra columns are left over")
        << "select CMP, CName, CName as Again from Company order by CMP"
        << "1"
        << "";
    QTest::newRow("too few columns") << "select CName from Company"
                                     << ""
                                     << "The report rptCompany shows 2 columns in its detail "
                                        "section, but its query gives only 1.";
}

void tst_ReportEngine::binding()
{
    QFETCH(QString, query);
    QFETCH(QString, firstBox);
    QFETCH(QString, error);
    TestDatabase tdb;
    addCompanies(tdb.db());
    try {
        const ReportDocument document(companyReport(tdb.db(), query, true, m_heading));
        QVERIFY2(error.isEmpty(), "the query was accepted");
        // values() starts with the text inserted last, so the last entry is the first row on the
        // page.
        QCOMPARE(textsOf(document, 0).values("Section1.Text1").last(), firstBox);
    } catch (const ReportError &e) {
        // Rows that expect success have an empty error, so an unexpected refusal fails this
        // comparison.
        QCOMPARE(e.text(), error);
    }
    // A query that fails stops with the database's own error.
    QVERIFY_THROWS_EXCEPTION(DbError,
                             companyReport(tdb.db(), "select CName from Nowhere", true, m_heading));
}

void tst_ReportEngine::namedColumns_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("message");
    // Detail boxes go by position, but sums and group keys look their column up by name, so these
    // two cases must be refused although the number of columns is right.
    QTest::newRow("summed column") << "Qty"
                                   << "needs the column Qty for Function3";
    QTest::newRow("group key") << "Company"
                               << "needs the column Company for Text10";
}

void tst_ReportEngine::namedColumns()
{
    QFETCH(QString, dropped);
    QFETCH(QString, message);
    const ReportData full = stockRows(3);
    QStringList columns = full.columns();
    const int gone = int(columns.indexOf(dropped));
    // The column is renamed, not removed: there are still eight columns and every cell keeps its
    // place, so only the missing name can cause the refusal.
    columns[gone] = QStringLiteral("Other");
    std::vector<QVariant> cells;
    for (int row = 0; row < full.rowCount(); ++row)
        for (int column = 0; column < full.columnCount(); ++column)
            cells.push_back(full.at(row, column));
    Report report = allControlsReport();
    // Two good rows go in first, so that the checks after the refusal can tell them from the three
    // refused ones.
    report.setData(stockRows(2));
    try {
        report.setData(ReportData(columns, cells));
        QFAIL("data without a named column was accepted");
    } catch (const ReportError &e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
    // The refusal left the report as it was.
    QCOMPARE(report.data().rowCount(), 2);
    // Quantities 1 and 2 add up to 3; had the refused rows got in, the sum would be 1 + 2 + 3 = 6.
    QCOMPARE(textsOf(ReportDocument(report), 0).value("Section5.Function3"), QStringLiteral("3"));
}

void tst_ReportEngine::pagination_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("perCompany");
    QTest::addColumn<int>("paper");

    // With 0 lines per company all rows share one company and category, so page breaks are tested
    // without group changes.
    QTest::newRow("500 lines, A4") << 500 << 0 << int(QPageSize::A4);
    QTest::newRow("500 lines, Legal") << 500 << 0 << int(QPageSize::Legal);
    // 500 lines in sevens make 72 companies, the last with only three lines, in 36 categories.
    // Group headers and footers therefore fall at many different heights on the page.
    QTest::newRow("500 lines in groups of 7, Letter") << 500 << 7 << int(QPageSize::Letter);
}

void tst_ReportEngine::pagination()
{
    QFETCH(int, rows);
    QFETCH(int, perCompany);
    QFETCH(int, paper);
    Report report = allControlsReport();
    report.setData(stockRows(rows, perCompany));
    const ReportDocument document(report, QPageSize::PageSizeId(paper));
    const int pages = document.pageCount();
    QVERIFY2(pages > 10, qPrintable(QString::number(pages)));

    // The lowest point a band may reach, in twips from the top of the page.
    const double bottom = document.pageSizeTwips().height() - report.layout().page.marginBottom;
    int lines = 0;
    double qty = 0;
    // Column 2 is Qty, which repeats 1, 2, 3: 166 full rounds give 996 and the last two rows 3, so
    // 500 rows sum to 999.
    for (int row = 0; row < rows; ++row)
        qty += report.data().at(row, 2).toDouble();
    for (int page = 0; page < pages; ++page) {
        const auto texts = textsOf(document, page);
        const bool last = page == pages - 1;
        QCOMPARE(texts.value("Section2.Label4"),
                 QStringLiteral("Item")); // page header on every page
        // The total has to be known when the first page is drawn, so this also checks that it
        // agrees with pageCount().
        QCOMPARE(texts.value("Section3.Label11"),
                 QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
        // The report header is drawn on the first page alone.
        QCOMPARE(texts.contains("Section4.Label1"), page == 0);
        // Sums only at the end, over every line.
        QCOMPARE(texts.contains("Section5.Function3"), last);
        if (last)
            QCOMPARE(texts.value("Section5.Function3"), QLocale::c().toString(qty, 'f', 0));
        lines += texts.values("Section1.Text1").size();
        // This count in the page footer starts again on each page, unlike the sum in the report
        // footer, which covers the whole report.
        QCOMPARE(texts.value("Section3.Function1").toInt(),
                 int(texts.values("Section1.Text1").size()));

        const auto items = document.pageItems(page);
        // One twip is allowed for rounding.
        for (const DrawItem &item : items)
            QVERIFY2(item.rect.bottom() <= bottom + 1, qPrintable(item.where));
        // A group header never ends a page: the band above the page footer is not one.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!it->where.startsWith(QLatin1String("Section3."))) {
                QVERIFY2(!it->where.contains(QLatin1String("Header.")), qPrintable(it->where));
                break;
            }
        }
    }
    // Together with the count per page, this shows that no line was lost or drawn twice at a page
    // break.
    QCOMPARE(lines, rows);
}

void tst_ReportEngine::groupSubtotals()
{
    // Two categories of two companies each, three lines per company.
    Report report = allControlsReport();
    // Rows 0 to 2 are Company 1, 3 to 5 Company 2, and so on; companies 1 and 2 fall in Category
    // 1, companies 3 and 4 in Category 2.
    report.setData(stockRows(12, 3));
    const ReportDocument document(report);
    // Texts are kept in drawing order, so the comparison also checks that an inner company footer
    // comes before the category footer around it.
    QStringList footers;
    for (int page = 0; page < document.pageCount(); ++page) {
        for (const DrawItem &item : document.pageItems(page)) {
            if (item.where.contains(QLatin1String("Footer.")) && item.kind == DrawItem::Kind::Text)
                footers << item.text;
        }
    }
    // Quantities run 1,2,3,1,2,3...; prices 1000.25 + 10 per line.
    const QStringList expected = {
        "Total For:", "Company 1", "6",          "3", // company footer: sum of Qty, count
        "Total For:", "Company 2", "6",          "3",          "Total For:", "Category 1",
        "12",         "6,151.50", // category footer: sums of Qty and Price
        "Total For:", "Company 3", "6",          "3",          "Total For:", "Company 4",
        "6",          "3",         "Total For:", "Category 2", "12",         "6,511.50"};
    // Each company sums 1 + 2 + 3 = 6. Category 1 has rows 0 to 5, so its prices are 6 x 1000.25 +
    // 10 x 15 = 6,151.50; for rows 6 to 11 the row numbers add up to 51, which gives 6,511.50.
    QCOMPARE(footers, expected);
}

void tst_ReportEngine::thermalPage_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("three lines") << 3;
    QTest::newRow("two hundred lines") << 200;
}

void tst_ReportEngine::thermalPage()
{
    QFETCH(int, rows);
    // The layout is written out here with round band heights, so that the expected page length can
    // be added up by hand. Text1 names no field and takes the only column by position.
    Report report(parseLayout(R"({"report": "rptSlip", "page": {"kind": "thermal", "width": 4040},
        "sections": {
          "Section4": {"height": 1000, "controls": [{"type": "label", "name": "Lbcomp", "rect": [0,0,4040,300]}]},
          "Section2": {"height": 200},
          "Section1": {"height": 300, "controls": [{"type": "textbox", "name": "Text1", "rect": [0,0,2000,240]}]},
          "Section3": {"height": 100},
          "Section5": {"height": 500, "controls": [{"type": "function", "name": "F1", "rect": [0,0,2000,240],
                                                    "function": "count"}]}}})",
                              "slip"));
    std::vector<QVariant> cells;
    for (int i = 0; i < rows; ++i)
        cells.push_back(i);
    report.setData(ReportData({"N"}, cells));
    const ReportDocument document(report);
    // A thermal page grows with its rows instead of breaking, so 200 lines still make one page.
    QCOMPARE(document.pageCount(), 1);
    const QSizeF size = document.pageSizeTwips();
    // 80 / 25.4 x 1440 = 4535.4, rounded down.
    QCOMPARE(qRound(size.width()), 4535); // 80 mm
    // The bands plus 144 twips at each end: three rows give 144 + 1000 + 200 + 900 + 500 + 100 +
    // 144 = 2988, and 200 rows give 62088.
    QCOMPARE(qRound(size.height()), 144 + 1000 + 200 + rows * 300 + 500 + 100 + 144);
    QCOMPARE(qRound(document.pageSize().size(QPageSize::Millimeter).width()), 80);
    QCOMPARE(textsOf(document, 0).value("Section5.F1"), QString::number(rows));
}

void tst_ReportEngine::golden_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("company list") << "rptCompany";
    QTest::newRow("every control") << "rptAllControls";
}

void tst_ReportEngine::golden()
{
    QFETCH(QString, name);
    ReportHeading heading = m_heading;
    heading.logoFile = m_logo;
    TestDatabase tdb;
    addCompanies(tdb.db());
    Report report = Report::load(QStringLiteral("rptCompany"));
    if (name == QLatin1String("rptCompany")) {
        report = companyReport(tdb.db(), CompanyQuery, true, heading);
    } else {
        report = allControlsReport();
        applyHeading(report, heading, true);
        report.setVisible(QStringLiteral("hidden"), false);
        report.setText(
            QStringLiteral("EndNote"),
            QStringLiteral(
                "خریدا گیا مال واپس یا تبدیل نہیں ہوگا۔ وارنٹی صرف کمپنی کی طرف سے ہے۔"));
        // One line per company puts the first two in Category 1 and the third in Category 2, so
        // three rows are enough to change both group levels.
        report.setData(stockRows(3, 1));
        // QFontInfo tells which font is really used. Without this one installed Qt would
        // substitute another, and the dump could differ for a reason that has nothing to do with
        // the engine.
        QCOMPARE(QFontInfo(report.control(QStringLiteral("EndNote")).font).family(),
                 QStringLiteral("Awami Nastaliq"));
    }
    // The date has to be fixed, or a printed date would make the dump differ from the stored text
    // every day.
    report.setPrintDate(QDate(2024, 3, 5));
    const ReportDocument document(report);
    QVERIFY(matchesGolden(name, document.textDump()));

    if (qEnvironmentVariableIntValue("CELVANO_KEEP_RENDERS") == 1) {
        // For looking at: the PDF and the first page in the temporary folder.
        writePdf(document, QDir::temp().filePath(name + QStringLiteral(".pdf")));
        writePng(document, 0, QDir::temp().filePath(name + QStringLiteral(".png")), 120);
    }
}

void tst_ReportEngine::pdfAndPng()
{
    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestDatabase tdb;
    addCompanies(tdb.db());
    Report report = companyReport(tdb.db(), CompanyQuery, true, m_heading);
    report.setPrintDate(QDate(2024, 3, 5));
    const ReportDocument document(report);

    const QString pdf = m_dir.filePath(QStringLiteral("company.pdf"));
    writePdf(document, pdf);
    // Reading the text back shows that the PDF holds real, searchable text and not just shapes.
    const QString text = pdfText(pdf);
    for (const QString &expected :
         {m_heading.name, QStringLiteral("Company Report"), QStringLiteral("Reporting Date :"),
          QStringLiteral("05-Mar-2024"), QStringLiteral("Q Mobile"), QStringLiteral("Page 1 of 1")})
        QVERIFY2(text.contains(expected),
                 qPrintable(expected + QStringLiteral(" not in:\n") + text));

    const QString png = m_dir.filePath(QStringLiteral("company.png"));
    writePng(document, 0, png, 100);
    const QImage image(png);
    QCOMPARE(image.size(), QSize(827, 1169)); // A4 at 100 dpi
    // This point lies a tenth of an inch from the corner, where nothing is printed; it must be
    // painted white, not left transparent or black.
    QVERIFY(image.pixelColor(10, 10) == Qt::white);

    // The parent folders do not exist, and a file that cannot be written must be reported with an
    // exception, not passed over.
    QVERIFY_THROWS_EXCEPTION(
        ReportError, writePdf(document, m_dir.filePath(QStringLiteral("no/such/folder/x.pdf"))));
    QVERIFY_THROWS_EXCEPTION(
        ReportError, writePng(document, 0, m_dir.filePath(QStringLiteral("no/such/x.png"))));
}

void tst_ReportEngine::barcodeDecodes_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("decoded"); // empty: nothing to read
    QTest::addColumn<int>("bars");        // bars drawn

    // Fifteen digits and the two asterisks are 17 characters of five bars each, 85 in all. The
    // asterisks are the start and stop signs, so the reader does not return them.
    QTest::newRow("IMEI between the asterisks") << "*352099001761481*"
                                                << "352099001761481" << 17 * 5;
    // The same 85 bars: the start and stop signs are added when the value comes without them.
    QTest::newRow("IMEI without them") << "356938035643809"
                                       << "356938035643809" << 17 * 5;
    QTest::newRow("absent value draws nothing") << ""
                                                << "" << 0;
    // Two characters of five bars. With nothing between them the reader finds no code, so the
    // decoded text is empty.
    QTest::newRow("asterisks alone: start and stop") << "**"
                                                     << "" << 10;
}

void tst_ReportEngine::barcodeDecodes()
{
    QFETCH(QString, value);
    QFETCH(QString, decoded);
    QFETCH(int, bars);
    ReportData rows = stockRows(1);
    std::vector<QVariant> cells;
    // Column 5 is Barcode; the other cells stay as the fixture made them.
    for (int column = 0; column < rows.columnCount(); ++column)
        cells.push_back(column == 5 ? QVariant(value) : rows.at(0, column));
    Report report = allControlsReport();
    report.setData(ReportData(rows.columns(), cells));
    const ReportDocument document(report);

    int drawn = 0;
    for (const DrawItem &item : document.pageItems(0))
        drawn += item.kind == DrawItem::Kind::Bars ? int(item.bars.size()) : 0;
    // Compared before the tool is looked for, so the bar count is checked even where zbarimg is
    // missing.
    QCOMPARE(drawn, bars);

    if (!haveTool(QStringLiteral("zbarimg")))
        QSKIP("zbarimg (zbar-tools) is not installed");
    const QString png = m_dir.filePath(QStringLiteral("barcode.png"));
    writePng(document, 0, png, 200);
    // The exit code is not compared, because zbarimg also reports failure when it finds no code,
    // which is the right result for two of the rows.
    int exitCode = -1;
    const QString read = runTool(QStringLiteral("zbarimg"),
                                 {QStringLiteral("--raw"), QStringLiteral("-q"), png}, &exitCode)
                             .trimmed();
    QCOMPARE(read, decoded);
}

QTEST_MAIN(tst_ReportEngine)
#include "tst_reportengine.moc"
