// One program per counter key and user on a computer: a second start brings the first
// forward and ends; a killed program leaves the key free.
#include "common/CounterHolderProcess.h"
#include "shell/screens/InstanceGuard.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace celvano;
using namespace celvano::test;

using Outcome = InstanceGuard::Outcome;
// Lets a QVariant carry the outcome, which the data column below needs. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(InstanceGuard::Outcome)

class tst_instanceguard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondStart_data();
    void secondStart();
    void unansweredHolder();
    void killedProgramFreesKey();
};

void tst_instanceguard::secondStart_data()
{
    QTest::addColumn<QString>("firstUser");
    QTest::addColumn<QString>("secondKey");
    QTest::addColumn<Outcome>("outcome");
    // The second guard runs in this process under this name, while the first gets firstUser; only
    // the last row therefore has two different users.
    const QString me = qEnvironmentVariable("USER");
    QTest::newRow("same key") << me << "[ POS1 ]" << Outcome::Raised;
    QTest::newRow("another counter name") << me << "[ POS2 ]" << Outcome::First;
    QTest::newRow("another user") << "someone-else"
                                  << "[ POS1 ]" << Outcome::First;
}

void tst_instanceguard::secondStart()
{
    QFETCH(QString, firstUser);
    QFETCH(QString, secondKey);
    QFETCH(Outcome, outcome);
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Changes the child's environment alone, not this process's.
    environment.insert("USER", firstUser);
    CounterHolderProcess first(environment);
    // Waiting for "held" settles who came first; otherwise the second claim could win the key.
    QCOMPARE(first.start({"local", "[ POS1 ]", runtime.path()}), QString("held"));

    // Both sides share this temporary folder, so they meet each other and not a program really
    // running on the computer.
    InstanceGuard second(secondKey, runtime.path());
    QCOMPARE(second.claim(), outcome);
    if (outcome == Outcome::Raised)
        QCOMPARE(first.nextWord(), QString("raise"));
}

void tst_instanceguard::unansweredHolder()
{
    // A program that holds the key but does not answer (hung, or stopped).
    QTemporaryDir runtime;
    CounterHolderProcess first;
    QCOMPARE(first.start({"local", "[ POS1 ]", runtime.path()}), QString("held"));
    ::kill(pid_t(first.pid()), SIGSTOP);
    InstanceGuard second("[ POS1 ]", runtime.path());
    // Kept in a variable and compared after the holder is continued: a failing QCOMPARE returns at
    // once and would leave the child stopped.
    const Outcome outcome = second.claim();
    ::kill(pid_t(first.pid()), SIGCONT);
    QCOMPARE(outcome, Outcome::AlreadyRunning);
    QVERIFY(InstanceGuard::alreadyRunningText("[ POS1 ]").contains("[ POS1 ]"));
}

void tst_instanceguard::killedProgramFreesKey()
{
    QTemporaryDir runtime;
    CounterHolderProcess first;
    QCOMPARE(first.start({"local", "[ POS1 ]", runtime.path()}), QString("held"));
    // The holder gets no chance to give the key back itself.
    first.killHard();

    InstanceGuard next("[ POS1 ]", runtime.path());
    QCOMPARE(next.claim(), Outcome::First);
    // The new holder keeps the key from a third start.
    CounterHolderProcess third;
    // Next is still alive in this process, so a separate program must be turned away.
    QCOMPARE(third.start({"local", "[ POS1 ]", runtime.path()}), QString("refused"));
}

QTEST_GUILESS_MAIN(tst_instanceguard)
#include "tst_instanceguard.moc"
