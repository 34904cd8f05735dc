// Printing a saved invoice: the layout the settings choose, the header, the lines and
// their IMEI barcodes, the end note and the balance box; celvano-admin print invoice.
#include "InvoicePrintFixture.h"

#include "common/AdminRunner.h"
#include "common/ReturnFixture.h"
#include "returns/ReturnLines.h"
#include "sales/SaleReturnPosting.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace celvano;
using namespace celvano::test;

// Prints the invoice of a freshly built Shop and inspects the result. Settings in Info decide the
// layout, the end note and the balance box, so they are written before print is called;
// setPrinting takes them in that order. Most tests read the ReportDocument, either its controls
// and page size or, through shownAt, the texts a control has drawn in the dump. The two layouts
// often show the same data in controls of different names, so tests choose the name by thermal.
// The admin tests run celvano-admin and look at its exit code, its messages and the PDF.
class tst_invoiceprint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layoutFollowsTheSetting_data();
    void layoutFollowsTheSetting();
    void golden_data();
    void golden();
    void headerLinesAndBarcodes_data();
    void headerLinesAndBarcodes();
    void balanceBox_data();
    void balanceBox();
    void endNote_data();
    void endNote();
    void adminPrintsWhatTheBarcodesSay_data();
    void adminPrintsWhatTheBarcodesSay();
    void adminRefusals_data();
    void adminRefusals();
};

// The name picks the golden report to compare with. For the two invoice layouts the size beside it
// makes the shop print just that layout.
void tst_invoiceprint::golden_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("size"); // Info row 8, Vallu2
    QTest::newRow("rptInvoice") << "rptInvoice"
                                << "0";
    QTest::newRow("rptInvThermal1") << "rptInvThermal1"
                                    << "1";
    QTest::newRow("rptSaleRet") << "rptSaleRet"
                                << "0";
}

// What each draws, the balance box and the end note shown; the sale return brings the
// dual-SIM handset back from Sana.
void tst_invoiceprint::golden()
{
    QFETCH(QString, name);
    QFETCH(QString, size);
    Shop shop;
    shop.setPrinting(size, "1", "1");
    // The invoice layouts print from the shop as it is built. A sale return has to be entered and
    // posted first.
    if (name != QLatin1String("rptSaleRet")) {
        QVERIFY(matchesGoldenReport(name, shop.print()));
        return;
    }
    // The handset is found by its first IMEI and taken back at 150, the price it was sold for.
    storeDeviceLine(shop.db, saleReturnKind(), here,
                    {1, codeOfImei(shop.db, dualSim1), "1", "150"});
    // A fixed date and time, so that the posted return does not change with the clock from one run
    // to the next.
    const int number = postDocument(shop.db, saleReturnKind(), returnHeader("4", here),
                                    QDateTime(QDate(2026, 3, 7), QTime(17, 5, 40)))
                           .number;
    const std::optional<ReportRequest> voucher =
        storedReturnVoucher(shop.db, saleReturn(), number, true);
    // Without a voucher the test ends here; reading through an empty optional below would be
    // undefined.
    QVERIFY(voucher);
    // The report is filled here directly and not through the shop's print, so the shop's name,
    // address and phone are passed along by hand.
    QVERIFY(matchesGoldenReport(
        name,
        ReportDocument(fillReport(
            *voucher, shop.db, ReportHeading{"Zamzam Mobile Centre", "Saddar Road", "0300", {}}))));
}

// Only 0 and an empty setting give the full page; the 2 stands for all other numbers. The column
// is a QVariant because an empty one is written to the database as NULL, which a text could not
// express.
void tst_invoiceprint::layoutFollowsTheSetting_data()
{
    QTest::addColumn<QVariant>("size"); // Info row 8, Vallu2
    QTest::addColumn<bool>("thermal");
    QTest::newRow("0: full page") << QVariant("0") << false;
    QTest::newRow("1: thermal") << QVariant("1") << true;
    QTest::newRow("any other number: thermal") << QVariant("2") << true;
    QTest::newRow("empty: full page") << QVariant() << false;
}

