// The invoice screen with a receipt printer (ESC/POS) as the counter's current
// printer, reached over the network at a listener of the test's own: Print sends the
// receipt at once, the drawer opens when cash comes in (and by F7), never on a sale on
// account with nothing received, and a printer that cannot be reached is said so.
#include "common/ProgramDriver.h"
#include "common/ReceiptListener.h"
#include "common/ShopFixture.h"
#include "foundation/AppState.h"
#include "foundation/Routines.h"
#include "foundation/Settings.h"
#include "foundation/report/EscPos.h"
#include "foundation/screens/ReportPreview.h"
#include "sales/CashDrawer.h"
#include "sales/screens/frmInvoice.h"
#include "shell/Printers.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

using namespace celvano;
using namespace celvano::test;

namespace {

const QString phones[] = {"356938035643809", "356938035643817"};
const QString Receipt = QStringLiteral("Counter receipt");

struct Counter : ShopDatabase, ScreenDriver<frmInvoice>
{
    ReceiptListener listener;

    Counter() : ScreenDriver(db)
    {
        addMasters(db);
        saveTestPurchase(db, {handset(phones[0], 120, 150), handset(phones[1], 120, 150)},
                         QDateTime::currentDateTime(), "[ STORE ]");
        db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Typ, Balance) "
               "values (1, 'General', 'Local', '000', '000', 1, 0)");
        db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Typ, Balance) "
               "values (4, 'Sana', 'Model Town', '35202-9', '0321', 0, 0)");
        SettingsStore(db).setVallu2(InvoiceSizeRow, "1");
        PrinterList printers(db, "[ POS1 ]");
        printers.add(Receipt);
        setAddress(QString("127.0.0.1:%1").arg(listener.port()));
        const CurrentPrinter current = printers.makeCurrent(1);
        state.CurrentPrinterNo = current.no;
        state.CurrentPrinterName = current.name;
        state.ThermalPrinter = true;
        state.CurrentUserId = 2;
        QVERIFY(openScreen("frmInvoice"));
    }
    void setAddress(const QString &address)
    {
        QVERIFY(!PrinterList(db, "[ POS1 ]").setReceipt(1, {true, 80, true, address}));
    }
    // A sale of one handset to customer `code`, saved.
    void sell(const QString &code, const QString &imei)
    {
        w("Text1")->setFocus();
        type(code);
        type(imei);
        QTest::keyClick(focus(), Qt::Key_Return);
        boxes.answer(true);
        QTest::mouseClick(w<QPushButton>("cmdSave"), Qt::LeftButton);
        QCOMPARE(screen->saveState(), 2);
    }
    // The jobs that came in within a moment (the sender has closed each before it returns).
    QList<QByteArray> jobs(int expected)
    {
        const QDeadlineTimer deadline(10000);
        while (listener.jobs().size() < expected && !deadline.hasExpired())
            QThread::msleep(50);
        QThread::msleep(200);
        const QList<QByteArray> got = listener.jobs();
        listener.clear();
        return got;
    }
    QStringList reasons()
    {
        QStringList list;
        for (const DrawerOpening &opening : drawerOpenings(db, "[ POS1 ]"))
            list << QString("%1 %2 user %3")
                        .arg(opening.reason)
                        .arg(opening.invoiceNo)
                        .arg(opening.userId);
        return list;
    }
};

bool isReceipt(const QByteArray &job, bool withPulse)
{
    const QByteArray end =
        escpos::feed(4) + escpos::cut() + (withPulse ? escpos::drawerPulse() : QByteArray());
    return job.startsWith(escpos::initialise() + QByteArray("\x1d\x76\x30\x00\x48\x00", 6)) &&
           job.endsWith(end);
}

} // namespace

class tst_frminvoicereceipt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void walkInSaleOpensTheDrawerOnce();
    void accountSaleOpensOnlyForCashReceived();
    void drawerKeyNeedsTheSaveRight();
    void unreachablePrinterKeepsTheInvoice();
};

