// The day-end report as celvano-admin prints it: the business heading, the day's
// figures and its documents, read back from the PDF and checked against bare SQL.
#include "common/ReportTestSupport.h"
#include "common/TestDatabase.h"
#include "maintenance/DemoHistory.h"

#include <QLocale>

using namespace celvano;
using namespace celvano::test;

// Each data row gets a fresh demo shop, and the test lets the admin program print from that
// database to a PDF. It then asks the same database for the values the page must carry and looks
// for each in the extracted text. Nothing is shared between the tests, so they may run in any
// order. The second test makes the same call without a day and expects a refusal with a message.
class tst_dayprint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printsTheDay_data();
    void printsTheDay();
    void needsADay();
};

void tst_dayprint::printsTheDay_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("documents");
    // The day is found by query, since the generated history decides when the first return falls.
    // The fixed day below takes the other branch of the expectations.
    QTest::newRow("a day with a sale return") << "select min(Dat) from InvR" << true;
    QTest::newRow("a day without documents") << "select '2022-03-10'" << false;
}

void tst_dayprint::printsTheDay()
{
    QFETCH(QString, which);
    QFETCH(bool, documents);
    // Checked before the database is built, so a machine without the tool skips at once rather
    // than failing.
    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestDatabase tdb;
    Database &db = tdb.db();
    DemoOptions options;
    // The seed and volume are fixed so that a failure can be repeated with the same documents.
    options.seed = 5;
    options.handsetsPerMonth = 150;
    makeDemoHistory(db, options);
    // An update changes only an existing row, so this relies on Info having its row 1 by now. It
    // must also come before the print, which reads the heading.
    db.run("update Info set Vallu = ? where Nbr = 1", {QStringLiteral("Zamzam Mobile Centre")});
    const QDate day = toDate(db.scalar(which));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("day.pdf"));
    const AdminRun run = runAdmin({"print", "day-summary", "--date", day.toString(Qt::ISODate),
                                   "--database", tdb.spec().path, "--pdf", pdf});
    // Checked before the PDF is read, so a failed run reports what the program said rather than a
    // missing text.
    QVERIFY2(run.exitCode == 0, qPrintable(run.said()));
    QVERIFY2(run.out.contains(QLatin1String("of rptDaySummary")), qPrintable(run.out));
    const QString text = pdfText(pdf);
    const QLocale english(QLocale::English);
    // English grouping and two decimals, as the page prints them: 1450 becomes "1,450.00".
    const auto amount = [&](const QVariant &v) { return english.toString(toNumber(v), 'f', 2); };

    // These are expected on either kind of day, with documents or without.
    QStringList expected{"Zamzam Mobile Centre", "Day Summary",
                         english.toString(day, QStringLiteral("dddd, dd-MMM-yyyy")),
                         "CASH BOOK OF THE DAY", "MODELS SOLD MOST THIS MONTH"};
    // The day's sales and what the customers owed at its end, by bare SQL.
    expected << amount(db.scalar("select sum(l.Net) from Invoice l inner join InvM m"
                                 " on m.InvNo = l.InvNo where m.Dat = ?",
                                 {day}))
             << amount(db.scalar("select sum(b) from (select c.CID, sum(a.AmtDue - a.AmtRec)"
                                 " as b from Customer c inner join CustAcc a on a.CID = c.CID"
                                 " where c.Typ = 0 and a.Dat <= ? group by c.CID) t where b > 0",
                                 {day}));
    if (documents) {
        // Each group's total line, and every invoice and return by number.
        expected << "Invoices"
                 << "Sale Returns"
                 << english.toString(
                        toNumber(db.scalar("select sum(l.Net) from InvoiceR l inner join InvR m"
                                           " on m.InvNo = l.InvNo where m.Dat = ?",
                                           {day})),
                        'f', 2);
        for (const Row &r : db.rows("select InvNo from InvM where Dat = ? union all"
                                    " select InvNo from InvR where Dat = ?",
                                    {day, day}))
            expected << toText(r.value(0));
    } else {
        expected << "No invoices or sale returns on this day.";
    }
    // Stops at the first missing text and shows the whole page with it.
    for (const QString &e : expected)
        QVERIFY2(text.contains(e),
                 qPrintable(QStringLiteral("missing \"%1\" in:\n%2").arg(e, text)));
}

// The call differs from the working one only in lacking --date and in the file name, so the
// refusal comes from the missing day.
void tst_dayprint::needsADay()
{
    TestDatabase tdb;
    const AdminRun run =
        runAdmin({"print", "day-summary", "--database", tdb.spec().path, "--pdf", "x.pdf"});
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.said().contains(QLatin1String("--date needs a date as yyyy-MM-dd.")),
             qPrintable(run.said()));
}

QTEST_GUILESS_MAIN(tst_dayprint)
#include "tst_dayprint.moc"