void tst_invoiceprint::layoutFollowsTheSetting()
{
    QFETCH(QVariant, size);
    QFETCH(bool, thermal);
    Shop shop;
    shop.db.run("update Info set Vallu2 = ? where Nbr = 8", {size});
    const ReportDocument document = shop.print();
    QCOMPARE(document.report().name(), layoutName(thermal));
    // The shop's three lines fit on one page in both layouts.
    QCOMPARE(document.pageCount(), 1);
    // Millimetres are converted from another unit and come with fractions, so the widths are
    // rounded before they are compared.
    const QSizeF paper = document.pageSize().size(QPageSize::Millimeter);
    if (thermal) {
        // 80 mm wide and as long as the heading, three lines and the totals.
        QCOMPARE(qRound(paper.width()), 80);
        // The receipt has no fixed length: its paper is the sum of top margin, heading, one detail
        // row for each line, totals and bottom margin. By this sum one more line makes the paper
        // longer by the height of one detail row.
        const auto &layout = document.report().layout();
        const int content =
            layout.reportHeader.height + 3 * layout.detail.height + layout.reportFooter.height;
        QCOMPARE(qRound(document.pageSizeTwips().height()),
                 layout.page.marginTop + content + layout.page.marginBottom);
    } else {
        QCOMPARE(qRound(paper.width()), 210); // A4
    }
}

// Code 39 uses the asterisk as its start and stop character. Three lines give three barcodes: two
// for the dual-SIM handset, one for the handset with a single IMEI and none for the charger.
void tst_invoiceprint::headerLinesAndBarcodes_data()
{
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<QStringList>("barcodes"); // in print order
    // Start and stop alone would print as a row of wide black blocks.
    QTest::newRow("full page: an absent IMEI prints no barcode")
        << false << QStringList{"*" + dualSim1 + "*", "*" + dualSim2 + "*", "*" + singleSim + "*"};
    QTest::newRow("thermal: an absent IMEI prints no barcode")
        << true << QStringList{"*" + dualSim1 + "*", "*" + dualSim2 + "*", "*" + singleSim + "*"};
}

