// Writing a list to a workbook, read back as a spreadsheet reads it: headings in row 1,
// one row per list row, numbers and dates as values, empty cells keeping the columns.
#include "common/AdminRunner.h"
#include "common/TestDatabase.h"
#include "common/WorkbookReader.h"

#include "accounts/BankAccounts.h"
#include "foundation/Database.h"
#include "foundation/SpreadsheetExport.h"

#include <QFile>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

// Bank 1 with one deposit of 1000 whose details were left empty.
void oneEntryBank(Database &db)
{
    BankAccounts accounts(db);
    BankRecord bank{1, "City Bank", "0012", "Mobile Corner", "042"};
    // saveBank's result tests false when the bank was saved, hence the negation.
    QVERIFY(!accounts.saveBank(bank, NumberUse::Proposed));
    // The entry is inserted directly so that its number, its balance and above all its empty
    // detail are exactly known; the workbook test later looks for this 7 and this blank.
    db.run("insert into BStat (Nbr, BID, Dat, Detail, Deposite, Withdrawal, Bal)"
           " values (7, 1, ?, '', 1000, 0, 1000)",
           {QDate(2026, 4, 5)});
}

// The range takes in the deposit of 5 April. The empty-list test copies these criteria and moves
// the dates to May, which leaves bank and type as they are and the entry outside.
const StatementCriteria april{1, QDate(2026, 4, 1), QDate(2026, 4, 30), StatementType::All};

} // namespace

class tst_spreadsheetexport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readCell_data();
    void readCell();
    void statementOfOneEntry();
    void beyondColumnZ();
    void emptyListWritesNothing();
    void adminExport();
};

// Each row gives one list value and the cell expected from it. A value turns into a number or a
// date only if nothing is lost by it. Columns that do not apply to a kind keep their defaults: 0
// for the number, an empty format, an invalid date.
void tst_spreadsheetexport::readCell_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDate>("date");
    // The kinds are handled as int because a test column needs a type known to Qt's meta-type
    // system, and int is one already.
    const int text = int(SheetCell::Kind::Text), number = int(SheetCell::Kind::Number),
              date = int(SheetCell::Kind::Date), empty = int(SheetCell::Kind::Empty);
    QTest::newRow("whole amount") << QVariant("700") << number << 700.0 << "" << QDate();
    // The format carries what the number alone would lose: 700 and 700.00 are the same value, but
    // the second must still show two decimals.
    QTest::newRow("two decimals") << QVariant("700.00") << number << 700.0 << "0.00" << QDate();
    // The comma is removed before conversion and comes back through the format, as does the single
    // decimal: 1250.5 is shown as 1,250.5.
    QTest::newRow("grouped") << QVariant("1,250.5") << number << 1250.5 << "#,##0.0" << QDate();
    QTest::newRow("negative") << QVariant("-300") << number << -300.0 << "" << QDate();
    QTest::newRow("zero") << QVariant("0") << number << 0.0 << "" << QDate();
    QTest::newRow("a stored number")
        << QVariant(12500000.0) << number << 12500000.0 << "" << QDate();
    // A large double turned into text with Qt's default of six significant digits reads like this,
    // so the exponent form must count as a number.
    QTest::newRow("exponent") << QVariant("1e+08") << number << 1e8 << "" << QDate();
    QTest::newRow("list date") << QVariant("05-Apr-2026") << date << 0.0 << "" << QDate(2026, 4, 5);
    QTest::newRow("stored date") << QVariant("2026-04-05") << date << 0.0 << ""
                                 << QDate(2026, 4, 5);
    // As a number this would become 3001234567 and the leading zero would be gone. The same goes
    // for the code 000, while a single 0 is a plain amount.
    QTest::newRow("phone with leading zero")
        << QVariant("03001234567") << text << 0.0 << "" << QDate();
    QTest::newRow("counter code") << QVariant("000") << text << 0.0 << "" << QDate();
    // A long digit string without a leading zero is an identifier too. As a number a spreadsheet
    // may show it in exponent form, so it stays text.
    QTest::newRow("IMEI") << QVariant("356938035643809") << text << 0.0 << "" << QDate();
    QTest::newRow("words") << QVariant("Cheque 12") << text << 0.0 << "" << QDate();
    QTest::newRow("empty text") << QVariant("") << empty << 0.0 << "" << QDate();
    QTest::newRow("null") << QVariant() << empty << 0.0 << "" << QDate();
}

