// Times the recomputations a save runs, on a shop with a long history:
//   bench_ledger [--config Celvano.ini]   (default: a temporary SQLite file)
// Prints one line per measurement.
#include "foundation/Config.h"
#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "foundation/NewDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace celvano;

namespace {
// The step is called as a plain statement, so its lambda may return void, which a stored result
// would not allow.
template <typename F> void measure(const char *what, F &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    std::printf("%-58s %9.1f ms\n", what, timer.nsecsElapsed() / 1e6);
    // Without the flush, piped output would be held back and a long step would hide the lines
    // already finished.
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ConnectionSpec spec;
    spec.path = dir.filePath("bench.db");
    const QStringList args = app.arguments();
    const int config = int(args.indexOf("--config"));
    // The index is -1 when the option is absent; if no file name follows it, the temporary SQLite
    // path stays in use.
    if (config > 0 && config + 1 < args.size())
        spec = loadConfig(args[config + 1], QFileInfo(args[config + 1]).absolutePath()).connection;

    try {
        auto db = createDatabase(spec);
        constexpr int ledgerRows = 10000;
        constexpr int items = 100000;
        std::printf("engine: %s\n", db->dialect().isPostgres() ? "PostgreSQL" : "SQLite");

        {
            // One transaction covers all the seeding, so the several hundred thousand inserts
            // don't each commit on their own.
            Transaction tx(*db);
            db->run("insert into Customer (CID, CName, Typ) values (1, 'Long ledger', 0)");
            // Six rows share a day: the last, i = 10000, falls 1666 days after the start, in July
            // 2025.
            for (int i = 1; i <= ledgerRows; ++i)
                db->run("insert into CustAcc (SNO, CID, Dat, BillTot, AmtDue, AmtRec, RefNo, Loc) "
                        "values (?, 1, ?, 0, ?, ?, ?, 1)",
                        {i, QDate(2021, 1, 1).addDays(i / 6), 100 + i % 900,
                         i % 3 == 0 ? 250.5 : 0.0, i});
            for (int i = 0; i < items; ++i) {
                const QString code = QString("R%1").arg(i, 19, 10, QChar('0'));
                db->run(
                    "insert into Devices (RNDT, PName, ITM, Qty) values (?, 'Mobile Device', 0, 1)",
                    {code});
                // Ten lines make a purchase: i = 25 gives CRD 3, SNO 6.
                db->run("insert into Purchase (CRD, SNO, RNDT, Qty) values (?, ?, ?, 1)",
                        {i / 10 + 1, i % 10 + 1, code});
                if (i % 3 == 0)
                    db->run("insert into Invoice (InvNo, SNO, RNDT, Qty) values (?, ?, ?, 1)",
                            {i / 30 + 1, (i / 3) % 10 + 1, code});
            }
            tx.commit();
        }
        int n = 1;
        measure("customer with 10,000 rows, first recomputation",
                [&] { RecalcCustomerLedger(*db, n, 1); });
        // SNO 10001 and the date both come after every seeded row, so this entry ends the ledger.
        // The number is fixed: raising ledgerRows means changing it too.
        db->run("insert into CustAcc (SNO, CID, Dat, BillTot, AmtDue, AmtRec, RefNo, Loc) "
                "values (10001, 1, '2026-12-14', 0, 300, 0, 99999, 1)");
        // Set back so that both runs start from the same argument, whatever the first call left in
        // it.
        n = 1;
        measure("customer with 10,000 rows, after one new row",
                [&] { RecalcCustomerLedger(*db, n, 1); });
        measure("full stock recount, 100,000 item codes (all change)", [&] { RecountStock(*db); });
        // Must follow the run above, whose stored quantities it finds already up to date.
        measure("full stock recount, 100,000 item codes (none change)", [&] { RecountStock(*db); });
        // The codes must be padded exactly as in the seeding; neither 5 nor 77777 divides by 3, so
        // both items are bought but unsold.
        const QStringList touched{QString("R%1").arg(5, 19, 10, QChar('0')),
                                  QString("R%1").arg(77777, 19, 10, QChar('0'))};
        measure("stock recount of the two item codes a document touched",
                [&] { RecountStockFor(*db, touched); });
    } catch (const DbError &e) {
        std::fprintf(stderr, "bench_ledger: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
