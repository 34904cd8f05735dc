// A PostgreSQL server stopped and started again under a running program: the program
// says plainly that the server cannot be reached, keeps the document on the screen, and
// connects again by itself at the next action once the server is back.
#include "common/PrivateServer.h"
#include "common/ProgramDriver.h"
#include "common/ShopFixture.h"

#include "foundation/CounterHold.h"
#include "foundation/Database.h"
#include "foundation/screens/GuardedApplication.h"
#include "sales/screens/frmInvoice.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

using namespace celvano;
using namespace celvano::test;

namespace {

// The tests look for this text in failure messages, so it must be something no ordinary message
// would contain by chance.
const QString secret = "Sh0p-Secret-9";
// Compared with startsWith, so the driver's own details may follow this sentence without breaking
// the tests.
const QString unreachable = "The database server at 127.0.0.1 cannot be reached";
// The first number is sold before the server stops. The second is typed once while it is down and
// again after it is back.
const QString phones[] = {"356938035643809", "356938035643817"};

// Runs the action and hands back the text of the DbError it throws; any other exception passes
// through. When nothing is thrown the fixed text comes back, which matches none of the expected
// messages, so a missing failure fails the caller's check and is printed by it.
QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DbError &e) {
        return e.text();
    }
    return "(no failure)";
}

// Stands for "the next action" in these tests: it runs one plain query and lets a DbError through
// to the caller, where failureOf can catch it.
int companies(Database &db)
{
    return db.scalar("select count(*) from Company").toInt();
}

// The sale screen of a signed-in counter that holds its key, with two handsets in stock.
struct Counter : ShopDatabase, ScreenDriver<frmInvoice>
{
    // ShopDatabase is the first base, so db is ready when the ScreenDriver base is built with it.
    Counter() : ScreenDriver(db)
    {
        buyStock(db);
        db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Typ, Balance) "
               "values (4, 'Sana', 'Model Town', '35202-9', '0321', 0, 0)");
        // The key is claimed before the screen opens and stays in state.counterHold. The restart
        // test later checks that this same counter number is locked again.
        state.counterHold = claimCounter(db, state.CompN).hold;
        QVERIFY(state.counterHold);
        QVERIFY(openScreen("frmInvoice"));
    }
    void customer(const QString &code)
    {
        // Leaves the focus in Text18, which the test relies on when it types a handset number
        // without naming a box.
        type(w("Text1"), code);
        QCOMPARE(focus(), w("Text18"));
    }
    int lines()
    {
        return db.scalar("select count(*) from TempInv where CompN = ?", {state.CompN}).toInt();
    }
    // Must ask from a second connection: PostgreSQL grants an advisory lock again to the session
    // that already holds it, so asking through db would prove nothing. The try form answers false
    // at once instead of waiting for the holder.
    bool keyFreeForAnother()
    {
        auto other = t.openAnother();
        return other->scalar("select pg_try_advisory_lock(?)", {counterLockId(state.CompN)})
            .toBool();
    }
};

} // namespace

class tst_reconnect : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void nextActionConnectsAgain_data();
    void nextActionConnectsAgain();
    void transactionCutOffIsNotFinished();
    void saleScreenAcrossRestart();

private:
    std::unique_ptr<PrivateServer> m_server;
    QTemporaryDir m_dir;
};

void tst_reconnect::initTestCase()
{
    m_server = std::make_unique<PrivateServer>();
    // A skip inside initTestCase skips the whole class, so a machine without a usable PostgreSQL
    // reports a skip and not a row of failures.
    if (!m_server->failure().isEmpty())
        QSKIP(qPrintable("no PostgreSQL server of this test's own: " + m_server->failure()));
    QFile password(m_dir.filePath("pw"));
    QVERIFY(password.open(QIODevice::WriteOnly));
    password.write(secret.toUtf8());
    password.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Closing flushes the password to disk before the server helper is given the file's name.
    password.close();
    m_server->serveTestDatabases(password.fileName());
}

void tst_reconnect::cleanupTestCase()
{
    // m_dir is declared after m_server and would be destroyed first. Resetting here ends the
    // server while the folder with the password file still exists.
    m_server.reset();
}

// A test that failed while the server was down leaves it running for the next.
void tst_reconnect::cleanup()
{
    if (!m_server->running())
        QVERIFY(m_server->start());
}

