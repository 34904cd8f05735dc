// Real printing through the system's print service: an invoice printed from the
// preview onto a PDF printer, and the PDF that comes out read back (its text and the
// IMEI's barcode). Where no print service can be reached or started, the test says so
// and is skipped.
#include "common/ReportTestSupport.h"
#include "common/ShopFixture.h"
#include "foundation/AppState.h"
#include "foundation/Settings.h"
#include "foundation/screens/ReportPreview.h"
#include "sales/InvoicePosting.h"
#include "sales/InvoicePrint.h"
#include "shell/Printers.h"
#include "shell/report/PrintService.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <unistd.h>

using namespace celvano;
using namespace celvano::test;

namespace {

const QString TestPrinter = QStringLiteral("CelvanoTestPDF");
const QString Imei = QStringLiteral("356938035643809");

bool schedulerRunning()
{
    int code = -1;
    return runTool("lpstat", {"-r"}, &code).contains("scheduler is running") && code == 0;
}

bool waitFor(const std::function<bool()> &done, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(200);
    }
    return true;
}

// Where the PDF printer writes: the Out folder of cups-pdf's settings, ~/PDF unless changed.
QString pdfFolder()
{
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf("/etc/cups/cups-pdf.conf");
    if (conf.open(QIODevice::ReadOnly))
        for (const QString &line : QString::fromUtf8(conf.readAll()).split('\n'))
            if (line.startsWith("Out "))
                out = line.mid(4).trimmed();
    return out.replace("${HOME}", QDir::homePath());
}

QStringList pdfsIn(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, {"*.pdf"}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    return files;
}

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

class tst_cupsprint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void defaultDestination();
    void invoicePrintedToPdf();

private:
    QProcess m_scheduler; // started here when none was running
    bool m_printerAdded = false;
    QMap<QString, QByteArray> m_lpoptions; // the user's default destination files, as found
};

void tst_cupsprint::initTestCase()
{
    for (const char *tool : {"lpstat", "lpadmin", "lpoptions", "pdftotext", "pdftoppm", "zbarimg"})
        if (!haveTool(tool))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/setup.sh installs it); "
                                            "nothing was printed")
                                 .arg(tool)));
    const QString ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
    if (!QFile::exists(ppd))
        QSKIP("The PDF printer's driver (printer-driver-cups-pdf) is not installed; nothing was "
              "printed");
    if (!schedulerRunning()) {
        // A service of our own, stopped again at the end; it needs root's folders.
        if (geteuid() != 0)
            QSKIP("No print service is running and only root can start one here; nothing "
                  "was printed");
        QDir().mkpath("/run/cups");
        m_scheduler.start("/usr/sbin/cupsd", {"-f"});
        if (!m_scheduler.waitForStarted(5000) || !waitFor(schedulerRunning, 20))
            QSKIP(qPrintable("The print service could not be started: " +
                             QString::fromUtf8(m_scheduler.readAllStandardError())));
    }
    int code = -1;
    // Its pages go to PostScript through pdftocairo, which keeps the text of the fonts
    // readable in the PDF that comes out (the other renderers leave pictures of letters).
    const QString said = runTool("lpadmin",
                                 {"-p", TestPrinter, "-v", "cups-pdf:/", "-P", ppd, "-o",
                                  "pdftops-renderer-default=pdftocairo", "-E"},
                                 &code);
    if (code != 0)
        QSKIP(qPrintable("The PDF printer could not be added: " + said));
    m_printerAdded = true;
    for (const QString &file :
         {QDir::homePath() + "/.cups/lpoptions", QStringLiteral("/etc/cups/lpoptions")})
        m_lpoptions[file] = QFile::exists(file) ? fileContent(file) : QByteArray();
    QVERIFY(
        waitFor([] { return QPrinterInfo::availablePrinterNames().contains(TestPrinter); }, 20));
}

void tst_cupsprint::cleanupTestCase()
{
    // The user's default destination as it was.
    for (auto it = m_lpoptions.begin(); it != m_lpoptions.end(); ++it) {
        if (it.value().isEmpty()) {
            QFile::remove(it.key());
            continue;
        }
        QFile file(it.key());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(it.value());
    }
    if (m_printerAdded)
        runTool("lpadmin", {"-x", TestPrinter});
    if (m_scheduler.state() != QProcess::NotRunning) {
        m_scheduler.terminate();
        m_scheduler.waitForFinished(10000);
    }
}

void tst_cupsprint::defaultDestination()
{
    // The program's own interface to the service makes the printer the user's default.
    QVERIFY(printService().installedPrinters().contains(TestPrinter));
    QVERIFY(printService().setDefaultDestination(TestPrinter));
    QCOMPARE(QPrinterInfo::defaultPrinterName(), TestPrinter);
    QVERIFY(!printService().setDefaultDestination("No Such Printer 42"));
}

void tst_cupsprint::invoicePrintedToPdf()
{
    ShopDatabase shop;
    Database &db = shop.db;
    buyStock(db);
    addSana(db);
    db.run("insert into InvM (InvNo, CID, CName) values (48126, 4, 'Sana')");
    sell(db, "[ POS1 ]", Imei, "1", "150");
    saveSanaInvoice(db, "[ POS1 ]", QDateTime(QDate(2026, 3, 5), QTime(11, 0)));
    const int number = 48127;

    // This counter's current printer is the PDF printer, chosen as the Printer screen does.
    AppState state;
    state.db = &db;
    state.CompN = "[ POS1 ]";
    PrinterList printers(db, state.CompN);
    QVERIFY(!printers.add(TestPrinter));
    const CurrentPrinter current = printers.makeCurrent(1);
    state.CurrentPrinterNo = current.no;
    state.CurrentPrinterName = current.name;
    SettingsStore(db).loadPrintOptions(state);

    const auto request = storedInvoiceReport(db, InvoicePrintOptions::of(state), number, true);
    QVERIFY(request);
    const QString folder = pdfFolder();
    const QStringList before = pdfsIn(folder);
    ReportPreview *preview = ShowReport(*request, db, ReportHeading::of(state));
    QCOMPARE(preview->printer(), TestPrinter);
    QVERIFY(preview->print());
    QCOMPARE(preview->findChild<QLabel *>("lblStatus")->text(),
             "Sent to the printer " + TestPrinter + ".");
    preview->close();

    QString printed;
    QVERIFY2(waitFor(
                 [&] {
                     for (const QString &file : pdfsIn(folder))
                         if (!before.contains(file) && QFileInfo(file).size() > 0)
                             printed = file;
                     return !printed.isEmpty();
                 },
                 90),
             qPrintable("no PDF came out in " + folder));
    QThread::msleep(500); // the file is complete once written; leave it a moment
    QTemporaryDir dir;
    const QString copy = dir.filePath("printed.pdf");
    QVERIFY(QFile::copy(printed, copy));
    QFile::remove(printed);
    const QString text = pdfText(copy);
    QVERIFY2(text.contains(QString::number(number)), qPrintable(text));
    QVERIFY2(text.contains("Sana"), qPrintable(text));

    runTool("pdftoppm", {"-r", "200", "-png", copy, dir.filePath("page")});
    QString codes;
    for (const QString &png : QDir(dir.path()).entryList({"*.png"}))
        codes += runTool("zbarimg", {"-q", "--raw", dir.filePath(png)});
    QVERIFY2(codes.split('\n').contains(Imei), qPrintable(codes));
}

QTEST_MAIN(tst_cupsprint)
#include "tst_cupsprint.moc"