// The walk-in customer's save opens the drawer; Print then sends the receipt without
// the pulse and opens no preview.
void tst_frminvoicereceipt::walkInSaleOpensTheDrawerOnce()
{
    Counter c;
    c.sell("1", phones[0]);
    QList<QByteArray> jobs = c.jobs(1);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs.first().toHex(' '), escpos::drawerJob().toHex(' '));
    QCOMPARE(c.reasons(), QStringList{"walk-in invoice saved 1 user 2"});
    QCOMPARE(c.boxes.last().text, QString("Record Saved"));

    const int messages = c.boxes.count();
    QTest::mouseClick(c.w<QPushButton>("cmdPrint"), Qt::LeftButton);
    jobs = c.jobs(1);
    QCOMPARE(jobs.size(), 1);
    QVERIFY(isReceipt(jobs.first(), false));
    QVERIFY(!openPreview());
    QCOMPARE(c.boxes.count(), messages);
    QCOMPARE(c.reasons().size(), 1);
}

// On account: nothing received, no opening at the save or the print; an amount received
// afterwards opens it.
void tst_frminvoicereceipt::accountSaleOpensOnlyForCashReceived()
{
    Counter c;
    c.sell("4", phones[1]);
    QVERIFY(c.jobs(1).isEmpty());
    QTest::mouseClick(c.w<QPushButton>("cmdPrint"), Qt::LeftButton);
    QList<QByteArray> jobs = c.jobs(1);
    QCOMPARE(jobs.size(), 1);
    QVERIFY(isReceipt(jobs.first(), false));
    QVERIFY(c.reasons().isEmpty());

    c.w("LbRec")->setFocus();
    c.w("LbRec")->selectAll();
    c.type("100");
    QCOMPARE(c.boxes.last().text, QString("Recovery Saved."));
    jobs = c.jobs(1);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs.first().toHex(' '), escpos::drawerJob().toHex(' '));
    QCOMPARE(c.reasons(), QStringList{"amount received 1 user 2"});
}

void tst_frminvoicereceipt::drawerKeyNeedsTheSaveRight()
{
    Counter c;
    c.state.SectionRights[SaleSection].save = false;
    QTest::keyClick(c.w("Text1"), Qt::Key_F7);
    QCOMPARE(c.boxes.last().text,
             QString("Opening the cash drawer needs the Sale section's Save right."));
    QVERIFY(c.jobs(0).isEmpty());

    c.state.SectionRights[SaleSection].save = true;
    QTest::keyClick(c.w("Text18"), Qt::Key_F7);
    const QList<QByteArray> jobs = c.jobs(1);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs.first().toHex(' '), escpos::drawerJob().toHex(' '));
    QCOMPARE(c.reasons(), QStringList{"opened by key 0 user 2"});
}

// Printer off: the save keeps the invoice and says the drawer did not open; Print says
// nothing was printed; once the printer is back, Print prints it.
void tst_frminvoicereceipt::unreachablePrinterKeepsTheInvoice()
{
    Counter c;
    c.setAddress("127.0.0.1:1");
    c.sell("1", phones[0]);
    QVERIFY2(c.boxes.messages().size() >= 2, "no message about the drawer");
    const QString drawer = c.boxes.messages()[c.boxes.messages().size() - 2].text;
    QVERIFY2(drawer.contains("cannot be reached") && drawer.contains("did not open"),
             qPrintable(drawer));
    QCOMPARE(CountWhere(c.db, "InvM", "InvNo = ?", {1}), 1);
    QVERIFY(c.reasons().isEmpty());

    QTest::mouseClick(c.w<QPushButton>("cmdPrint"), Qt::LeftButton);
    QVERIFY2(c.boxes.last().text.contains("cannot be reached") &&
                 c.boxes.last().text.contains("not printed"),
             qPrintable(c.boxes.last().text));
    QCOMPARE(c.boxes.last().title, QString("Print"));
    QCOMPARE(c.screen->saveState(), 2);

    // Back on: the receipt, and the drawer that the cash still owes.
    c.setAddress(QString("127.0.0.1:%1").arg(c.listener.port()));
    QTest::mouseClick(c.w<QPushButton>("cmdPrint"), Qt::LeftButton);
    const QList<QByteArray> jobs = c.jobs(1);
    QCOMPARE(jobs.size(), 1);
    QVERIFY(isReceipt(jobs.first(), true));
    QCOMPARE(c.reasons(), QStringList{"walk-in invoice saved 1 user 2"});
}

QTEST_MAIN(tst_frminvoicereceipt)
#include "tst_frminvoicereceipt.moc"
