/*
 * Checks the print command of celvano-admin from the outside, on databases made for the purpose. A
 * table row supplies the arguments or expected texts; the test fills a new TestDatabase, passes
 * its path to runAdmin and judges the exit code and messages. Where a PDF is expected, its text is
 * extracted and searched, after the exit code has shown that it was written. For return vouchers
 * the documents must be posted first, in the order purchase, sale, return, because each step needs
 * the stock left by the one before. The tests share no state.
 */
#include "common/AdminRunner.h"
#include "common/ReportTestSupport.h"
#include "common/ReturnFixture.h"
#include "common/ShopFixture.h"
#include "common/TestDatabase.h"
#include "purchasing/PurchaseReturnPosting.h"
#include "sales/InvoicePosting.h"
#include "sales/SaleReturnPosting.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace celvano;
using namespace celvano::test;

// celvano-admin print, run as a user runs it: the PDF's text as pdftotext reads it.
class tst_AdminPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void companyReport_data();
    void companyReport();
    void refusals_data();
    void refusals();
    void returnVouchers_data();
    void returnVouchers();
};

void tst_AdminPrint::companyReport_data()
{
    QTest::addColumn<QString>("flag"); // Info row 1, Vallu2: the master lists' heading flag
    QTest::addColumn<bool>("withHeading");
    QTest::newRow("heading on") << "1" << true;
    QTest::newRow("heading off") << "0" << false;
}

void tst_AdminPrint::companyReport()
{
    QFETCH(QString, flag);
    QFETCH(bool, withHeading);
    // Without the tool the PDF's text cannot be read, so the test is skipped instead of failing on
    // a machine that lacks it.
    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestDatabase tdb;
    Database &db = tdb.db();
    // The heading comes from two rows of Info: the name with its flag in row 1 and the address in
    // row 2. Both are set for each run, so the flag is the one difference between the two cases.
    db.run("update Info set Vallu = ?, Vallu2 = ? where Nbr = 1",
           {QStringLiteral("Zamzam Mobile Centre"), flag});
    db.run("update Info set Vallu = ? where Nbr = 2",
           {QStringLiteral("Plot 7, Saddar Road, Rawalpindi")});
    // The name with an apostrophe shows that it passes through the database and onto the page
    // unharmed. It is bound as a parameter, since pasted into the SQL it would end the string.
    const QStringList companies = {"Samsung", "Nokia", "Vivo", "O'Neil Phones"};
    for (int i = 0; i < companies.size(); ++i)
        db.run("insert into Company (CMP, CName) values (?, ?)", {i + 1, companies.at(i)});

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    // One run writes both files, so the two outputs must be able to stand together. Four companies
    // are expected to fit on one page.
    const AdminRun run = runAdmin(
        {"print", "rptCompany", "--database", tdb.spec().path, "--pdf", pdf, "--png", png});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QLatin1String("Wrote 1 page of rptCompany")), qPrintable(run.out));

    const QString text = pdfText(pdf);
    // Name and address appear exactly when the flag is on, whereas the title, the date and the
    // companies are demanded in both cases.
    QCOMPARE(text.contains(QLatin1String("Zamzam Mobile Centre")), withHeading);
    QCOMPARE(text.contains(QLatin1String("Plot 7, Saddar Road")), withHeading);
    QVERIFY(text.contains(QLatin1String("Company Report")));
    // The English locale fixes the month's name, as in 01-Apr-2026, whatever language the machine
    // uses.
    const QString today =
        QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy"));
    QVERIFY2(text.contains(QStringLiteral("Reporting Date :")) && text.contains(today),
             qPrintable(text));
    for (const QString &company : companies)
        QVERIFY2(text.contains(company), qPrintable(company));
    // An image that cannot be loaded is null, so this shows that the PNG is there and readable.
    QVERIFY(!QImage(png).isNull());
}

void tst_AdminPrint::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no report named") << QStringList{"print"} << "print needs the name of a report.";
    QTest::newRow("unknown report")
        << QStringList{"print", "rptNothing"} << "there is no report rptNothing";
    QTest::newRow("no output") << QStringList{"print", "rptCompany"}
                               << "--pdf FILE, --png FILE or --escpos FILE";
    // The report and the output are both in order here, which leaves the paper width as the reason
    // for the refusal.
    QTest::newRow("receipt paper of another width")
        << QStringList{"print", "invoice", "1", "--escpos", "receipt.bin", "--paper", "62"}
        << "--paper is 80 or 58 (mm)";
}

