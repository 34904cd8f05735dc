// Copies taken while counters keep saving, and putting a copy back with celvano-admin.
#include "common/AdminRunner.h"
#include "common/TestDatabase.h"
#include "maintenance/Backup.h"
#include "maintenance/DataCopies.h"
#include "maintenance/DemoHistory.h"
#include "sales/InvoiceLines.h"
#include "sales/InvoicePosting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

using namespace celvano;
using namespace celvano::test;

namespace {

// The arguments that name a database to celvano-admin; a server's through a Celvano.ini.
QStringList target(const ConnectionSpec &spec, const QString &dir)
{
    if (spec.engine == Engine::Sqlite)
        return {"--database", spec.path};
    // The settings file is named after the database, so two targets in one folder do not overwrite
    // each other.
    const QString ini = QDir(dir).filePath(spec.name + ".ini");
    QFile file(ini);
    file.open(QIODevice::WriteOnly);
    file.write(QString("[Database]\nEngine=postgresql\nHost=%1\nPort=%2\nName=%3\nUser=%4\n")
                   .arg(spec.host)
                   .arg(spec.port)
                   .arg(spec.name, spec.user)
                   .toUtf8());
    return {"--config", ini};
}

// The process that keeps selling: one handset an invoice, through the real posting,
// until the stop file appears or the stock runs out. Prints each invoice number.
int sellInLoop(const QStringList &args)
{
    // The positions must match the list that the copy test hands to the new process: engine, path,
    // host, port, name, user, stop file. The fields that do not apply to the engine are passed
    // too, so the positions stay fixed.
    ConnectionSpec spec;
    spec.engine = args.value(0) == "sqlite" ? Engine::Sqlite : Engine::Postgres;
    spec.path = args.value(1);
    spec.host = args.value(2);
    spec.port = args.value(3).toInt();
    spec.name = args.value(4);
    spec.user = args.value(5);
    const QString stopFile = args.value(6);
    const QString computer = "[ WRITER ]";
    auto db = Database::open(spec);
    const Row customer = db->rows("select CID, CName from Customer where Typ = 1 order by CID"
                                  " limit 1")
                             .front();
    // Looked at between invoices, so one that has been started is finished before the process
    // ends.
    while (!QFile::exists(stopFile)) {
        // Takes the first handset still in stock. The loop counts on saveInvoice taking it out of
        // this selection, or the same one would be sold again.
        const Rows stock = db->rows("select RNDT, PName, CMP, MDID, Cost, Sale, IME1 from Devices"
                                    " where ITM = 0 and Qty > 0 order by RNDT limit 1");
        // The exit code tells how the loop ended: 3 for no stock, 4 for an invoice refused by the
        // check, 0 for the stop file. The test accepts 0 alone.
        if (stock.empty())
            return 3;
        const Row &d = stock.front();
        InvoiceEntry e;
        e.code = toText(d.value(0));
        e.productName = toText(d.value(1));
        e.companyCode = QString::number(toWhole(d.value(2)));
        e.modelCode = QString::number(toWhole(d.value(3)));
        e.quantity = "1";
        e.cost = QString::number(toWhole(d.value(4)));
        e.sale = QString::number(toWhole(d.value(5)));
        e.imei[0] = toText(d.value(6));
        // The line is stored under the computer's key before the check and the save, and the
        // header carries the same key in compN.
        storeInvoiceLine(*db, computer, e);
        InvoiceHeader h;
        h.customerCode = QString::number(toWhole(customer.value(0)));
        h.name = toText(customer.value(1));
        h.customerType = 1;
        h.date = QDate::currentDate();
        // The amount received equals the price of the one handset, so the invoice is paid in full.
        h.received = e.sale;
        h.userId = 1;
        h.compN = computer;
        if (checkInvoiceBeforeSave(*db, h, 1))
            return 4;
        const InvoiceSaved saved = saveInvoice(*db, h, QDateTime::currentDateTime());
        // Without this the next invoice of this computer would start with the handset already
        // sold.
        clearInvoiceLines(*db, computer);
        printf("%d\n", saved.number);
        // Output to another process is buffered, so each number is pushed out at once.
        fflush(stdout);
        QThread::msleep(10); // a busy counter, not a flood: the stock lasts the test
    }
    return 0;
}

// Turns a result into text, with | between the cells and one line a row, so the same query on two
// databases can be compared in one step. The query needs an order by, because the order of the
// rows counts.
QString rowsOf(Database &db, const QString &sql)
{
    QStringList out;
    for (const Row &row : db.rows(sql)) {
        QStringList cells;
        for (int c = 0; c < row.count(); ++c)
            cells << toText(row.value(c));
        out << cells.join('|');
    }
    return out.join('\n');
}

int maxInvoice(Database &db)
{
    // max gives null on an empty table, and coalesce turns that into 0.
    return int(toWhole(db.scalar("select coalesce(max(InvNo), 0) from InvM")));
}

} // namespace

