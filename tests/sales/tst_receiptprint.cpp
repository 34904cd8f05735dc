// Invoices on a receipt printer (ESC/POS), through the print service's raw queue and
// straight over the network: a listener of the test's own stands in for the printer
// and records every byte, which is then read back as the printer would read it (the
// raster picture decoded, its barcodes scanned with zbarimg). Where no print service
// runs, the test starts one of its own (as root; CI runs as root).
#include "InvoicePrintFixture.h"

#include "common/AdminRunner.h"
#include "common/ReceiptListener.h"

#include "foundation/Routines.h"
#include "foundation/report/EscPos.h"
#include "foundation/report/ReportOutput.h"
#include "reports/PresentStock.h"
#include "sales/CashDrawer.h"
#include "shell/Printers.h"
#include "shell/report/ReceiptPrinter.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

#include <unistd.h>

using namespace celvano;
using namespace celvano::test;

namespace {

const QString Queue = QStringLiteral("CelvanoTestReceipt");
// No queue of this name is added. Jobs for it arrive because setReceipt gives the printer an
// address of its own.
const QString NetworkPrinter = QStringLiteral("Counter receipt (network)");
const QString walkInImei = QStringLiteral("352099001761499");

// Tries the condition first and the clock second, every 100 ms, so a condition that already holds
// succeeds at once. The sleep handles no Qt events, so the condition must be able to come true
// without this thread's event loop.
bool waitFor(const std::function<bool()> &done, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

bool schedulerRunning()
{
    // Starts at a failing value, and runTool fills it on the left of the &&, before the right side
    // reads it.
    int code = -1;
    return runTool("lpstat", {"-r"}, &code).contains("scheduler is running") && code == 0;
}

// A job read back as the printer reads it.
struct ReadJob
{
    bool initialised = false;
    QImage picture;   // the raster bands one under the other
    QByteArray after; // what follows the picture
    // Empty when the job parsed. Check it first, because a cut-short job returns early with
    // picture and after still unset.
    QString fault;    // what did not parse
};

// Steps over the initialise command, decodes raster bands for as long as the next four bytes are
// the raster command, joins them into one picture and keeps the remaining bytes as they are. The
// feed, cut and pulse commands can then be compared byte for byte.
ReadJob readJob(const QByteArray &job)
{
    ReadJob read;
    read.initialised = job.startsWith(escpos::initialise());
    qsizetype at = read.initialised ? 2 : 0;
    QList<QImage> bands;
    // The length is given because the command ends in a zero byte, which would otherwise be taken
    // for the end of the string.
    const QByteArray gsv("\x1d\x76\x30\x00", 4);
    while (job.mid(at, 4) == gsv) {
        // A band's header is eight bytes: the four of the command, then width in bytes and height
        // in rows, two bytes each. It is checked before any of them is read.
        if (job.size() < at + 8) {
            read.fault = "a raster header is cut short";
            return read;
        }
        const auto byte = [&](qsizetype i) { return int(uchar(job[at + i])); };
        // Both sizes come low byte first. A 576-dot band is 72 bytes wide and is sent as 72, 0,
        // giving 72 + 256 * 0 = 72 here and 72 * 8 = 576 dots below.
        const int rowBytes = byte(4) + 256 * byte(5);
        const int rows = byte(6) + 256 * byte(7);
        at += 8;
        if (job.size() < at + qsizetype(rowBytes) * rows) {
            read.fault = "a raster band is cut short";
            return read;
        }
        QImage band(rowBytes * 8, rows, QImage::Format_Grayscale8);
        band.fill(255);
        // Eight dots to a byte, the highest bit leftmost, a set bit printing black. Dot x = 10 is
        // in byte 1 under the mask 0x80 >> 2 = 0x20. The band starts white, so only set bits are
        // drawn.
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < rowBytes * 8; ++x)
                if (uchar(job[at + y * rowBytes + x / 8]) & (0x80 >> (x % 8)))
                    band.setPixel(x, y, qRgb(0, 0, 0));
        at += qsizetype(rowBytes) * rows;
        bands << band;
    }
    int height = 0;
    for (const QImage &band : bands)
        height += band.height();
    if (!bands.isEmpty()) {
        read.picture = QImage(bands.first().width(), height, QImage::Format_Grayscale8);
        int top = 0;
        // Copied row by row because an image row may be padded to a multiple of four bytes. One
        // byte is one dot in this format, so the band's width is also its byte count; the bands
        // are taken to be equally wide.
        for (const QImage &band : bands) {
            for (int y = 0; y < band.height(); ++y)
                std::memcpy(read.picture.scanLine(top + y), band.constScanLine(y),
                            size_t(band.width()));
            top += band.height();
        }
    }
    read.after = job.mid(at);
    return read;
}

// The share of dots darker than mid-grey, from 0 to 1, which allows pictures of slightly different
// size to be compared. The picture must not be empty, since its area is the divisor.
double ink(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    qint64 dark = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            dark += grey.constScanLine(y)[x] < 128;
    return double(dark) / (qint64(grey.width()) * grey.height());
}

// Goes through a PNG in a temporary folder because zbarimg reads files. With --raw it prints just
// the decoded text, one code to a line, so a picture without readable barcodes gives an empty
// list.
QStringList scanned(const QImage &picture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("receipt.png");
    picture.save(file);
    return runTool("zbarimg", {"-q", "--raw", file}).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class tst_receiptprint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void invoiceOnReceiptPrinter_data();
    void invoiceOnReceiptPrinter();
    void narrowPaperPrintsDigits();
    void stoppedQueueKeepsTheInvoice();
    void drawerOpensByKeyOnlyWithADrawer();
    void adminWritesTheBytes();
    void presentStockOnReceiptPrinter();

private:
    // The fixture's shop, with a walk-in customer's invoice 2 (a handset, paid).
    std::unique_ptr<Shop> m_shop;
    // Made once for the whole run, since the queue is bound to its port; init only empties its
    // record.
    std::unique_ptr<ReceiptListener> m_listener;
    QProcess m_scheduler;
    bool m_queueAdded = false;
};

void tst_receiptprint::initTestCase()
{
    // Decides what a missing tool or service means: an ordinary user's run is skipped, while
    // root's fails, so that a root run cannot pass without having tested anything.
    const bool root = geteuid() == 0;
    for (const char *tool : {"lpstat", "lpadmin", "cupsenable", "cupsdisable", "zbarimg"})
        if (!haveTool(tool)) {
            if (!root)
                QSKIP(qPrintable(
                    QString("%1 is not installed (scripts/setup.sh installs it)").arg(tool)));
            QFAIL(qPrintable(
                QString("%1 is not installed (scripts/setup.sh installs it)").arg(tool)));
        }
    if (!schedulerRunning()) {
        if (!root)
            QSKIP("No print service is running and only root can start one here");
        QDir().mkpath("/run/cups");
        // With -f the service stays in the foreground, so this process object remains the handle
        // that cleanupTestCase stops it by.
        m_scheduler.start("/usr/sbin/cupsd", {"-f"});
        // A started process does not answer requests yet, so lpstat is asked again for up to 20
        // seconds.
        QVERIFY2(m_scheduler.waitForStarted(5000) && waitFor(schedulerRunning, 20),
                 qPrintable("The print service could not be started: " +
                            QString::fromUtf8(m_scheduler.readAllStandardError())));
    }
    // The listener has to exist before the queue, because its port goes into the queue's device
    // address.
    m_listener = std::make_unique<ReceiptListener>();
    QVERIFY(m_listener->port() > 0);
    int code = -1;
    // A queue without a driver: the bytes go to the device untouched.
    const QString said =
        runTool("lpadmin",
                {"-p", Queue, "-v", QString("socket://127.0.0.1:%1").arg(m_listener->port()), "-m",
                 "raw", "-E"},
                &code);
    QVERIFY2(code == 0, qPrintable("The raw queue could not be added: " + said));
    // Set only once lpadmin has succeeded, so the cleanup removes a queue only if this run added
    // it.
    m_queueAdded = true;
    QVERIFY(waitFor([] { return runTool("lpstat", {"-p", Queue}).contains(Queue); }, 20));
    setReceiptJobTimeout(20000);
}

void tst_receiptprint::cleanupTestCase()
{
    // The queue goes first: lpadmin needs the print service, which may be stopped below.
    if (m_queueAdded)
        runTool("lpadmin", {"-x", Queue});
    m_listener.reset();
    // Only a service started by this test is stopped. If one was already running, m_scheduler was
    // never started and is in the NotRunning state.
    if (m_scheduler.state() != QProcess::NotRunning) {
        m_scheduler.terminate();
        m_scheduler.waitForFinished(10000);
    }
}

// Runs before each test and each data row, so invoice numbers, printer settings and recorded
// openings start afresh. The queue and the listener are shared, and are put back in order at the
// end.
void tst_receiptprint::init()
{
    m_shop = std::make_unique<Shop>();
    Database &db = m_shop->db;
    // The leading "1" selects the thermal layout; adminWritesTheBytes sets it to "0" to get the
    // full-page invoice.
    m_shop->setPrinting("1", "0", "0");
    clearInvoiceLines(db, here); // the fixture's invoice 1 leaves its lines on the screen
    saveTestPurchase(db, {handset(walkInImei, 110, 170)},
                     QDateTime(QDate(2026, 3, 5), QTime(15, 0)), "[ STORE ]");
    db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Typ, Balance)"
           " values (1, 'Counter Sale', 'Local', '000', '000', 1, 0)");
    sell(db, here, walkInImei, "1", "170");
    InvoiceHeader h;
    h.customerCode = "1";
    h.name = "Counter Sale";
    h.address = "Local";
    h.cnic = "000";
    h.contact = "000";
    h.customerType = 1;
    // The whole price of 170 is received, which makes invoice 2 the paid walk-in sale that opens
    // the drawer.
    h.received = "170";
    h.date = QDate(2026, 3, 5);
    h.userId = 1;
    h.compN = here;
    try {
        // The tests print this invoice by its number 2, so a different number has to stop them
        // here.
        QCOMPARE(saveInvoice(db, h, QDateTime(h.date, QTime(15, 10))).number, 2);
    } catch (const RefusedError &refused) {
        QFAIL(qPrintable(refused.refusal.text));
    }
    clearInvoiceLines(db, here);
    m_listener->clear();
    // Brings the queue back if stoppedQueueKeepsTheInvoice ended early and left it disabled.
    runTool("cupsenable", {Queue});
}

