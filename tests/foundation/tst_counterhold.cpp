// One live program per counter key on a shared database: a second one under the same
// key is refused before it can clear the first one's documents under entry.
#include "common/CounterHolderProcess.h"
#include "common/ScratchLines.h"
#include "common/TestDatabase.h"
#include "foundation/Config.h"
#include "foundation/CounterHold.h"
#include "sales/InvoiceLines.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <QThread>

using namespace celvano;
using namespace celvano::test;

namespace {

QString keyFor(const QString &counterName)
{
    AppConfig config;
    config.counterName = counterName;
    return counterKey(config);
}

// The arguments that make counterholder sign `key` in on the test's database.
QStringList holderArguments(const TestDatabase &t, const QString &key)
{
    const ConnectionSpec &s = t.spec();
    QStringList args{"database", key, "200"};
    if (s.engine == Engine::Sqlite)
        return args << "sqlite" << s.path;
    return args << "postgresql" << s.host << QString::number(s.port) << s.name << s.user
                << s.passwordFile;
}

// Claims until the key is free or a few seconds have gone (a killed client's session
// ends on the server a moment after the client).
CounterClaim claimWithin(Database &db, const QString &key, int ms)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        CounterClaim claim = claimCounter(db, key);
        if (claim.hold || deadline.hasExpired())
            return claim;
        QThread::msleep(100);
    }
}

} // namespace

class tst_counterhold : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void twoPrograms_data();
    void twoPrograms();
    void endedProgramFreesKey_data();
    void endedProgramFreesKey();
    void killedProgramFreesKey();
    void holderElsewhere_data();
    void holderElsewhere();
    void silentHolderLosesKey();
    void holderBeatsAfterRestore_data();
    void holderBeatsAfterRestore();
};

void tst_counterhold::twoPrograms_data()
{
    QTest::addColumn<QString>("first"); // Counter= of each program; empty: the host name
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same host name") << ""
                                    << "" << true;
    QTest::newRow("same counter name") << "POS1"
                                       << "POS1" << true;
    QTest::newRow("counter named like the host") << "" << QSysInfo::machineHostName() << true;
    QTest::newRow("names of their own") << "POS1"
                                        << "POS2" << false;
    QTest::newRow("one named, one by host") << ""
                                            << "POS2" << false;
}

void tst_counterhold::twoPrograms()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, refused);
    TestDatabase t;
    const QString firstKey = keyFor(first), secondKey = keyFor(second);

    // The first program signs in and has half an invoice entered.
    CounterClaim a = claimCounter(t.db(), firstKey);
    QVERIFY2(a.hold, qPrintable(a.refusal));
    enterScratchLine(t.db(), firstKey, 1);
    enterScratchLine(t.db(), firstKey, 2);

    auto other = t.openAnother();
    CounterClaim b = claimCounter(*other, secondKey);
    if (refused) {
        QVERIFY(!b.hold);
        QVERIFY2(b.refusal.contains(secondKey), qPrintable(b.refusal));
        QVERIFY2(b.refusal.contains("Counter="), qPrintable(b.refusal));
    } else {
        QVERIFY2(b.hold, qPrintable(b.refusal));
        // The second opens its sale screen (which clears its own lines) and enters one.
        clearInvoiceLines(*other, secondKey);
        enterScratchLine(*other, secondKey, 1);
        QCOMPARE(scratchLinesOf(t.db(), secondKey), 1);
    }
    QCOMPARE(scratchLinesOf(t.db(), firstKey), 2);
}

void tst_counterhold::endedProgramFreesKey_data()
{
    QTest::addColumn<bool>("connectionDropped"); // ended without giving the key back
    QTest::newRow("signed out") << false;
    if (TestDatabase::onPostgres())
        QTest::newRow("connection ended") << true;
}

void tst_counterhold::endedProgramFreesKey()
{
    QFETCH(bool, connectionDropped);
    TestDatabase t;
    const QString key = keyFor("POS1");
    auto first = t.openAnother();
    CounterClaim a = claimCounter(*first, key);
    QVERIFY(a.hold);
    QVERIFY(!claimCounter(t.db(), key).hold);
    if (connectionDropped) {
        first->handle().close();
        QVERIFY(claimWithin(t.db(), key, 5000).hold);
        return;
    }
    a.hold.reset();
    QVERIFY(claimCounter(t.db(), key).hold);
}