void tst_spreadsheetexport::readCell()
{
    QFETCH(QVariant, value);
    // The qualification is needed: inside the class the plain name finds the test slot, which
    // hides the free function.
    const SheetCell cell = celvano::readCell(value);
    QTEST(int(cell.kind), "kind");
    QTEST(cell.number, "number");
    QTEST(cell.format, "format");
    QTEST(cell.date, "date");
}

void tst_spreadsheetexport::statementOfOneEntry()
{
    TestDatabase t;
    oneEntryBank(t.db());
    const SheetTable sheet = BankAccounts(t.db()).statementSheet(april);
    TempPath out("statement.xlsx");
    qint64 lastDone = 0, lastTotal = 0;
    QCOMPARE(writeWorkbook(out.path(), sheet,
                           [&](qint64 done, qint64 total) {
                               lastDone = done;
                               lastTotal = total;
                           }),
             QString());
    // Progress is counted in cells of the list: one entry times seven columns. The heading row is
    // left out, otherwise the total would be 14.
    QCOMPARE(lastDone, 7);
    QCOMPARE(lastTotal, 7);

    const Workbook book = readWorkbook(out.path());
    QVERIFY(book.valid);
    QCOMPARE(book.rows, (QStringList{"1", "2"}));
    const QStringList headings{"S.NO", "Nbr", "Dated", "Det", "Deposite", "Withdrawal", "Balance"};
    for (int c = 0; c < headings.size(); ++c) {
        // Column letters are built from A plus the index, which holds only up to Z; seven headings
        // stay well within that.
        const WorkbookCell heading = book.cells.value(QString(QChar('A' + c)) + "1");
        // Type "s" marks a shared string in the workbook format. Numbers and date serials have no
        // type attribute, which the check of the amounts relies on.
        QCOMPARE(heading.type, QString("s"));
        QCOMPARE(heading.value, headings[c]);
    }
    // Amounts and numbers are values, the date a date serial, the empty detail a blank
    // cell that keeps the amounts in their own columns.
    const QMap<QString, QString> numbers{{"A2", "1"},    {"B2", "7"}, {"C2", "46117"},
                                         {"E2", "1000"}, {"F2", "0"}, {"G2", "1000"}};
    for (auto it = numbers.begin(); it != numbers.end(); ++it) {
        const WorkbookCell cell = book.cells.value(it.key());
        QVERIFY2(cell.type.isEmpty(), qPrintable(it.key()));
        QCOMPARE(cell.value, it.value());
    }
    // The blank must exist as a cell without a value, since it still carries its style. H2 must
    // not exist at all, because the statement ends at column G.
    QVERIFY(book.cells.contains("D2"));
    QVERIFY(!book.cells.value("D2").hasValue);
    QVERIFY(!book.cells.contains("H2"));
    QVERIFY(book.stylesXml.contains("formatCode=\"dd-mmm-yyyy\""));
    QVERIFY(book.stylesXml.contains("<b/>"));
    QVERIFY(book.stylesXml.contains("style=\"thin\""));
    QVERIFY(book.stylesXml.contains("style=\"hair\""));
    // The amounts are right-aligned as the statement grid shows them.
    QVERIFY(book.stylesXml.contains("horizontal=\"right\""));
    QVERIFY(book.cells.value("A1").style != book.cells.value("A2").style);
}

