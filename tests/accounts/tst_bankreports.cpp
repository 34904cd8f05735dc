// The bank list and a bank's statement as printed: what each draws where, the period
// and opening balance lines, the totals.
#include "common/ReportTestSupport.h"
#include "common/SampleHeading.h"
#include "common/TestDatabase.h"

#include "accounts/BankAccounts.h"
#include "foundation/Database.h"
#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportEngine.h"
#include "foundation/report/ReportOutput.h"

#include <QDir>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

const ReportHeading Heading = sampleHeading();

// Bank 1 ends at 125,000 - 40,000 + 7,500.50 = 92,500.50, bank 2 at 5,000 and bank 3, which has no
// entry, at 0.00, so the list's total is 97,500.50. The first deposit is dated in March so that a
// statement from 1 April has to carry it as its opening balance.
void addBanks(Database &db)
{
    BankAccounts accounts(db);
    for (BankRecord bank : {BankRecord{1, "City Bank", "0012-5566", "Mobile Corner", "042-111"},
                            BankRecord{2, "Union Bank", "77-001", "Madina Traders", "051-222"},
                            BankRecord{3, "Habib Bank", "55", "Shop", "021-333"}})
        QVERIFY(!accounts.saveBank(bank, NumberUse::Proposed));
    const struct
    {
        qint64 bank;
        BankEntryKind kind;
        QDate date;
        const char *details;
        double amount;
    } entries[] = {
        {1, BankEntryKind::Deposit, {2026, 3, 28}, "Cash from the counter", 125000},
        {1, BankEntryKind::Withdrawal, {2026, 4, 2}, "Supplier cheque 1042", 40000},
        {2, BankEntryKind::Deposit, {2026, 4, 3}, "Transfer", 5000},
        {1, BankEntryKind::Deposit, {2026, 4, 9}, "Cash from the counter", 7500.5},
    };
    for (const auto &e : entries) {
        // The number is asked for inside the loop, after the save before it, since each saved
        // entry may use one up.
        BankEntry entry{e.kind, accounts.nextEntryNumber(), e.bank, e.date, e.details, e.amount};
        QVERIFY(!accounts.saveEntry(entry, NumberUse::Proposed));
    }
}

QString render(const ReportRequest &request, Database &db)
{
    Report report = fillReport(request, db, Heading);
    // The print date is fixed; otherwise the RptDate line and the text held against the golden
    // copy would change with the day of the run.
    report.setPrintDate(QDate(2026, 4, 15));
    const ReportDocument document(report);
    // With the variable set to 1 a picture named after the layout is left in the temp folder to
    // look at. The text returned is the same either way.
    if (qEnvironmentVariableIntValue("CELVANO_KEEP_RENDERS") == 1)
        writePng(document, 0, QDir::temp().filePath(request.layout + QStringLiteral(".png")), 120);
    return document.textDump();
}

} // namespace

class tst_bankreports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printed_data();
    void printed();
};

// Each expected line is a "Section.Control: text" piece of the dump, so a row fails both when a
// text is wrong and when it is drawn by another control.
void tst_bankreports::printed_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("bank list")
        << "rptBank" << QStringList{"Section4.Label1: BANK  LIST",  "Section4.RptDate: 15-Apr-2026",
                                    "Section2.Label6: Account No.", "Section1.Text2: City Bank",
                                    "Section1.Text3: 0012-5566",    "Section1.Text4: 042-111",
                                    "Section1.Text5: 92,500.50",    "Section1.Text6: Mobile Corner",
                                    "Section1.Text5: 0.00",         "Section5.TotBal: 97,500.50"};
    // The period leaves out the deposit of 28 March: it is in the opening 125,000.00 but not in
    // the deposit total, which is 7,500.50 alone. The balance runs 125,000 - 40,000 = 85,000, then
    // + 7,500.50 = 92,500.50.
    QTest::newRow("statement") << "rptBankStat"
                               << QStringList{"Section4.Label1: Bank Account Details",
                                              "Section4.Label11: Bank : 1     City Bank",
                                              "Section4.Label15: From : 01-Apr-2026   To "
                                              ":15-Apr-2026,   Type : All Type Transactions",
                                              "Section4.Label6: Opening Balance : 125,000.00",
                                              "Section2.Label7: Deposite",
                                              "Section1.Text2: 02-Apr-2026",
                                              "Section1.Text3: Supplier cheque 1042",
                                              "Section1.Text5: 40,000.00",
                                              "Section1.Text6: 92,500.50",
                                              "Section5.TotDep: 7,500.50"};
}

void tst_bankreports::printed()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, lines);
    TestDatabase t;
    addBanks(t.db());
    const ReportRequest request =
        layout == QLatin1String("rptBank")
            ? BankAccounts::bankListReport(true)
            : BankAccounts(t.db()).statementReport(
                  {1, QDate(2026, 4, 1), QDate(2026, 4, 15), StatementType::All}, "1     City Bank",
                  true);
    const QString dump = render(request, t.db());
    // This finds the lines anywhere in the dump and says nothing of their order or of extra
    // output; the golden comparison at the end covers the whole text. On a failure the dump is
    // printed with the missing line.
    for (const QString &line : lines)
        QVERIFY2(dump.contains(line), qPrintable(line + "\n" + dump));
    // Bank 2's entry is not on bank 1's statement.
    QCOMPARE(dump.contains("Transfer"), false);
    QVERIFY(matchesGolden(layout, dump));
}

QTEST_MAIN(tst_bankreports)
#include "tst_bankreports.moc"
