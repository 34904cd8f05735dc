// The five master lists as reports: what each draws (golden text), the balance totals
// over several pages, and celvano-admin print with the master lists' heading flag.
#include "common/AdminRunner.h"
#include "common/ReportTestSupport.h"

#include "common/SampleHeading.h"
#include "common/TestDatabase.h"
#include "foundation/report/ReportEngine.h"
#include "foundation/report/ReportOutput.h"
#include "masterdata/MasterData.h"

#include <QLocale>
#include <QTemporaryDir>

using namespace celvano;
using namespace celvano::test;

namespace {

const ReportHeading Heading = sampleHeading();

// The rows cover an apostrophe, an ampersand, mixed case, Urdu text, and balances that are zero,
// negative and above a million. The golden texts and the strings in adminPrint_data are built on
// them, so a changed row means changing those as well.
void addMasters(Database &db)
{
    db.run("insert into Company (CMP, CName) values (1, 'Samsung'), (2, 'Nokia'), (3, 'O''Neil "
           "Phones')");
    db.run("insert into DevModels (MdID, MdName, Cmp) values (1, 'Galaxy A15', 1), (2, '3310', 2),"
           " (3, 'galaxy S24 Ultra', 1), (4, 'Note X', 3)");
    db.run("insert into Category (CTID, CatName) values (1, 'Smart Phones'), (2, 'Tablets'),"
           " (3, 'Chargers & Cables')");
    const char *sql[] = {"insert into Supplier (SID, SName, Address, Contact, CNIC, Balance, Typ) "
                         "values (?, ?, ?, ?, ?, ?, ?)",
                         "insert into Customer (CID, CName, Address, Contact, CNIC, Balance, Typ) "
                         "values (?, ?, ?, ?, ?, ?, ?)"};
    // Supplier and Customer take the same seven values in the same order, so both party lists are
    // checked against equal rows. The balances add up to 15000 + 0 - 2500 + 1234567 = 1247067, the
    // total adminPrint_data expects.
    for (const char *insert : sql) {
        db.run(insert, {1, "Hassam Traders", "Shop 4, Hafeez Centre, Lahore", "0300-1112223",
                        "35202-1234567-1", 15000, 0});
        db.run(insert, {2, "General", "Local", "000", "000", 0, 1});
        db.run(insert, {3, "Bilal & Sons", "12 Mall Road, Rawalpindi", "0321-5556667",
                        "37405-7654321-3", -2500, 0});
        db.run(insert, {4, QString::fromUtf8("مدینہ موبائل"), QString::fromUtf8("ہال روڈ، لاہور"),
                        "042-3711111", "35201-1111111-1", 1234567, 0});
    }
}

// Searches the last page alone and returns the text of the first item drawn as Section5.TotBal.
// Without such an item the result is a null string, which cannot equal a formatted sum, so the
// caller's comparison fails. The document must have at least one page.
QString totalOf(const ReportDocument &document)
{
    for (const DrawItem &item : document.pageItems(document.pageCount() - 1))
        if (item.where == QLatin1String("Section5.TotBal"))
            return item.text;
    return {};
}

} // namespace

class tst_masterreports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void golden_data();
    void golden();
    void totalsOverPages_data();
    void totalsOverPages();
    void adminPrint_data();
    void adminPrint();
};

void tst_masterreports::golden_data()
{
    // The rows come from MasterData itself, so a report added there is tested here at once and
    // needs a golden text under its own name.
    QTest::addColumn<QString>("name");
    for (const QString &name : MasterData::reportNames())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_masterreports::golden()
{
    QFETCH(QString, name);
    TestDatabase t;
    addMasters(t.db());
    const std::optional<ReportRequest> request = MasterData::report(name, true);
    // An unknown name ends the test here, before the empty optional is dereferenced.
    QVERIFY(request);
    Report report = fillReport(*request, t.db(), Heading);
    // A fixed date, set before the document is built; with the current date the dump would stop
    // matching the golden text the next day.
    report.setPrintDate(QDate(2024, 3, 5));
    const ReportDocument document(report);
    QVERIFY(matchesGolden(name, document.textDump()));
    // Reached only when the golden text matched, as a failed QVERIFY returns from the test. An
    // unset or non-numeric variable counts as 0 and keeps nothing.
    if (qEnvironmentVariableIntValue("CELVANO_KEEP_RENDERS") == 1) {
        writePdf(document, QDir::temp().filePath(name + QStringLiteral(".pdf")));
        writePng(document, 0, QDir::temp().filePath(name + QStringLiteral(".png")), 120);
    }
}

void tst_masterreports::totalsOverPages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("table");
    QTest::newRow("suppliers") << "rptSupplier"
                               << "Supplier";
    QTest::newRow("customers") << "rptCustomer"
                               << "Customer";
}