// Both tests run on either engine. They take a copy from one database and restore it into a
// second, so the source stays available for comparison.
class tst_backup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copyWhileSavingHoldsEveryCommittedInvoice();
    void restoreRefusesAndKeeps();
};

void tst_backup::copyWhileSavingHoldsEveryCommittedInvoice()
{
    TestDatabase t;
    DemoOptions options;
    // Plenty of handsets, so the writer does not run out of stock and leave with code 3 before the
    // stop file is made.
    options.handsetsPerMonth = 300;
    makeDemoHistory(t.db(), options);
    QTemporaryDir dir;
    const QString stopFile = dir.filePath("stop");
    const ConnectionSpec &s = t.spec();

    QProcess writer;
    // Starts this same program again with --sell, which main passes to sellInLoop. A separate
    // process has its own connection, as another counter would.
    writer.start(QCoreApplication::applicationFilePath(),
                 {"--sell", s.engine == Engine::Sqlite ? "sqlite" : "postgresql", s.path, s.host,
                  QString::number(s.port), s.name, s.user, stopFile});
    QVERIFY(writer.waitForStarted());
    const int start = maxInvoice(t.db());
    // Waits for five new invoices, say from 200 to 205, so the copy is taken while the writer is
    // really at work and not still starting up.
    QTRY_VERIFY_WITH_TIMEOUT(maxInvoice(t.db()) >= start + 5, 60000);

    // Every invoice committed before the copy began must be in it.
    const int committedBefore = maxInvoice(t.db());
    // The fixed date makes the name of the copy predictable, and it is compared further down.
    const QString copy = makeDatedCopy(s, dir.filePath("copies"), QDate(2024, 6, 10));
    // The counter was saving before the copy and goes on after it.
    const int committedAfter = maxInvoice(t.db());
    // One more invoice than was counted after the copy shows that the copy did not bring the
    // writer to a stop.
    QTRY_VERIFY_WITH_TIMEOUT(maxInvoice(t.db()) > committedAfter, 60000);
    // Making the file is the signal; it needs no content.
    QFile(stopFile).open(QIODevice::WriteOnly);
    QVERIFY(writer.waitForFinished(60000));
    QCOMPARE(writer.exitCode(), 0);
    QCOMPARE(QFileInfo(copy).fileName(), datedCopyName(QDate(2024, 6, 10), s.engine));

    EmptyTarget restored;
    const QStringList into = target(restored.spec(), dir.path());
    const AdminRun restore = runAdmin(QStringList{"restore", copy} + into);
    QVERIFY2(restore.exitCode == 0, qPrintable(restore.err));
    auto back = Database::open(restored.spec());
    if (s.engine == Engine::Sqlite)
        QCOMPARE(back->scalar("pragma integrity_check").toString(), QString("ok"));
    // Compares up to the last invoice known to be committed before the copy began. If that is 205
    // and the writer reached 207 meanwhile, 206 and 207 may or may not be in the copy, and either
    // is right.
    const QString before = QString("select InvNo, CID, BillTot, Rec from InvM where InvNo <= %1"
                                   " order by InvNo")
                               .arg(committedBefore);
    QCOMPARE(rowsOf(*back, before), rowsOf(t.db(), before));
    // A snapshot: every invoice in the copy has its lines and its ledger row.
    QCOMPARE(back->scalar("select count(*) from InvM m where not exists (select 1 from Invoice i"
                          " where i.InvNo = m.InvNo) or not exists (select 1 from CustAcc a"
                          " where a.RefNo = m.InvNo and a.Loc = 1)")
                 .toInt(),
             0);
    // Closes the test's own connection before the tool works on the same database.
    back.reset();
    const AdminRun recompute = runAdmin(QStringList{"recompute"} + into);
    QVERIFY2(recompute.exitCode == 0, qPrintable(recompute.err));
    // A copy taken in the middle of a posting would leave balances that do not fit their ledger
    // rows, and recompute would then have something to change.
    QVERIFY2(recompute.out.startsWith("Nothing changed"), qPrintable(recompute.out));
}