// After Z the column names take two letters, so the 27th column is AA and the 30th is AD. AD3 is
// the second list row, since headings fill row 1: row 1, column 29 counted from zero, gives 1 *
// 100 + 29 = 129.
void tst_spreadsheetexport::beyondColumnZ()
{
    SheetTable table;
    for (int c = 0; c < 30; ++c)
        table.columns.push_back({"C" + QString::number(c + 1), SheetAlign::General});
    table.rowCount = 2;
    // The writer asks for each value through this function, with row and column counted from zero
    // and the heading row not included.
    table.cell = [](int row, int column) { return QVariant(row * 100 + column); };
    TempPath out("wide.xlsx");
    QCOMPARE(writeWorkbook(out.path(), table), QString());
    const Workbook book = readWorkbook(out.path());
    QVERIFY(book.valid);
    QCOMPARE(book.cells.value("Z1").value, QString("C26"));
    QCOMPARE(book.cells.value("AA1").value, QString("C27"));
    QCOMPARE(book.cells.value("AD1").value, QString("C30"));
    QCOMPARE(book.cells.value("AD3").value, QString("129"));
    // Three rows of 30 cells, headings included; a cell too many or too few would show up here.
    QCOMPARE(book.cells.size(), 90);
}

void tst_spreadsheetexport::emptyListWritesNothing()
{
    TestDatabase t;
    oneEntryBank(t.db());
    TempPath out("none.xlsx");
    StatementCriteria may = april;
    may.from = QDate(2026, 5, 1);
    may.to = QDate(2026, 5, 31);
    const SheetTable sheet = BankAccounts(t.db()).statementSheet(may);
    QCOMPARE(sheet.rowCount, 0);
    QCOMPARE(sheet.columns.size(), size_t(7));
    // writeWorkbook returns an empty string on success and a message otherwise. The sheet still
    // has its seven columns here, so it is the missing rows alone that stop the file from being
    // made.
    QCOMPARE(writeWorkbook(out.path(), sheet), ZeroRecordsText);
    QVERIFY(!QFile::exists(out.path()));
    // A folder that is not there: nothing written, and the message says where.
    const QString error =
        writeWorkbook(out.dir() + "/missing/s.xlsx", BankAccounts(t.db()).statementSheet(april));
    QVERIFY2(error.contains("missing"), qPrintable(error));
    QVERIFY(!QFile::exists(out.dir() + "/missing/s.xlsx"));
}

// Runs the command-line program as a user would and checks its exit codes: 3 for an empty list, 0
// for a written file, 2 for an argument it cannot read.
void tst_spreadsheetexport::adminExport()
{
    if (TestDatabase::onPostgres())
        QSKIP("celvano-admin is run on the SQLite file; the workbook is the same");
    TestDatabase t;
    oneEntryBank(t.db());
    TempPath out("admin.xlsx");
    const QStringList base{"export", "bank-statement", "--database", t.spec().path, "--bank", "1"};
    // The empty run has to come first. It shares its output path with the later runs, and the
    // check that no file exists would fail once one of them had written it.
    const AdminRun empty = runAdmin(
        base + QStringList{"--from", "2026-05-01", "--to", "2026-05-31", "--xlsx", out.path()});
    QCOMPARE(empty.exitCode, 3);
    QCOMPARE(empty.out.trimmed(), QString("Zero records to export"));
    QVERIFY(!QFile::exists(out.path()));

    const AdminRun written = runAdmin(
        base + QStringList{"--from", "2026-04-01", "--to", "2026-04-30", "--xlsx", out.path()});
    QCOMPARE(written.exitCode, 0);
    const Workbook book = readWorkbook(out.path());
    QCOMPARE(book.rows, (QStringList{"1", "2"}));
    QCOMPARE(book.cells.value("E2").value, QString("1000"));

    const AdminRun wrong = runAdmin(
        base + QStringList{"--from", "1-4-2026", "--to", "2026-04-30", "--xlsx", out.path()});
    QCOMPARE(wrong.exitCode, 2);
    // The error names the expected date form, so a user who typed 1-4-2026 can see what to change.
    QVERIFY(wrong.err.contains("YYYY-MM-DD"));

    // The same statement printed without a screen.
    const AdminRun printed =
        runAdmin({"print", "rptBankStat", "1", "--from", "2026-04-01", "--to", "2026-04-30",
                  "--database", t.spec().path, "--pdf", out.dir() + "/statement.pdf"});
    QCOMPARE(printed.exitCode, 0);
    QVERIFY(QFile::exists(out.dir() + "/statement.pdf"));
}

QTEST_GUILESS_MAIN(tst_spreadsheetexport)
#include "tst_spreadsheetexport.moc"