void tst_invoiceprint::headerLinesAndBarcodes()
{
    QFETCH(bool, thermal);
    QFETCH(QStringList, barcodes);
    Shop shop;
    // End note and balance box are off, so the dump holds little beyond the heading, the lines and
    // the totals.
    shop.setPrinting(thermal ? "1" : "0", "0", "0");
    const QString dump = shop.print().textDump();

    const QStringList header{"Zamzam Mobile Centre", "Sana", "Model Town",
                             "35202-9 (0321)",       "1",    "05-Mar-2026",
                             "02:30:15 PM"};
    // Each label shows the heading text at the same position in the list above, so both lists have
    // to keep the same order and length. These control names are the same in both layouts.
    const QStringList labels{"Lbcomp",  "Label12", "Label13", "Label14",
                             "Label15", "Label16", "Label17"};
    // Comparing with a list of one text also makes sure that the control printed just once.
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(shownAt(dump, "Section4." + labels[i]), QStringList{header[i]});

    // The dump shows a barcode as its text between "[code 39 " and a closing bracket. Taking what
    // follows the marker and dropping the last character leaves the text with its asterisks.
    QStringList drawn;
    for (const QString &line : dump.split('\n'))
        if (line.contains("[code 39 "))
            drawn << line.section("[code 39 ", 1).chopped(1);
    QCOMPARE(drawn, barcodes);

    // Name, quantity, rate and net of each line in S.No. order, and the totals.
    const QStringList names = shownAt(dump, thermal ? "Section1.Text1" : "Section1.Text2");
    QCOMPARE(names, (QStringList{"Mobile Device", "Mobile Device", "Charger"}));
    QCOMPARE(shownAt(dump, thermal ? "Section1.Text5" : "Section1.Text6"),
             (QStringList{"1", "1", "2"}));
    QCOMPARE(shownAt(dump, thermal ? "Section1.Text6" : "Section1.Text7"),
             (QStringList{"150", "140", "25"}));
    QCOMPARE(shownAt(dump, thermal ? "Section1.Text8" : "Section1.Text1"),
             (QStringList{"1", "2", "3"}));
    // Pieces, not lines: 1 + 1 + 2.
    QCOMPARE(shownAt(dump, "Section5.Function2"), QStringList{"4"});
    // 150 + 140 + 2 x 25, so the quantity counts and not just the rate.
    QCOMPARE(shownAt(dump, "Section5.Function3"), QStringList{"340"});
    if (!thermal) {
        // Each IMEI prints in a column of its own, in a smaller type where it needs one.
        QRectF ime1, ime2;
        // The text comparisons say nothing about places on the paper, so the drawn items with
        // their rectangles are looked at here.
        for (const DrawItem &item : shop.print().pageItems(0)) {
            if (item.where == "Section1.Text4" && item.text == dualSim1)
                ime1 = item.rect;
            if (item.where == "Section1.Text5" && item.text == dualSim2) {
                ime2 = item.rect;
                QVERIFY(item.fit);
            }
        }
        // A QRectF that was never set is null, so this fails when the loop has not found both
        // items.
        QVERIFY(!ime1.isNull() && !ime2.isNull());
        // The first column ends before the second begins, so the numbers cannot run into each
        // other.
        QVERIFY(ime1.right() < ime2.left());
        // The charger has no IMEI and the other handset no second one. The lists show that no
        // text, not even an empty one, is drawn in their place.
        QCOMPARE(shownAt(dump, "Section1.Text4"), (QStringList{dualSim1, singleSim}));
        QCOMPARE(shownAt(dump, "Section1.Text5"), QStringList{dualSim2});
        QCOMPARE(shownAt(dump, "Section5.Function1"), QStringList{"3"});
    } else {
        // The receipt prints each IMEI's digits just under its barcode, for the customer.
        const auto printed = [&dump](const QString &where) {
            QStringList shown = shownAt(dump, where);
            // An absent IMEI may appear here as an empty text. Only the printed digits matter, so
            // empty ones are dropped.
            shown.removeAll(QString());
            return shown;
        };
        QCOMPARE(printed("Section1.Text9"), (QStringList{dualSim1, singleSim}));
        QCOMPARE(printed("Section1.Text10"), QStringList{dualSim2});
        // Barcodes and digits are paired by position below, so both lists have to receive the
        // first IMEI before the second.
        QList<QRectF> bars, digits;
        for (const DrawItem &item : shop.print().pageItems(0)) {
            // The barcode's text has asterisks around the number, hence contains and not a
            // comparison for equality.
            if (item.where == "Section1.Text3" && item.text.contains(dualSim1))
                bars << item.rect;
            if (item.where == "Section1.Text4" && item.text.contains(dualSim2))
                bars << item.rect;
            if ((item.where == "Section1.Text9" && item.text == dualSim1) ||
                (item.where == "Section1.Text10" && item.text == dualSim2))
                digits << item.rect;
        }
        QCOMPARE(bars.size(), 2);
        QCOMPARE(digits.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // The digits start at the lower edge of the bars, with 1 unit allowed for rounding,
            // and less than 100 units below it.
            QVERIFY(digits[i].top() >= bars[i].bottom() - 1);
            QVERIFY(digits[i].top() - bars[i].bottom() < 100);
            // Two ranges overlap when each starts before the other ends: the digits are under
            // their own barcode and not beside it.
            QVERIFY(digits[i].left() < bars[i].right() && bars[i].left() < digits[i].right());
        }
    }
}