void tst_AdminPrint::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    TestDatabase tdb;
    // A working database is added to every row, so the lack of one cannot be the cause.
    const AdminRun run = runAdmin(arguments + QStringList{"--database", tdb.spec().path});
    // These mistakes in the arguments end with code 2, whereas a failed restore in the backup
    // tests ends with 1.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // The pattern excludes line breaks, so rptCompany has to stand on the same line as "reports:".
    // Each refusal thus also tells the user what can be printed.
    QVERIFY2(run.err.contains(QRegularExpression(QStringLiteral("reports: [^\\n]*rptCompany"))),
             qPrintable(run.err));
}

void tst_AdminPrint::returnVouchers_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("texts");
    // The texts with parentheses join the identity number and the contact set in the test: 35202-9
    // and 0321 are expected as "35202-9 (0321)".
    QTest::newRow("sale return") << "sale-return" << QStringList{"SALE RETURN", "CUSTOMER Details:",
                                                                 "Sana Bibi",   "35202-9 (0321)",
                                                                 "SR.No:",      "356938035643809",
                                                                 "Item Net",    "160"};
    QTest::newRow("purchase return") << "purchase-return" << QStringList{"PURCHASE RETURN",
                                                                         "PR #",
                                                                         "Ahmad Traders",
                                                                         "35202-1 (0300)",
                                                                         "356938035643817",
                                                                         "Cost",
                                                                         "110"};
}

void tst_AdminPrint::returnVouchers()
{
    QFETCH(QString, report);
    QFETCH(QStringList, texts);
    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestDatabase tdb;
    Database &db = tdb.db();
    const QString here = "[ POS1 ]";
    // A fixed time, with the returns posted 60 and 120 seconds later, keeps the documents in order
    // without depending on the clock.
    const QDateTime when(QDate(2026, 4, 1), QTime(10, 0));
    // Has to come first: the sale and both returns look up handsets by IMEI.
    buyStock(db, here);
    // One handset sold and brought back, the other sent back to its supplier.
    sell(db, here, "356938035643809", "1", "160");
    InvoiceHeader sale;
    sale.customerCode = "4";
    sale.name = "Sana Bibi";
    sale.address = "Model Town";
    sale.cnic = "35202-9";
    sale.contact = "0321";
    sale.compN = here;
    // The invoice lines and the header are linked by the computer key in compN, so all steps here
    // use the same key. The lines are cleared once the invoice is saved.
    saveInvoice(db, sale, when);
    clearInvoiceLines(db, here);
    // The returned handset is the one just sold, at the price it was sold for, and the header
    // below names the same customer.
    storeDeviceLine(db, saleReturnKind(), here, {1, codeOfImei(db, "356938035643809"), "1", "160"});
    DocumentHeader back = returnHeader("4", here);
    back.name = sale.name;
    back.cnic = sale.cnic;
    back.contact = sale.contact;
    postDocument(db, saleReturnKind(), back, when.addSecs(60));
    // This handset was bought and not sold, so it can go back to the supplier, at 110.
    storeDeviceLine(db, purchaseReturnKind(), here,
                    {1, codeOfImei(db, "356938035643817"), "1", "110"});
    DocumentHeader out = returnHeader("5", here);
    out.name = "Ahmad Traders";
    out.cnic = "35202-1";
    out.contact = "0300";
    postDocument(db, purchaseReturnKind(), out, when.addSecs(120));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // Both kinds of return are posted for each row, and each is number 1 of its own kind, so the
    // same number serves either report.
    const AdminRun run =
        runAdmin({"print", report, "1", "--database", tdb.spec().path, "--pdf", pdf});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString text = pdfText(pdf);
    // A failure shows the whole extracted text, which is needed to tell a missing value from one
    // that was laid out differently.
    for (const QString &expected : texts)
        QVERIFY2(text.contains(expected), qPrintable(expected + " in:\n" + text));
    // A number without a return is refused.
    const AdminRun none =
        runAdmin({"print", report, "2", "--database", tdb.spec().path, "--pdf", pdf});
    // One return of each kind exists, so number 2 has nothing to print.
    QVERIFY(none.exitCode != 0);
    QVERIFY2(none.err.contains("There is no"), qPrintable(none.err));
}

// No display is needed, although a PNG is drawn and loaded.
QTEST_GUILESS_MAIN(tst_AdminPrint)
#include "tst_adminprint.moc"
