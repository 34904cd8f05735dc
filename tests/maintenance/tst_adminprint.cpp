#include "common/AdminRunner.h"
#include "common/ReportTestSupport.h"
#include "common/TestDatabase.h"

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
    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestDatabase tdb;
    Database &db = tdb.db();
    db.run("update Info set Vallu = ?, Vallu2 = ? where Nbr = 1",
           {QStringLiteral("Zamzam Mobile Centre"), flag});
    db.run("update Info set Vallu = ? where Nbr = 2",
           {QStringLiteral("Plot 7, Saddar Road, Rawalpindi")});
    const QStringList companies = {"Samsung", "Nokia", "Vivo", "O'Neil Phones"};
    for (int i = 0; i < companies.size(); ++i)
        db.run("insert into Company (CMP, CName) values (?, ?)", {i + 1, companies.at(i)});

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const AdminRun run = runAdmin(
        {"print", "rptCompany", "--database", tdb.spec().path, "--pdf", pdf, "--png", png});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QLatin1String("Wrote 1 page of rptCompany")), qPrintable(run.out));

    const QString text = pdfText(pdf);
    QCOMPARE(text.contains(QLatin1String("Zamzam Mobile Centre")), withHeading);
    QCOMPARE(text.contains(QLatin1String("Plot 7, Saddar Road")), withHeading);
    QVERIFY(text.contains(QLatin1String("Company Report")));
    const QString today =
        QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy"));
    QVERIFY2(text.contains(QStringLiteral("Reporting Date :")) && text.contains(today),
             qPrintable(text));
    for (const QString &company : companies)
        QVERIFY2(text.contains(company), qPrintable(company));
    QVERIFY(!QImage(png).isNull());
}

void tst_AdminPrint::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no report named") << QStringList{"print"} << "print needs the name of a report.";
    QTest::newRow("unknown report")
        << QStringList{"print", "rptNothing"} << "there is no report rptNothing";
    QTest::newRow("no output") << QStringList{"print", "rptCompany"} << "--pdf FILE or --png FILE";
}

void tst_AdminPrint::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    TestDatabase tdb;
    const AdminRun run = runAdmin(arguments + QStringList{"--database", tdb.spec().path});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY2(run.err.contains(QRegularExpression(QStringLiteral("reports: [^\\n]*rptCompany"))),
             qPrintable(run.err));
}

QTEST_GUILESS_MAIN(tst_AdminPrint)
#include "tst_adminprint.moc"
