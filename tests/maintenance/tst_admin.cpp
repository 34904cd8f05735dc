// celvano-admin as the shop's administrator runs it: init and recompute, on a file or
// on the server that a Celvano.ini names.
#include "common/AdminRunner.h"
#include "common/TestDatabase.h"

#include <QFile>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {
// The same text goes into the password file and is searched for in the tool's output, so a leak
// cannot go unnoticed through a mismatch.
const QString secret = QStringLiteral("Pw-never-shown-81");

// A Celvano.ini naming the test database; on the server with a password file.
QString writeIni(const ConnectionSpec &spec, const QString &dir,
                 QFile::Permissions passwordFileMode)
{
    QString ini = "[Database]\n";
    if (spec.engine == Engine::Sqlite) {
        ini += "Engine=sqlite\nFile=" + spec.path + "\n";
    } else {
        // The file is written and closed before its mode is set. The settings name it without a
        // folder, so the tool has to look for it beside Celvano.ini.
        QFile pw(dir + "/db-password");
        pw.open(QIODevice::WriteOnly);
        pw.write(secret.toUtf8() + "\n");
        pw.close();
        pw.setPermissions(passwordFileMode);
        ini +=
            QString(
                "Engine=postgresql\nHost=%1\nPort=%2\nName=%3\nUser=%4\nPasswordFile=db-password\n")
                .arg(spec.host)
                .arg(spec.port)
                .arg(spec.name, spec.user);
    }
    QFile file(dir + "/Celvano.ini");
    file.open(QIODevice::WriteOnly);
    file.write(ini.toUtf8());
    // The file is closed on return, so the settings are complete on disk before the caller starts
    // the tool with this path.
    return file.fileName();
}
} // namespace

// The tests judge celvano-admin from outside, by exit code and output, and then look at the
// database or file it worked on.
class tst_admin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initMakesAndRefuses();
    void recomputeRepairsSupplierLedger();
    void passwordFileMustBePrivate();
};

void tst_admin::initMakesAndRefuses()
{
    TempPath path("shop.db");
    const AdminRun first =
        runAdmin({"init", "--database", path.path(), "--user", "owner", "--generate-password"});
    QCOMPARE(first.exitCode, 0);
    QVERIFY(first.out.contains("Password:"));
    // The raw bytes are kept, so the second init can be shown to have left the file exactly as it
    // was, not merely still usable.
    const QByteArray before = [&] {
        QFile f(path.path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const AdminRun second = runAdmin({"init", "--database", path.path()});
    QVERIFY(second.exitCode != 0);
    QVERIFY2(second.err.contains("already exists"), qPrintable(second.err));
    QFile f(path.path());
    f.open(QIODevice::ReadOnly);
    QCOMPARE(f.readAll(), before);

    // On a server, init refuses a database that already holds the tables.
    if (TestDatabase::onPostgres()) {
        // A TestDatabase comes with its tables made, which is the very state init has to refuse.
        TestDatabase t;
        QTemporaryDir dir;
        const QString ini = writeIni(t.spec(), dir.path(), QFile::ReadOwner | QFile::WriteOwner);
        const AdminRun again = runAdmin({"init", "--config", ini});
        QVERIFY(again.exitCode != 0);
        QVERIFY2(again.err.contains("already holds"), qPrintable(again.err));
    }
}

// The ledger is put in order of date, and rows of the same day by SNO: first 3, then 8, then 1.
// They are renumbered 1 to 3, and the running balance goes 1000, then 1000 - 300.5 expected as
// 700, then with 200.4 added expected as 900.
void tst_admin::recomputeRepairsSupplierLedger()
{
    TestDatabase t;
    Database &db = t.db();
    // Rows as they would be after a change by hand: no balances, numbers out of order.
    db.run("insert into Supplier (SID, SName, Typ, Balance) values (5, 'Ahmad Traders', 0, 0)");
    db.run("insert into SuppAcc (SNO, SID, Dat, AmtDue, AmtPaid, RefNo, Loc) values (3, 5, "
           "'2026-03-01', 1000, 0, 1, 1)");
    db.run("insert into SuppAcc (SNO, SID, Dat, AmtDue, AmtPaid, RefNo, Loc) values (8, 5, "
           "'2026-03-01', 0, 300.5, 0, 0)");
    db.run("insert into SuppAcc (SNO, SID, Dat, AmtDue, AmtPaid, RefNo, Loc) values (1, 5, "
           "'2026-03-02', 200.4, 0, 2, 1)");
    QTemporaryDir dir;
    const QString ini = writeIni(t.spec(), dir.path(), QFile::ReadOwner | QFile::WriteOwner);

    const AdminRun run = runAdmin({"recompute", "--config", ini});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("supplier 5: 3 ledger rows rewritten, balance 0 -> 900"),
             qPrintable(run.out));
    // On a server the tool has read the password by now, and neither stream may show it.
    QVERIFY(!run.out.contains(secret) && !run.err.contains(secret));

    QStringList rows;
    for (const Row &row : db.rows("select SNO, Balance from SuppAcc where SID = 5 order by SNO"))
        rows << QString("%1:%2").arg(toWhole(row.value(0))).arg(toWhole(row.value(1)));
    QCOMPARE(rows.join(' '), QString("1:1000 2:700 3:900"));
    QCOMPARE(toWhole(db.scalar("select Balance from Supplier where SID = 5")), 900);

    const AdminRun again = runAdmin({"recompute", "--config", ini});
    // A repaired ledger must come out of a second run unchanged, or each run would go on altering
    // the books.
    QVERIFY2(again.out.contains("Nothing changed"), qPrintable(again.out));
    // An SQLite database can also be named directly, without a settings file.
    if (t.spec().engine == Engine::Sqlite)
        QCOMPARE(runAdmin({"recompute", "--database", t.spec().path}).exitCode, 0);
}

void tst_admin::passwordFileMustBePrivate()
{
    if (!TestDatabase::onPostgres())
        QSKIP("only a server connection reads a password file");
    TestDatabase t;
    QTemporaryDir dir;
    // The mode adds read access for others to the one used elsewhere, and nothing else differs, so
    // that bit must be what causes the refusal.
    const QString ini =
        writeIni(t.spec(), dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const AdminRun run = runAdmin({"recompute", "--config", ini});
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.err.contains("may be read by other users"), qPrintable(run.err));
    // The refusal must not quote the content of the file it complains about.
    QVERIFY(!run.out.contains(secret) && !run.err.contains(secret));
}

QTEST_GUILESS_MAIN(tst_admin)
#include "tst_admin.moc"