void tst_backup::restoreRefusesAndKeeps()
{
    TestDatabase t;
    t.db().run("insert into Company (CMP, CName) values (1, 'Before')");
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy" + copyExtension(t.spec().engine));
    backupDatabase(t.spec(), copy);

    EmptyTarget restored;
    const QStringList into = target(restored.spec(), dir.path());
    // The target is still empty, so no --force is needed. This gives the later steps a database
    // with data in it.
    QCOMPARE(runAdmin(QStringList{"restore", copy} + into).exitCode, 0);
    {
        auto db = Database::open(restored.spec());
        // Sets the target apart from the copy: "Before" now means restored, and "Changed since"
        // means left alone.
        db->run("update Company set CName = 'Changed since'");
    }
    // Opens a new connection for each question, so the answer comes from the database in place
    // after the restore and not from one opened earlier.
    const auto companyName = [&] {
        return Database::open(restored.spec())->scalar("select CName from Company").toString();
    };

    // A copy that is no database, or not a whole one, is refused and changes nothing.
    const QString broken = dir.filePath("broken" + copyExtension(t.spec().engine));
    QFile bad(broken);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    QFile good(copy);
    QVERIFY(good.open(QIODevice::ReadOnly));
    // The first half of a good copy begins correctly and then breaks off, which is harder to
    // notice than plain rubbish. Closing the file writes it out before the tool reads it.
    bad.write(good.read(good.size() / 2));
    bad.close();
    // With --force given, the data in the target cannot be the reason, so the refusal must come
    // from the copy itself.
    AdminRun refused = runAdmin(QStringList{"restore", broken, "--force"} + into);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("cannot be restored"), qPrintable(refused.err));
    QCOMPARE(companyName(), QString("Changed since"));

    // A database holding data is replaced only when asked, and is kept first.
    refused = runAdmin(QStringList{"restore", copy} + into);
    QCOMPARE(refused.exitCode, 1);
    // The good copy is refused without the option, and the message has to name the option that
    // would allow it.
    QVERIFY2(refused.err.contains("--force"), qPrintable(refused.err));
    QCOMPARE(companyName(), QString("Changed since"));
    const AdminRun forced = runAdmin(QStringList{"restore", copy, "--force"} + into);
    QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
    QCOMPARE(companyName(), QString("Before"));
    QVERIFY2(forced.out.contains("kept as"), qPrintable(forced.out));
    if (t.spec().engine == Engine::Sqlite) {
        // Cuts the path out of the message: the text after "kept as " up to the first ".db", which
        // is then put back. "kept as /tmp/a/old.db" gives /tmp/a/old and then /tmp/a/old.db.
        const QString kept = forced.out.section("kept as ", 1).section(".db", 0, 0) + ".db";
        auto old = Database::open({Engine::Sqlite, kept});
        // The file set aside must hold the state from just before the forced restore, so the
        // replaced data can still be recovered.
        QCOMPARE(old->scalar("select CName from Company").toString(), QString("Changed since"));
    }
}

// A main of its own, because the program plays two parts: run plainly it is the test, and with
// --sell it is the writer. The choice is made before Qt Test sees the arguments, as it does not
// know that option.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == "--sell")
        return sellInLoop(args.mid(2));
    tst_backup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backup.moc"