void tst_receiptprint::invoiceOnReceiptPrinter_data()
{
    QTest::addColumn<bool>("network");
    QTest::newRow("raw queue of the print service") << false;
    QTest::newRow("straight to port 9100's stand-in") << true;
}

// Invoice 2 (walk-in, paid) prints with the drawer's pulse; printed again it does not
// open the drawer; invoice 1 (on account, nothing received) never does.
void tst_receiptprint::invoiceOnReceiptPrinter()
{
    QFETCH(bool, network);
    Database &db = m_shop->db;
    const QString name = network ? NetworkPrinter : Queue;
    PrinterList printers(db, here);
    QVERIFY(!printers.add(name));
    // A receipt printer on 80 mm paper with a drawer. The last value is the address to send to
    // directly; left empty, the job goes through the print service's queue of that name.
    QVERIFY(!printers.setReceipt(
        1,
        {true, 80, true, network ? QString("127.0.0.1:%1").arg(m_listener->port()) : QString()}));
    const CounterPrinter counter{&db, here, 3, name};

    const ReportDocument walkIn = m_shop->print(2);
    QVERIFY(walkIn.report().layout().page.thermal);
    const auto printed = printOnReceiptPrinter(counter, walkIn, 2);
    QVERIFY(printed);
    QVERIFY2(printed->sent, qPrintable(printed->message));
    QVERIFY(printed->drawerOpened);
    // Bytes can reach the listener after the call has returned, so the job is waited for and not
    // read at once.
    QVERIFY(waitFor([&] { return m_listener->jobs().size() == 1; }, 30));
    const ReadJob job = readJob(m_listener->jobs().first());
    QVERIFY2(job.fault.isEmpty(), qPrintable(job.fault));
    QVERIFY(job.initialised);
    QCOMPARE(job.picture.width(), 576);
    // The order counts: the paper is fed and cut before the drawer's pulse, and nothing may follow
    // it.
    QCOMPARE(job.after.toHex(' '),
             (escpos::feed(4) + escpos::cut() + escpos::drawerPulse()).toHex(' '));
    QVERIFY2(scanned(job.picture).contains(walkInImei), qPrintable(scanned(job.picture).join(',')));

    // The page as the thermal layout's PNG draws it at the printer's resolution.
    const double dpi = 576 * 1440.0 / walkIn.pageSizeTwips().width();
    QTemporaryDir dir;
    writePng(walkIn, 0, dir.filePath("layout.png"), dpi);
    const QImage layout(dir.filePath("layout.png"));
    // The page size is rounded to whole dots on each path, hence the small allowances in width and
    // height.
    QVERIFY(qAbs(layout.width() - 576) <= 1);
    QVERIFY2(qAbs(layout.height() - job.picture.height()) <= 2,
             qPrintable(QString("%1 against %2").arg(layout.height()).arg(job.picture.height())));
    // Amounts of ink are compared, not single dots, because the two pictures are drawn separately.
    // With 0.10 in the layout, 0.085 to 0.115 passes. The floor of 0.01 keeps two blank pictures
    // from agreeing.
    const double printedInk = ink(job.picture), layoutInk = ink(layout);
    QVERIFY2(printedInk > 0.01 && qAbs(printedInk - layoutInk) <= 0.15 * layoutInk,
             qPrintable(QString("ink %1 against %2").arg(printedInk).arg(layoutInk)));

    const std::vector<DrawerOpening> openings = drawerOpenings(db, here);
    QCOMPARE(int(openings.size()), 1);
    QCOMPARE(openings.front().reason, drawerReason::WalkInSale);
    // The user at the counter that printed (3), not the one who saved the invoice (1).
    QCOMPARE(openings.front().userId, 3);
    QCOMPARE(openings.front().invoiceNo, 2);
    QVERIFY(QDateTime::fromString(openings.front().openedAt, "yyyy-MM-dd HH:mm:ss").isValid());

    // A reprint: the receipt again, no pulse.
    m_listener->clear();
    const auto again = printOnReceiptPrinter(counter, walkIn, 2);
    QVERIFY(again && again->sent && !again->drawerOpened);
    QVERIFY(waitFor([&] { return m_listener->jobs().size() == 1; }, 30));
    QCOMPARE(readJob(m_listener->jobs().first()).after.toHex(' '),
             (escpos::feed(4) + escpos::cut()).toHex(' '));

    // Invoice 1: a sale on account with nothing received.
    m_listener->clear();
    const ReportDocument onAccount = m_shop->print(1);
    const auto account = printOnReceiptPrinter(counter, onAccount, 1);
    QVERIFY(account && account->sent && !account->drawerOpened);
    QVERIFY(waitFor([&] { return m_listener->jobs().size() == 1; }, 30));
    const ReadJob accountJob = readJob(m_listener->jobs().first());
    QCOMPARE(accountJob.after.toHex(' '), (escpos::feed(4) + escpos::cut()).toHex(' '));
    // Looks through the whole job, not just its tail, for the pulse.
    QVERIFY(!m_listener->jobs().first().contains(escpos::drawerPulse()));
    const QStringList codes = scanned(accountJob.picture);
    QVERIFY2(codes.contains(dualSim1) && codes.contains(singleSim), qPrintable(codes.join(',')));
    // Still the one opening of the first print: neither the reprint nor the sale on account added
    // a record.
    QCOMPARE(int(drawerOpenings(db, here).size()), 1);
}