// The master row of invoice 1 gets these amounts. The grand total is previous balance plus invoice
// total, and the net is what remains after the amount received.
void tst_invoiceprint::balanceBox_data()
{
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<QString>("flag"); // Info row 12
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("billTot");
    QTest::addColumn<double>("prevBal");
    QTest::addColumn<double>("rec");
    QTest::addColumn<QStringList>(
        "printed"); // previous, grand total, received, net; none when hidden

    // 30 + 250 = 280, and 280 - 200 = 80.
    const QStringList box{"30", "280", "200", "80"};
    QTest::newRow("full page") << false << "1" << 1 << 250.0 << 30.0 << 200.0 << box;
    QTest::newRow("thermal") << true << "1" << 1 << 250.0 << 30.0 << 200.0 << box;
    // A half goes to the even neighbour: 98.5 becomes 98, and 99.5 in the next row becomes 100.
    QTest::newRow("98.5 rounds to 98")
        << false << "1" << 1 << 98.5 << 0.0 << 0.0 << QStringList{"0", "98", "0", "98"};
    QTest::newRow("99.5 rounds to 100")
        << true << "1" << 1 << 99.5 << 0.0 << 0.0 << QStringList{"0", "100", "0", "100"};
    // Rounded first, the amounts are 250, 30 and 200, giving 280 and 80. Added first, 250.5 + 30.5
    // would print 281, and the printed figures would not add up.
    QTest::newRow("each amount rounds before adding")
        << false << "1" << 1 << 250.5 << 30.5 << 200.5 << QStringList{"30", "280", "200", "80"};
    // The amounts go to invoice 1 while number 99 is printed, so none of them may appear.
    QTest::newRow("no master row: zeros")
        << false << "1" << 99 << 250.0 << 30.0 << 200.0 << QStringList{"0", "0", "0", "0"};
    QTest::newRow("off") << false << "0" << 1 << 250.0 << 30.0 << 200.0 << QStringList();
    QTest::newRow("off on thermal") << true << "0" << 1 << 250.0 << 30.0 << 200.0 << QStringList();
    // Unlike the layout setting, where any number but 0 means thermal, this flag counts only when
    // it is 1.
    QTest::newRow("only 1 turns it on")
        << false << "2" << 1 << 250.0 << 30.0 << 200.0 << QStringList();
}

void tst_invoiceprint::balanceBox()
{
    QFETCH(bool, thermal);
    QFETCH(QString, flag);
    QFETCH(int, number);
    QFETCH(double, billTot);
    QFETCH(double, prevBal);
    QFETCH(double, rec);
    QFETCH(QStringList, printed);
    Shop shop;
    shop.setPrinting(thermal ? "1" : "0", "0", flag);
    shop.db.run("update InvM set BillTot = ?, PrevBal = ?, Rec = ? where InvNo = 1",
                {billTot, prevBal, rec});
    const ReportDocument document = shop.print(number);
    const QString dump = document.textDump();

    // shownAt returns a list and its entries are appended. A hidden label adds none, so both lists
    // stay empty when the box is off.
    QStringList amounts, captions;
    // Labels 30 to 33 hold the four amounts and 26 to 29 their captions, under the same names in
    // both layouts.
    for (int i = 0; i < 4; ++i) {
        amounts << shownAt(dump, QString("Section5.Label%1").arg(30 + i));
        captions << shownAt(dump, QString("Section5.Label%1").arg(26 + i));
    }
    QCOMPARE(amounts, printed);
    // Of the captions only the number is compared: four with the box, none without it.
    QCOMPARE(captions.size(), printed.size());
    const bool shown = !printed.isEmpty();
    const Report &report = document.report();
    // The frame and the line of the box are controls of their own and have to go with it, or an
    // empty box would remain on the paper.
    QCOMPARE(report.control(thermal ? "Shape4" : "Shape3").visible, shown);
    QCOMPARE(report.control(thermal ? "Line7" : "Line3").visible, shown);
    if (!shown) {
        // With the box off the amounts are not filled in: the labels hold 0 although the invoice
        // has other figures.
        for (int i = 30; i < 34; ++i)
            QCOMPARE(report.control(QString("Label%1").arg(i)).value, QVariant(0.0));
    }
}