void tst_counterhold::killedProgramFreesKey()
{
    TestDatabase t;
    const QString key = keyFor("POS1");
    CounterHolderProcess holder;
    QCOMPARE(holder.start(holderArguments(t, key)), QString("held"));
    enterScratchLine(t.db(), key, 1);

    const CounterClaim refused = claimCounter(t.db(), key);
    QVERIFY(!refused.hold);
    QVERIFY2(refused.refusal.contains(key), qPrintable(refused.refusal));
    // The refusal says where the key is held: the process, or the address the server saw.
    const QString where =
        TestDatabase::onPostgres() ? t.spec().host : QString::number(holder.pid());
    QVERIFY2(refused.refusal.contains(where), qPrintable(refused.refusal));

    holder.killHard();
    const CounterClaim next = claimWithin(t.db(), key, 5000);
    QVERIFY2(next.hold, qPrintable(next.refusal));
    QCOMPARE(scratchLinesOf(t.db(), key), 1);
}

void tst_counterhold::holderElsewhere_data()
{
    // A row that another program left on a shared SQLite file.
    QTest::addColumn<bool>("thisComputer"); // written in this boot of this computer
    QTest::addColumn<bool>("processRuns");
    QTest::addColumn<int>("beatAgeMs");
    QTest::addColumn<bool>("taken");
    QTest::newRow("other computer, beating") << false << true << 1000 << false;
    QTest::newRow("other computer, silent") << false << true << 200'000 << true;
    QTest::newRow("this computer, running") << true << true << 1000 << false;
    QTest::newRow("this computer, died") << true << false << 1000 << true;
}

void tst_counterhold::holderElsewhere()
{
    if (TestDatabase::onPostgres())
        QSKIP("the server frees a dead program's lock itself");
    QFETCH(bool, thisComputer);
    QFETCH(bool, processRuns);
    QFETCH(int, beatAgeMs);
    QFETCH(bool, taken);
    TestDatabase t;
    const QString key = keyFor("POS1");
    claimCounter(t.db(), key); // makes the table; the hold ends at once

    // A live process of this computer (the test itself), or a number no process has.
    const qint64 pid = processRuns ? QCoreApplication::applicationPid() : 4'000'000;
    t.db().run("insert into CounterHold (CompN, Holder, Host, Pid, BootId, Beat) values (?, ?, "
               "?, ?, ?, ?)",
               {key, "other", "SHOP-PC", pid,
                thisComputer ? QString::fromLatin1(QSysInfo::bootUniqueId()) : "another-boot",
                QDateTime::currentMSecsSinceEpoch() - beatAgeMs});
    const CounterClaim claim = claimCounter(t.db(), key);
    QCOMPARE(bool(claim.hold), taken);
    if (!taken && !thisComputer)
        QVERIFY2(claim.refusal.contains("SHOP-PC"), qPrintable(claim.refusal));
}

void tst_counterhold::silentHolderLosesKey()
{
    if (TestDatabase::onPostgres())
        QSKIP("a session lock is held as long as the connection lives");
    TestDatabase t;
    const QString key = keyFor("POS1");
    CounterClaim a = claimCounter(t.db(), key);
    QVERIFY(a.hold);
    QSignalSpy lost(a.hold.get(), &CounterHold::lost);
    QVERIFY(a.hold->beat());

    // The first program stops beating (suspended for minutes); another takes the key.
    t.db().run("update CounterHold set Beat = Beat - 600000, BootId = 'another-boot'");
    auto other = t.openAnother();
    CounterClaim b = claimCounter(*other, key);
    QVERIFY(b.hold);
    QVERIFY(!a.hold->beat());
    QCOMPARE(lost.count(), 1);
    QVERIFY(lost.first().first().toString().contains(key));
    // Ending the first program leaves the new holder's row alone.
    a.hold.reset();
    QVERIFY(!claimCounter(t.db(), key).hold);
}

void tst_counterhold::holderBeatsAfterRestore_data()
{
    // What a copy of the database restored under a running program can bring back.
    QTest::addColumn<QString>("change");
    QTest::newRow("row gone") << "delete from CounterHold";
    QTest::newRow("table gone") << "drop table CounterHold";
    QTest::newRow("stale row of an earlier run")
        << "update CounterHold set Holder = 'earlier', BootId = 'another-boot', "
           "Beat = Beat - 600000";
}

void tst_counterhold::holderBeatsAfterRestore()
{
    if (TestDatabase::onPostgres())
        QSKIP("a session lock is held as long as the connection lives");
    QFETCH(QString, change);
    TestDatabase t;
    const QString key = keyFor("POS1");
    CounterClaim a = claimCounter(t.db(), key);
    QVERIFY(a.hold);
    t.db().run(change);
    QVERIFY(a.hold->beat());
    auto other = t.openAnother();
    QVERIFY(!claimCounter(*other, key).hold);
}

QTEST_GUILESS_MAIN(tst_counterhold)
#include "tst_counterhold.moc"