// Crosses two ways of stopping with whether the program notices the outage. In the "asked while
// down" rows the connection has already failed openly before the restart; in the others the
// program finds its old connection dead only when the server is back.
void tst_reconnect::nextActionConnectsAgain_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("askedWhileDown");
    QTest::newRow("fast stop, asked while down") << "fast" << true;
    QTest::newRow("fast stop, back before asked") << "fast" << false;
    QTest::newRow("immediate stop, asked while down") << "immediate" << true;
    QTest::newRow("immediate stop, back before asked") << "immediate" << false;
}

void tst_reconnect::nextActionConnectsAgain()
{
    QFETCH(QString, mode);
    QFETCH(bool, askedWhileDown);
    TestDatabase t;
    Database &db = t.db();
    // Written before the stop, so the count of 1 after the restart shows that the data survived as
    // well as that the query got through.
    db.run("insert into Company (CMP, CName) values (3, 'Nokia')");
    QVERIFY(m_server->stop(mode));
    if (askedWhileDown) {
        // The second attempt must fail with the same plain message: the first failure may not
        // leave the Database object in a state that reports something else.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const QString down = failureOf([&] { companies(db); });
            QVERIFY2(down.startsWith(unreachable), qPrintable(down));
            QVERIFY(!down.contains(secret));
        }
    }
    QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
    // Nothing between the start and this query reopens the connection, so the query has to do it.
    QCOMPARE(companies(db), 1);
    // Writing is tried through posting as well as reading, which takes the count from 1 to 2.
    db.posting([&] { db.run("insert into Company (CMP, CName) values (4, 'Sony')"); });
    QCOMPARE(companies(db), 2);
}

void tst_reconnect::transactionCutOffIsNotFinished()
{
    TestDatabase t;
    Database &db = t.db();
    {
        // The inner block ends the transaction object before the final count. Nothing commits it.
        Transaction tx(db);
        db.run("insert into Company (CMP, CName) values (3, 'Nokia')");
        QVERIFY(m_server->stop("fast"));
        // The server is back before the next statement, so a new connection would be possible.
        // That makes this the case where running on quietly would do harm.
        QVERIFY(m_server->start());
        // The rest of the transaction never runs on a new connection of its own.
        const QString cut =
            failureOf([&] { db.run("insert into Company (CMP, CName) values (4, 'Sony')"); });
        QVERIFY2(cut.contains("was lost in the middle of this step"), qPrintable(cut));
    }
    // Nokia was uncommitted when the server stopped and Sony was refused. A count of 1 would mean
    // that the second insert had been saved without the first.
    QCOMPARE(companies(db), 0);
}

void tst_reconnect::saleScreenAcrossRestart()
{
    Counter c;
    c.customer("4");
    // Goes to the box that has the focus, Text18. The handset is found, the focus moves to Text16,
    // and Return there adds the line.
    c.type(phones[0]);
    QCOMPARE(c.focus(), c.w("Text16"));
    QTest::keyClick(c.focus(), Qt::Key_Return);
    QCOMPARE(c.lines(), 1);

    QVERIFY(m_server->stop("fast"));
    // Empties the record of message boxes so that the count below covers the outage alone.
    c.boxes.clear();
    c.type(c.w("Text18"), phones[1]);
    // A look-up that no screen action catches is reported by the application too.
    c.type(c.w("Text1"), "4");
    // One box for the handset number and one for the customer code.
    QCOMPARE(c.boxes.count(), 2);
    for (const auto &message : c.boxes.messages()) {
        QVERIFY2(message.text.startsWith(unreachable), qPrintable(message.text));
        QVERIFY(!message.text.contains(secret));
    }
    QVERIFY(c.w("Text11")->text().isEmpty());

    QVERIFY(m_server->start());
    c.type(c.w("Text18"), phones[1]);
    QCOMPARE(c.w("Text11")->text(), phones[1]);
    QTest::keyClick(c.focus(), Qt::Key_Return);
    // Still the two boxes from the outage: reconnecting brings up no further message.
    QCOMPARE(c.boxes.count(), 2);
    // The first line is a row in TempInv and outlived the restart; the handset typed again makes
    // the second.
    QCOMPARE(c.lines(), 2);
    // The counter's key was taken again on the new connection.
    QVERIFY(!c.keyFreeForAnother());
}

int main(int argc, char **argv)
{
    // Written out in place of a QTEST macro because the sale screen test needs this application
    // class, which reports a failure that no screen action catches.
    GuardedApplication app(argc, argv);
    tst_reconnect test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reconnect.moc"
