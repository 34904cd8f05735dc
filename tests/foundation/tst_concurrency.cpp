// Several computers saving documents at the same instant: no number is shared and no
// save is lost.
#include "common/TestDatabase.h"
#include "foundation/Routines.h"

#include <QTest>
#include <QThread>

#include <atomic>

using namespace celvano;
using namespace celvano::test;

// Both tests open extra connections to one test database with openAnother, so the writers compete
// as separate computers would.
class tst_concurrency : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void simultaneousSavesGetDistinctNumbers();
    void postingStartsOverWhenItsNumberWasTaken();
};

void tst_concurrency::postingStartsOverWhenItsNumberWasTaken()
{
    // A writer outside the posting's turn-taking (a statement run by hand) takes the
    // number the posting has just read: the posting starts over with the next one.
    if (!TestDatabase::onPostgres())
        QSKIP("SQLite lets no other writer in while a posting runs");
    TestDatabase t;
    auto other = t.openAnother();
    int attempts = 0;
    // posting may run this function more than once and hands back the result of the run that
    // succeeds. Anything changed outside the database, like attempts, is not undone between runs.
    const qint64 number = t.db().posting([&] {
        ++attempts;
        const qint64 next = NextNo(t.db(), "PurchM", "CRD");
        // Only the first run is disturbed: it reads 1, the other connection inserts 1, and its own
        // insert collides. The second run reads 2 and succeeds; without this condition every run
        // would lose its number again.
        if (attempts == 1)
            other->run("insert into PurchM (CRD, SName) values (?, 'by hand')", {next});
        t.db().run("insert into PurchM (CRD, SName) values (?, 'posting')", {next});
        return next;
    });
    QCOMPARE(attempts, 2);
    QCOMPARE(number, 2);
    QCOMPARE(t.db().scalar("select SName from PurchM where CRD = 1").toString(),
             QString("by hand"));
    // Two rows, not three: the abandoned first run left nothing behind.
    QCOMPARE(t.db().scalar("select count(*) from PurchM").toInt(), 2);
}

void tst_concurrency::simultaneousSavesGetDistinctNumbers()
{
    TestDatabase t;
    constexpr int computers = 4;
    constexpr int saves = 60;
    std::atomic<int> failures{0};
    QString firstError;
    // Threads that are ready early spin on this until all have been started, so that their saves
    // overlap instead of running one after another.
    std::atomic<bool> go{false};

    std::vector<std::unique_ptr<QThread>> threads;
    for (int c = 0; c < computers; ++c) {
        // c is copied because the loop changes it; the rest is held by reference and stays alive
        // until the threads have been waited for.
        threads.emplace_back(QThread::create([&, c] {
            try {
                auto db = t.openAnother(); // each computer has its own connection
                while (!go)
                    QThread::yieldCurrentThread();
                for (int i = 0; i < saves; ++i) {
                    db->posting(
                        [&] {
                            // All threads draw from this one series, so this is the number they
                            // compete for.
                            const qint64 number = NextNo(*db, "InvM", "InvNo");
                            db->run("insert into InvM (InvNo, CID, CName) values (?, ?, ?)",
                                    {number, c, QString("computer %1").arg(c)});
                            // The text records who wrote the line: the 18th save of computer 2 is
                            // C2-17.
                            db->run(
                                "insert into Invoice (InvNo, SNO, RNDT, Qty) values (?, 1, ?, 1)",
                                {number, QString("C%1-%2").arg(c).arg(i)});
                            // Numbered within one CID, and each thread uses its own, so every
                            // computer has a separate series here.
                            const qint64 row = NextNoWhere(*db, "CustAcc", "SNO", "CID = ?", {c});
                            db->run(
                                "insert into CustAcc (SNO, CID, RefNo, Loc) values (?, ?, ?, 1)",
                                {row, c, number});
                        },
                        50);
                }
            } catch (const DbError &e) {
                // Only the first failing thread gets 0 from the increment, so only one ever writes
                // firstError; it is read after all threads have ended. A failed thread makes no
                // further saves.
                if (failures++ == 0)
                    firstError = e.text();
            }
        }));
    }
    for (auto &thread : threads)
        thread->start();
    go = true;
    for (auto &thread : threads)
        thread->wait();

    // Checked before the counts, so a database error is reported in its own words and not as a
    // wrong total.
    QVERIFY2(failures == 0, qPrintable(firstError));
    Database &db = t.db();
    const int total = computers * saves;
    QCOMPARE(db.scalar("select count(*) from InvM").toInt(), total);
    QCOMPARE(db.scalar("select count(distinct InvNo) from InvM").toInt(), total);
    // With 4 × 60 = 240 rows, 240 distinct numbers and a highest number of 240, the series has no
    // gaps: a save that had to start over used up no number.
    QCOMPARE(db.scalar("select max(InvNo) from InvM").toInt(), total);
    QCOMPARE(db.scalar("select count(*) from Invoice").toInt(), total);
    // Every line belongs to the master row written with it.
    QCOMPARE(db.scalar("select count(*) from Invoice i inner join InvM m on m.InvNo = i.InvNo"
                       " where i.RNDT like 'C' || m.CID || '-%'")
                 .toInt(),
             total);
    QCOMPARE(db.scalar("select count(*) from CustAcc").toInt(), total);
}

QTEST_GUILESS_MAIN(tst_concurrency)
#include "tst_concurrency.moc"
