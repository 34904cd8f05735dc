// The expense report, the two cash book reports and the two party statements: what each
// draws (golden text), and celvano-admin print of the cash book and the expenses.
#include "CashFixture.h"
#include "common/AdminRunner.h"
#include "common/ReportTestSupport.h"

#include "accounts/CashBook.h"
#include "accounts/PartyAccounts.h"
#include "foundation/report/ReportEngine.h"

#include <QTemporaryDir>

using namespace celvano;
using namespace celvano::test;

namespace {

const ReportHeading Heading{QStringLiteral("Al-Madina Mobile Zone"),
                            QStringLiteral("Shop 14, Hall Road, Lahore"),
                            QStringLiteral("0300-1234567"), QString()};

ReportRequest requestFor(Database &db, const QString &name)
{
    const CashBook all(db, {cashDay, cashDay.addDays(29)}, {});
    if (name == "rptCBDet")
        return *all.detailReport();
    if (name == "rptCBSumm")
        return all.summaryReport();
    if (name == "rptCustAcc")
        return *statementReport(db, PartySide::Customer, 4, true, {});
    if (name == "rptSuppAcc")
        return *statementReport(db, PartySide::Supplier, 5, true,
                                {cashDay.addDays(-1), cashDay.addDays(29)});
    return ExpenseBook(db).report({true, cashDay, cashDay.addDays(29), false, {}}, true);
}

} // namespace

class tst_accountreports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void golden_data();
    void golden();
    void adminPrint_data();
    void adminPrint();
};

void tst_accountreports::golden_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"rptExp", "rptCBDet", "rptCBSumm", "rptCustAcc", "rptSuppAcc"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_accountreports::golden()
{
    QFETCH(QString, name);
    TestDatabase t;
    postOneOfEach(t.db());
    ExpenseInput storeRoom{0, cashDay.addDays(3), "1     Rent", "Rent of the store room", "1200"};
    QVERIFY(!ExpenseBook(t.db()).add(storeRoom));
    QCOMPARE(storeRoom.sno, qint64(3));
    Report report = fillReport(requestFor(t.db(), name), t.db(), Heading);
    report.setPrintDate(QDate(2026, 5, 2));
    const ReportDocument document(report);
    QVERIFY(matchesGoldenReport(name, document));
}

void tst_accountreports::adminPrint_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    const QStringList april = {"--from", "2026-04-01", "--to", "2026-04-30"};
    QTest::newRow("cash book") << QStringList{"cash-book"} + april
                               << QStringList{"Cash Book Detailed",
                                              "From Date : 01-Apr-2026",
                                              "Sana Mobiles (typed)",
                                              "P.Return",
                                              "S.Return",
                                              "TOTALS:",
                                              "4,000.00",
                                              "Net Amount:"}
                               << QStringList{"Cash Book Summary"};
    QTest::newRow("cash book summary")
        << QStringList{"cash-book", "--summary"} + april
        << QStringList{"Cash Book Summary", "To : 30-Apr-2026", "-650.00", "4,300.00",
                       "1,500.00",          "-900.00",          "-250.00", "4,000.00"}
        << QStringList{"Ahmad Traders"};
    QTest::newRow("expenses") << QStringList{"expenses"} + april
                              << QStringList{"Expense Report",
                                             "Date  : From : 01-Apr-2026   To : 30-Apr-2026",
                                             "Exp. Head  : All",
                                             "April rent",
                                             "Fuel",
                                             "349"}
                              << QStringList{};
    QTest::newRow("every expense")
        << QStringList{"expenses"} << QStringList{"Date  : All", "April rent"} << QStringList{};
}

void tst_accountreports::adminPrint()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestDatabase t;
    postOneOfEach(t.db());
    const PrintedPdf printed = adminPrintText(arguments, t.spec().path);
    QCOMPARE(printed.run.exitCode, 0);
    QVERIFY2(printed.run.out.contains("Wrote 1 page"), qPrintable(printed.run.said()));
    const QString wrong = textMismatch(printed.text, expected, absent);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // A period needs both days, as dates.
    const AdminRun partial =
        adminPrintText({"cash-book", "--from", "2026-04-01"}, t.spec().path).run;
    QCOMPARE(partial.exitCode, 1);
    QVERIFY2(partial.err.contains("--to needs a date as yyyy-MM-dd."), qPrintable(partial.said()));
}

QTEST_MAIN(tst_accountreports)
#include "tst_accountreports.moc"