// "(null)" and "(no row)" are marks for the test, not texts of the note: one stores NULL, the
// other deletes the row. printed and shown are separate columns because a note that is switched on
// but has no text is a visible control with nothing in it.
void tst_invoiceprint::endNote_data()
{
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<QString>("flag");    // Info row 11
    QTest::addColumn<QString>("stored");  // Info row 19, Vallu; "(null)" / "(no row)"
    QTest::addColumn<QString>("printed"); // the note's text; nothing when hidden
    QTest::addColumn<bool>("shown");

    QTest::newRow("full page, in Urdu") << false << "1" << urduNote << urduNote << true;
    QTest::newRow("thermal, in Urdu") << true << "1" << urduNote << urduNote << true;
    QTest::newRow("off") << false << "0" << urduNote << QString() << false;
    QTest::newRow("off on thermal") << true << "0" << urduNote << QString() << false;
    QTest::newRow("empty text prints an empty note") << false << "1"
                                                     << "(null)" << QString() << true;
    QTest::newRow("missing row prints an empty note, not 0") << true << "1"
                                                             << "(no row)" << QString() << true;
}

void tst_invoiceprint::endNote()
{
    QFETCH(bool, thermal);
    QFETCH(QString, flag);
    QFETCH(QString, stored);
    QFETCH(QString, printed);
    QFETCH(bool, shown);
    Shop shop;
    shop.setPrinting(thermal ? "1" : "0", flag, "0");
    if (stored == "(no row)")
        shop.db.run("delete from Info where Nbr = 19");
    else
        shop.db.run("update Info set Vallu = ? where Nbr = 19",
                    {stored == "(null)" ? QVariant() : QVariant(stored)});
    const ReportDocument document = shop.print();
    const QString dump = document.textDump();
    // The caption and the note have different control names in the two layouts.
    const QString caption = thermal ? "Label6" : "Label22";
    const QString note = thermal ? "Label7" : "Label23";

    // The caption follows the switch alone and prints even above an empty note.
    QCOMPARE(shownAt(dump, "Section5." + caption),
             shown ? QStringList{QString::fromUtf8("نوٹ:")} : QStringList());
    // An empty note leaves no text in the dump, just like a hidden one. The check of visible below
    // tells the two apart.
    QCOMPARE(shownAt(dump, "Section5." + note),
             printed.isEmpty() ? QStringList() : QStringList{printed});
    QCOMPARE(document.report().control(note).visible, shown);
    // A note that is switched off holds no text either, although one is stored in Info.
    QCOMPARE(document.report().control(note).value.toString(), printed);
}

void tst_invoiceprint::adminPrintsWhatTheBarcodesSay_data()
{
    QTest::addColumn<bool>("thermal");
    QTest::newRow("full page") << false;
    QTest::newRow("thermal") << true;
}