// On 58 mm paper (384 dots) the IMEIs print as large digits instead of bars.
void tst_receiptprint::narrowPaperPrintsDigits()
{
    const ReportDocument walkIn = m_shop->print(2);
    // Builds the job's bytes directly, so neither a printer nor the listener takes part.
    const ReadJob job = readJob(escpos::receiptJob(walkIn, {58, false}));
    QVERIFY(job.initialised);
    QCOMPARE(job.picture.width(), 384);
    QVERIFY(scanned(job.picture).isEmpty());
    // The digits take ink where the bars were drawn, and more than at 80 mm.
    const QImage wide = escpos::receiptPicture(walkIn, 384, false);
    // The comparison picture has the same 384 dots but keeps the bars. Equal height with different
    // content shows that the digits replaced the bars without moving the rest of the receipt.
    QVERIFY(ink(job.picture) > 0.01);
    QVERIFY(job.picture != wide);
    QCOMPARE(job.picture.height(), wide.height());
}

// A stopped queue: a clear message, the invoice still saved, nothing sent and no
// opening recorded; once started again, Print prints it and the drawer opens.
void tst_receiptprint::stoppedQueueKeepsTheInvoice()
{
    Database &db = m_shop->db;
    PrinterList printers(db, here);
    QVERIFY(!printers.add(Queue));
    QVERIFY(!printers.setReceipt(1, {true, 80, true, {}}));
    const CounterPrinter counter{&db, here, 3, Queue};
    int code = -1;
    runTool("cupsdisable", {Queue}, &code);
    QCOMPARE(code, 0);

    // A failure is still a result, with sent false and a message for the user. An empty result
    // means something else, as in drawerOpensByKeyOnlyWithADrawer, where there is no drawer to
    // open.
    const auto failed = printOnReceiptPrinter(counter, m_shop->print(2), 2);
    QVERIFY(failed);
    QVERIFY(!failed->sent);
    QVERIFY(!failed->drawerOpened);
    QVERIFY2(failed->message.contains("is stopped") && failed->message.contains(Queue) &&
                 failed->message.contains("not printed"),
             qPrintable(failed->message));
    QCOMPARE(CountWhere(db, "InvM", "InvNo = ?", {2}), 1);
    QCOMPARE(CountWhere(db, "Invoice", "InvNo = ?", {2}), 1);
    QCOMPARE(int(drawerOpenings(db, here).size()), 0);
    // Nothing arriving cannot be waited for, so a stray job is given half a second to show up.
    QThread::msleep(500);
    QVERIFY(m_listener->jobs().isEmpty());

    runTool("cupsenable", {Queue}, &code);
    QCOMPARE(code, 0);
    const auto again = printOnReceiptPrinter(counter, m_shop->print(2), 2);
    QVERIFY(again);
    QVERIFY2(again->sent, qPrintable(again->message));
    // The failed attempt must not count as the first print, or this one would be taken for a
    // reprint and leave the drawer shut.
    QVERIFY(again->drawerOpened);
    QVERIFY(waitFor([&] { return m_listener->jobs().size() == 1; }, 30));
    QVERIFY(m_listener->jobs().first().endsWith(escpos::cut() + escpos::drawerPulse()));
}

