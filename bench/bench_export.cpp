// Times exporting a long list to a workbook, as the bank screen's "to Excel" does it:
//   bench_export [ROWS]   (default 10,000 statement entries)
// The statement is filled into the screen's grid, then written through the export that
// every screen calls, with its progress bar; prints each step, how often the progress
// bar moved, and the workbook's size.
#include "Measure.h"
#include "accounts/BankAccounts.h"
#include "foundation/Database.h"
#include "foundation/NewDatabase.h"
#include "foundation/screens/Desktop.h"
#include "foundation/screens/GridExport.h"
#include "foundation/screens/Grids.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

using namespace celvano;
using celvano::bench::measure;

namespace {

// Answers the file question with a fixed name and opens nothing.
class BenchDesktop : public Desktop
{
public:
    explicit BenchDesktop(QString file) : m_file(std::move(file)) {}
    bool openUrl(const QUrl &url) override
    {
        opened = url.toLocalFile();
        return true;
    }
    bool startCalculator() override { return false; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return m_file;
    }
    QString opened;

private:
    QString m_file;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    QTemporaryDir dir;
    ConnectionSpec spec;
    spec.path = dir.filePath("bench.db");
    auto db = createDatabase(spec);

    measure("fill one bank with entries", [&] {
        BankAccounts accounts(*db);
        BankRecord bank{1, "City Bank", "0012-5566", "Mobile Corner", "042-111"};
        accounts.saveBank(bank, NumberUse::Proposed);
        Transaction tx(*db);
        Statement insert(*db, "insert into BStat (Nbr, BID, Dat, Detail, Deposite, Withdrawal, Bal)"
                              " values (?, 1, ?, ?, ?, ?, 0)");
        const QDate first(2026, 1, 1);
        for (int n = 1; n <= rows; ++n) {
            const bool deposit = n % 3 != 0;
            insert.run({n, first.addDays(n % 360), QString("Cheque %1 from the counter").arg(n),
                        deposit ? 1000.0 + n : 0.0, deposit ? 0.0 : 750.0});
        }
        tx.commit();
        accounts.recalcAllBalances();
        return 0;
    });

    QTableView grid;
    grid.resize(900, 500);
    const StatementCriteria criteria{1, QDate(2026, 1, 1), QDate(2026, 12, 31), StatementType::All};
    measure("fill the statement grid", [&] {
        const BoundQuery query = BankAccounts::statementQuery(db->dialect(), criteria);
        return FillGrid(*db, query.sql, &grid, query.values);
    });

    QProgressBar progress;
    int moves = 0;
    QObject::connect(&progress, &QProgressBar::valueChanged, [&] { ++moves; });
    const QString file = dir.filePath("statement.xlsx");
    BenchDesktop desktop(file);
    installDesktop(&desktop);
    const QString written = measure("export the grid to a workbook",
                                    [&] { return exportGrid(nullptr, &grid, "Bench", &progress); });
    installDesktop(nullptr);

    const qint64 cells = qint64(grid.model()->rowCount()) * grid.model()->columnCount();
    std::printf("%d rows, %lld cells; the progress bar moved %d times (up to %d of %d); "
                "workbook %.1f KB, %s\n",
                grid.model()->rowCount(), static_cast<long long>(cells), moves, progress.value(),
                progress.maximum(), QFileInfo(file).size() / 1024.0,
                written == file && desktop.opened == file ? "opened" : "NOT WRITTEN");
    return written == file ? 0 : 1;
}