// celvano-admin prints the stored invoice on the layout of the settings; the PDF's
// bars, rendered as a picture, read back as the IMEIs.
void tst_invoiceprint::adminPrintsWhatTheBarcodesSay()
{
    QFETCH(bool, thermal);
    if (TestDatabase::onPostgres())
        QSKIP("celvano-admin is run against the SQLite file");
    // The PDF is read with outside programs. Where one is absent the test is skipped, not failed;
    // QSKIP leaves the whole test, not just the loop.
    for (const char *tool : {"pdftotext", "pdftoppm", "zbarimg"})
        if (!haveTool(tool))
            QSKIP("poppler-utils and zbar-tools are needed");
    Shop shop;
    shop.setPrinting(thermal ? "1" : "0", "1", "1");
    shop.db.run("update Info set Vallu = ? where Nbr = 19", {urduNote});
    shop.db.run("update Info set Vallu = 'Zamzam Mobile Centre' where Nbr = 1");
    shop.db.run("update Info set Vallu = 'Shop 12, Hall Road, Lahore' where Nbr = 2");
    shop.db.run("update Info set Vallu = '0300-1234567, 042-37654321', Vallu2 = '1' where Nbr = 3");
    // With the invoice total of 340 the box has to show 30 + 340 = 370 and 370 - 200 = 170, the
    // last two texts looked for below.
    shop.db.run("update InvM set PrevBal = 30, Rec = 200 where InvNo = 1");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("invoice.pdf");
    const AdminRun run =
        runAdmin({"print", "invoice", "1", "--database", shop.t.spec().path, "--pdf", pdf});
    // On failure the tool's own error output becomes the message of the test.
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.out.contains("Wrote 1 page of " + layoutName(thermal) + " to "));

    const QString text = pdfText(pdf);
    for (const QString &expected : {"SALE INVOICE", "Sana", "35202-9 (0321)", "05-Mar-2026",
                                    "02:30:15 PM", "Net Balance:", "370", "170"})
        QVERIFY2(text.contains(expected), qPrintable(expected + " not in:\n" + text));
    // The two IMEIs of a handset print whole: each in its own column on a full page,
    // under its barcode on the receipt.
    const QStringList words = text.split(QRegularExpression("\\s+"));
    // Looks for the number as a word of its own. A search in the whole text would also accept two
    // IMEIs printed without a gap.
    for (const QString &imei : {dualSim1, dualSim2, singleSim})
        QVERIFY2(words.contains(imei), qPrintable(imei + " not whole in:\n" + text));

    const QString png = dir.filePath("page");
    // The bars need enough pixels to be told apart, hence 300 dpi. With -singlefile the picture is
    // named page.png without a page number, the name given to zbarimg.
    runTool("pdftoppm", {"-png", "-r", "300", "-singlefile", pdf, png});
    int exitCode = -1;
    // With --raw and -q the output is just the decoded texts, one on each line.
    QStringList read = runTool("zbarimg", {"--raw", "-q", png + ".png"}, &exitCode)
                           .split('\n', Qt::SkipEmptyParts);
    // The barcodes need not be found in the order of the page, so the result is sorted and the
    // expected list is in sorted order too. The asterisks are not part of what is read back.
    read.sort();
    QCOMPARE(read, (QStringList{singleSim, dualSim1, dualSim2}));

    // Keeps the PDF for a look by eye when the variable is 1, since the temporary folder goes away
    // with the test. The old copy is removed first because QFile::copy does not overwrite a file.
    if (qEnvironmentVariableIntValue("CELVANO_KEEP_RENDERS") == 1) {
        const QString kept = QDir::temp().filePath(layoutName(thermal));
        QFile::remove(kept + ".pdf");
        QFile::copy(pdf, kept + ".pdf");
        qInfo("kept %s.pdf", qPrintable(kept));
    }
}

// The text "1 or 1=1" has to be refused as a whole; reading just its leading 1 would print invoice
// 1.
void tst_invoiceprint::adminRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no number") << QStringList{}
                               << "print invoice needs the number of a saved invoice.";
    QTest::newRow("not a number") << QStringList{"1 or 1=1"}
                                  << "print invoice needs the number of a saved invoice.";
    QTest::newRow("no such invoice") << QStringList{"7"} << "There is no invoice 7.";
}

void tst_invoiceprint::adminRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    if (TestDatabase::onPostgres())
        QSKIP("celvano-admin is run against the SQLite file");
    Shop shop;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("invoice.pdf");
    // With no arguments in the data row, the options follow directly after "invoice" and no number
    // is given.
    const AdminRun run = runAdmin(QStringList{"print", "invoice"} + arguments +
                                  QStringList{"--database", shop.t.spec().path, "--pdf", pdf});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(message));
    // A refusal must leave no PDF behind, not even an empty one.
    QVERIFY(!QFile::exists(pdf));
}

// Drawing text needs fonts, and Qt's fonts need a GUI application, so the main with a GUI is used
// here.
QTEST_MAIN(tst_invoiceprint)
#include "tst_invoiceprint.moc"