// The drawer's own key: a pulse alone and its record, only where a drawer is marked.
void tst_receiptprint::drawerOpensByKeyOnlyWithADrawer()
{
    Database &db = m_shop->db;
    PrinterList printers(db, here);
    QVERIFY(!printers.add(NetworkPrinter));
    const QString address = QString("127.0.0.1:%1").arg(m_listener->port());
    const CounterPrinter counter{&db, here, 3, NetworkPrinter};
    // The printer is only added here, with no receipt settings, so the key does nothing and gives
    // an empty result.
    QVERIFY(!openCashDrawer(counter, drawerReason::ByKey));
    // A receipt printer marked as having no drawer must behave the same. Only the third setting
    // differs from the call that succeeds below.
    QVERIFY(!printers.setReceipt(1, {true, 80, false, address}));
    QVERIFY(!openCashDrawer(counter, drawerReason::ByKey));
    QVERIFY(!printers.setReceipt(1, {true, 80, true, address}));
    const auto opened = openCashDrawer(counter, drawerReason::ByKey);
    QVERIFY(opened && opened->drawerOpened);
    QVERIFY(waitFor([&] { return m_listener->jobs().size() == 1; }, 30));
    QCOMPARE(m_listener->jobs().first().toHex(' '), escpos::drawerJob().toHex(' '));
    QCOMPARE(int(drawerOpenings(db, here).size()), 1);
    QCOMPARE(drawerOpenings(db, here).front().reason, drawerReason::ByKey);
    // An opening by key belongs to no sale and is recorded with invoice number 0.
    QCOMPARE(drawerOpenings(db, here).front().invoiceNo, 0);

    // A printer that cannot be reached: said so, nothing recorded.
    QVERIFY(!printers.setReceipt(1, {true, 80, true, "127.0.0.1:1"}));
    const auto unreachable = openCashDrawer(counter, drawerReason::ByKey);
    // The drawer is marked, so this time there is a result, and it carries the reason.
    QVERIFY(unreachable && !unreachable->drawerOpened);
    QVERIFY2(unreachable->message.contains("cannot be reached") &&
                 unreachable->message.contains("did not open"),
             qPrintable(unreachable->message));
    QCOMPARE(int(drawerOpenings(db, here).size()), 1);
}