void tst_masterreports::totalsOverPages()
{
    QFETCH(QString, name);
    QFETCH(QString, table);
    TestDatabase t;
    Database &db = t.db();
    qint64 sum = 0;
    for (int i = 1; i <= 150; ++i) {
        // Every seventh balance is negative: 7 gives -707. The numbers 1 to 150 add up to 11325
        // and the multiples of 7 among them to 1617, so the sum is (11325 - 2 * 1617) * 101 =
        // 817191, expected in print as 817,191.
        const int balance = (i % 7 == 0 ? -1 : 1) * i * 101;
        sum += balance;
        // A table name cannot be bound as a parameter, so it is joined into the statement. There
        // is no column list, so the seven values have to follow the table's own column order.
        db.run("insert into " + table + " values (?, ?, 'Address', '0300', '000', ?, 0)",
               {i, QString("Party %1").arg(i), balance});
    }
    const ReportDocument document(fillReport(*MasterData::report(name, false), db, Heading));
    QVERIFY(document.pageCount() > 1);
    // The sum of every balance, once, after the last row.
    QCOMPARE(totalOf(document), QLocale(QLocale::English).toString(sum));
    // Covers each page except the last, so a total repeated at the foot of every page would fail
    // here.
    for (int page = 0; page + 1 < document.pageCount(); ++page)
        for (const DrawItem &item : document.pageItems(page))
            QVERIFY(item.where != QLatin1String("Section5.TotBal"));
}

void tst_masterreports::adminPrint_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("flag"); // settings row 1, Vallu2
    QTest::addColumn<QStringList>("expected");
    // Shared by both party lists. The address stops before ", Lahore", so a line break at that
    // point in the PDF text does not spoil the match.
    const QStringList party = {"Address", "Contact #",      "CNIC #",
                               "Balance", "Hassam Traders", "Shop 4, Hafeez Centre",
                               "Total:",  "1,247,067"};
    QTest::newRow("companies") << "rptCompany"
                               << "1"
                               << QStringList{"Company Report", "SNO", "Company Name",
                                              "O'Neil Phones"};
    QTest::newRow("models") << "rptModels"
                            << "1" << QStringList{"Device Models Report", "MDID",
                                                  "Model Name",           "CMP",
                                                  "Company Name",         "galaxy S24 Ultra"};
    QTest::newRow("suppliers") << "rptSupplier"
                               << "1"
                               << QStringList{"Suppliers Report", "SID", "Supplier Name"} + party;
    QTest::newRow("customers, heading off")
        << "rptCustomer"
        << "0" << QStringList{"Customers Report", "CID", "Customer Name"} + party;
    // Tells a test for exactly 1 apart from a test for any non-zero flag, which 0 and 1 alone
    // could not do.
    QTest::newRow("models, heading flag 2") << "rptModels"
                                            << "2" << QStringList{"Device Models Report"};
}

void tst_masterreports::adminPrint()
{
    QFETCH(QString, name);
    QFETCH(QString, flag);
    QFETCH(QStringList, expected);
    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestDatabase t;
    Database &db = t.db();
    addMasters(db);
    // An update changes nothing when its row is absent, so this relies on the test database
    // already having row 1 in Info.
    db.run("update Info set Vallu = ?, Vallu2 = ? where Nbr = 1", {Heading.name, flag});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const AdminRun run = runAdmin({"print", name, "--database", t.spec().path, "--pdf", pdf});
    QCOMPARE(run.exitCode, 0);
    // The seeded rows must fit on one page; many more rows in addMasters would change this
    // message.
    QVERIFY2(run.out.contains("Wrote 1 page of " + name), qPrintable(run.said()));
    const QString text = pdfText(pdf);
    // Only a flag of exactly 1 prints the business heading on the master lists.
    QCOMPARE(text.contains(Heading.name), flag == QLatin1String("1"));
    QVERIFY(text.contains(QLatin1String("Reporting Date :")));
    // This run is given no print date, unlike golden(), so today's date is expected. The English
    // locale keeps the month name the same on machines set to another language.
    QVERIFY(text.contains(QLocale(QLocale::English).toString(QDate::currentDate(), "dd-MMM-yyyy")));
    for (const QString &part : expected)
        QVERIFY2(text.contains(part), qPrintable(part + " missing from:\n" + text));
}

QTEST_MAIN(tst_masterreports)
#include "tst_masterreports.moc"