// celvano-admin print invoice N --escpos FILE: the bytes a receipt printer would be
// sent, for trying a printer with lp -o raw; never the drawer's pulse.
void tst_receiptprint::adminWritesTheBytes()
{
    if (TestDatabase::onPostgres())
        QSKIP("celvano-admin is tried on the database file of the SQLite pass");
    QTemporaryDir dir;
    // The admin program runs on its own and opens the same database file, so it sees the shop that
    // init saved.
    const QString path = m_shop->t.spec().path;
    for (const auto &[paper, dots] : {std::pair{"80", 576}, std::pair{"58", 384}}) {
        const QString file = dir.filePath(QString("receipt%1.bin").arg(paper));
        const AdminRun run = runAdmin(
            {"print", "invoice", "2", "--database", path, "--escpos", file, "--paper", paper});
        QVERIFY2(run.exitCode == 0, qPrintable(run.said()));
        QVERIFY2(run.out.contains(file), qPrintable(run.said()));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const ReadJob job = readJob(written.readAll());
        QVERIFY(job.initialised);
        QCOMPARE(job.picture.width(), dots);
        // Invoice 2 is paid and has not been printed in this test, so at the counter it would open
        // the drawer. Its absence here comes from the export itself.
        QCOMPARE(job.after.toHex(' '), (escpos::feed(4) + escpos::cut()).toHex(' '));
        // Bars can be scanned at 576 dots only; at 384 the IMEI is printed as digits, so the scan
        // must not find it.
        QCOMPARE(scanned(job.picture).contains(walkInImei), dots == 576);
    }
    // The full-page invoice is no receipt.
    m_shop->setPrinting("0", "0", "0");
    const AdminRun a4 =
        runAdmin({"print", "invoice", "2", "--database", path, "--escpos", dir.filePath("a4.bin")});
    QVERIFY(a4.exitCode != 0);
    QVERIFY2(a4.said().contains("not a thermal layout"), qPrintable(a4.said()));
    // The refusal has to come before the file is made, leaving nothing that could be sent to a
    // printer by mistake.
    QVERIFY(!QFile::exists(dir.filePath("a4.bin")));
}

// The thermal present stock list takes the same way, and never opens the drawer.
void tst_receiptprint::presentStockOnReceiptPrinter()
{
    Database &db = m_shop->db;
    PrinterList printers(db, here);
    QVERIFY(!printers.add(NetworkPrinter));
    // The drawer is marked on purpose: the missing pulse is then due to the kind of document and
    // not to the printer's settings.
    QVERIFY(
        !printers.setReceipt(1, {true, 80, true, QString("127.0.0.1:%1").arg(m_listener->port())}));
    const ReportRequest request = presentStockReport(db);
    QCOMPARE(request.layout, QString("rptPresentStockTh"));
    const ReportDocument document(
        fillReport(request, db, ReportHeading{"Zamzam Mobile Centre", "Saddar Road", "0300", {}}));
    // No invoice number is passed, as a stock list has none.
    const auto printed = printOnReceiptPrinter({&db, here, 3, NetworkPrinter}, document);
    QVERIFY(printed && printed->sent && !printed->drawerOpened);
    QVERIFY(waitFor([&] { return m_listener->jobs().size() == 1; }, 30));
    const ReadJob job = readJob(m_listener->jobs().first());
    QVERIFY(job.initialised);
    QCOMPARE(job.picture.width(), 576);
    // The list's length depends on the stock, so the expected height is taken from drawing the
    // same document directly. A band lost on the way would make the received picture shorter.
    QCOMPARE(job.picture.height(), escpos::receiptPicture(document, 576, false).height());
    QCOMPARE(job.after.toHex(' '), (escpos::feed(4) + escpos::cut()).toHex(' '));
    QVERIFY(drawerOpenings(db, here).empty());
}

// Drawing receipts needs fonts and images, hence the main function that creates a GUI application.
QTEST_MAIN(tst_receiptprint)
#include "tst_receiptprint.moc"
