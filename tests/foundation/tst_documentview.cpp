// The document views: purchases, invoices and both kinds of return on one view, each
// stepped through, printed as its entry screen prints it, and handed back for
// correction; the invoice view finds invoices by IMEI.
#include "common/ShopFixture.h"

#include "common/ProgramDriver.h"
#include "common/ReturnFixture.h"
#include "foundation/Database.h"
#include "foundation/screens/DocumentView.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/PopupList.h"
#include "foundation/screens/ReportPreview.h"
#include "purchasing/PurchaseReturnPosting.h"
#include "sales/InvoicePosting.h"
#include "sales/SaleReturnPosting.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace celvano;
using namespace celvano::test;

namespace {

// Read once at start-up, so the dates of the shop's history keep their distances from one another
// however long the tests run.
const QDateTime today = QDateTime::currentDateTime();
const QString store = "[ STORE ]";

// The line is stored first and then saved as an invoice to Sana, at 400 for the one handset. The
// handset has to be in stock, so a second call needs a return in between.
void sellFirstPhone(Database &db, const QDateTime &when)
{
    sell(db, store, testImei(1), "1", "400");
    saveSanaInvoice(db, store, when);
}

// Finds the handset's code through its IMEI and returns one piece at 250. The counter's lines are
// cleared at the end so that the next document does not start with this one.
void postReturn(Database &db, const DocumentKind &kind, const QString &party, int imei,
                const QDateTime &when)
{
    storeDeviceLine(db, kind, store, {1, codeOfImei(db, testImei(imei)), "1", "250"});
    postDocument(db, kind, returnHeader(party, store), when);
    clearDocumentLines(db, kind, store);
}

// `history`: a purchase of two handsets and ten chargers; the first handset sold to
// Sana (invoice 1), brought back (sale return 1) and sold again (invoice 2); the second
// sent back to the supplier (purchase return 1).
struct Shop : TestBench, ProgramDriver
{
    // TestBench comes first among the bases, so its database exists by the time ProgramDriver
    // receives it. The data and rights are set up before start() brings up the program.
    explicit Shop(bool history = true) : ProgramDriver(db)
    {
        addMasters(db);
        addSana(db);
        // The order matters: the first handset must come back before it can be sold again, and the
        // dates rise from five days ago to yesterday in the same order.
        if (history) {
            saveTestPurchase(db, examplePurchase(), today.addDays(-5), store);
            sellFirstPhone(db, today.addDays(-4));
            postReturn(db, saleReturnKind(), "4", 1, today.addDays(-3));
            sellFirstPhone(db, today.addDays(-2));
            postReturn(db, purchaseReturnKind(), "5", 2, today.addDays(-1));
        }
        grantEveryRight();
        start({1366, 900});
    }
    DocumentView *view(const QString &name) { return open<DocumentView>(name); }
    // Finds a child by object name and type, a line edit unless told otherwise. A wrong name or
    // type gives a null pointer, which callers use without testing.
    template <class W = QLineEdit> W *in(QWidget *screen, const char *name)
    {
        return screen->findChild<W *>(name);
    }
    // Presses Return on the button as a clerk would, then lets pending events run, so that screens
    // or previews opened by it exist when the test looks.
    void press(QWidget *screen, const char *button)
    {
        QTest::keyClick(in<QPushButton>(screen, button), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Returns the text of the last preview in the main window, or an empty string when nothing was
    // printed. A test that prints twice must therefore keep the first text before printing again.
    QString printed() const
    {
        const auto previews = main->findChildren<ReportPreview *>();
        return previews.isEmpty() ? QString() : previews.last()->document().textDump();
    }
    int previews() const { return int(main->findChildren<ReportPreview *>().size()); }
    // Joins the number box, Label4 and the count of grid rows into one text: "1/1/3" is purchase 1
    // with three lines, and "0//0" is a view with no document.
    QString shown(DocumentView *view)
    {
        return in(view, "Text6")->text() + "/" + in<QLabel>(view, "Label4")->text() + "/" +
               QString::number(in<QTableView>(view, "MSM")->model()->rowCount());
    }
};

} // namespace

// The first two tests share one table of views through documentViews; emptyShop simply leaves its
// last column unread. Each test builds its own Shop, and so its own program and data.
class tst_documentview : public QObject
{
    Q_OBJECT
    static void documentViews();
private Q_SLOTS:
    void emptyShop_data() { documentViews(); }
    void emptyShop();
    void printsAsItsEntryScreen_data() { documentViews(); }
    void printsAsItsEntryScreen();
    void findsInvoicesByImei_data();
    void findsInvoicesByImei();
    void editedInvoiceSavedUnchanged();
};

// The expected texts follow from the history in Shop: the purchase has three lines, two handsets
// and the chargers, and the newest invoice is number 2 because the first handset was sold twice.
void tst_documentview::documentViews()
{
    // The view, its entry screen, the newest document's number and lines.
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("newest");
    QTest::newRow("purchase") << "frmStockInVw"
                              << "frmStockIn"
                              << "1/1/3";
    QTest::newRow("invoice") << "frmInvVw"
                             << "frmInvoice"
                             << "2/2/1";
    QTest::newRow("purchase return") << "frmPRView"
                                     << "frmStockRet"
                                     << "1/1/1";
    QTest::newRow("sale return") << "frmSaleRetVw"
                                 << "frmSaleRet"
                                 << "1/1/1";
}

void tst_documentview::emptyShop()
{
    QFETCH(QString, view);
    QFETCH(QString, entry);
    // Without the history there are master records but no documents, so each view has to cope with
    // nothing to show.
    Shop shop(false);
    DocumentView *v = shop.view(view);
    QVERIFY(v);
    QCOMPARE(shop.shown(v), QString("0//0"));
    // The focus waits where a clerk goes on: the IMEI box, or the number box.
    const auto focused = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    // Focus is settled by the event loop, so the check is repeated until it holds or times out.
    QTRY_COMPARE(focused(), QString(view == "frmInvVw" ? "txtIME" : "Text6"));
    // Stepping either way with no documents must leave the view as it was.
    for (const char *step : {"Command7", "Command8"}) {
        QTest::keyClick(shop.in<QToolButton>(v, step), Qt::Key_Space);
        QCOMPARE(shop.shown(v), QString("0//0"));
    }
    shop.press(v, "cmdPrint");
    QCOMPARE(shop.previews(), 0);
    // "Show ..." brings up the entry screen of the same kind of document.
    QVERIFY(!shop.opened(entry));
    shop.press(v, "cmdShow");
    QVERIFY(shop.opened(entry));
}

void tst_documentview::printsAsItsEntryScreen()
{
    QFETCH(QString, view);
    QFETCH(QString, entry);
    QFETCH(QString, newest);
    Shop shop;
    DocumentView *v = shop.view(view);
    QCOMPARE(shop.shown(v), newest);
    shop.press(v, "cmdPrint");
    QCOMPARE(shop.previews(), 1);
    // Kept now, because printed() will return the entry screen's preview once that one exists.
    const QString fromView = shop.printed();
    // Edit loads it onto its entry screen, which prints the same.
    shop.press(v, "cmdEdit");
    QWidget *screen = shop.opened(entry);
    QVERIFY(screen);
    shop.press(screen, "cmdPrint");
    // Makes sure the entry screen opened a preview of its own; otherwise the comparison below
    // would set the view's text against itself.
    QCOMPARE(shop.previews(), 2);
    QCOMPARE(shop.printed(), fromView);
}

void tst_documentview::findsInvoicesByImei_data()
{
    // The IMEI typed, the invoices the pick list offers (empty: none opens), whether
    // the second is chosen or the focus leaves the list, and the invoice then shown.
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("shownAfter");
    // The list offers the newest invoice first, so the second entry is invoice 1. Leaving the list
    // must keep invoice 2, which the view showed on opening.
    QTest::newRow("sold, returned, sold again: the older chosen")
        << testImei(1) << QStringList{"2", "1"} << true << "1/1/1";
    QTest::newRow("sold, returned, sold again: the list left")
        << testImei(1) << QStringList{"2", "1"} << false << "2/2/1";
    // The second handset was bought and sent back to the supplier but never sold, so its IMEI is
    // known to the shop and still finds no invoice.
    QTest::newRow("never sold") << testImei(2) << QStringList{} << false << "2/2/1";
    QTest::newRow("no such IMEI") << "999" << QStringList{} << false << "2/2/1";
}

void tst_documentview::findsInvoicesByImei()
{
    QFETCH(QString, imei);
    QFETCH(QStringList, listed);
    QFETCH(bool, choose);
    QFETCH(QString, shownAfter);
    Shop shop;
    DocumentView *v = shop.view("frmInvVw");
    typeAndEnter(shop.in(v, "txtIME"), imei);
    auto *list = shop.in<PopupList>(v, "MsIM");
    if (listed.isEmpty()) {
        QCOMPARE(shop.boxes.last().text, QString("Record not found in sale."));
        QCOMPARE(shop.boxes.last().title, QString("No Record"));
    } else {
        QVERIFY(list->isVisible());
        QStringList numbers;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            numbers << toText(list->value(row, 0));
        QCOMPARE(numbers, listed);
        if (choose) {
            // Down moves from the first entry to the second, invoice 1, and Return picks it.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            // Moving the focus to the number box stands for a clerk clicking elsewhere, which must
            // close the list without choosing.
            shop.in(v, "Text6")->setFocus(Qt::MouseFocusReason);
        }
        QVERIFY(!list->isVisible());
        // Either way the box is ready for the next scan.
        QCOMPARE(shop.in(v, "txtIME")->text(), QString());
    }
    QCOMPARE(shop.shown(v), shownAfter);
}

void tst_documentview::editedInvoiceSavedUnchanged()
{
    Shop shop;
    // Takes every column of the invoices, customer ledger, stock and customers, not just counts,
    // so a changed balance or an extra ledger entry would show. The fixed sort orders make two
    // dumps comparable.
    const auto dump = [&] {
        QStringList rows;
        for (const char *query :
             {"select * from InvM order by InvNo", "select * from Invoice order by InvNo, SNO",
              "select * from CustAcc order by CID, SNO", "select * from Devices order by RNDT",
              "select * from Customer order by CID"})
            for (const Row &row : shop.db.rows(query)) {
                QStringList values;
                for (int i = 0; i < row.count(); ++i)
                    values << toText(row.value(i));
                rows << values.join('|');
            }
        return rows;
    };
    const QStringList before = dump();
    DocumentView *v = shop.view("frmInvVw");
    shop.press(v, "cmdEdit");
    QWidget *invoice = shop.opened("frmInvoice");
    QVERIFY(invoice);
    QCOMPARE(shop.in(invoice, "Text2")->text(), QString("Sana"));
    // The answer is set before the button is pressed, since the question comes up while the save
    // is running.
    shop.boxes.answer(true);
    shop.press(invoice, "cmdSave");
    QCOMPARE(shop.boxes.last().text, QString("Record Saved"));
    // Correcting an invoice without changing it must put back exactly what was there, with stock
    // and customer balance included.
    QCOMPARE(dump(), before);
}

// Gives the tests a full QApplication, which the widgets and focus checks here need.
QTEST_MAIN(tst_documentview)
#include "tst_documentview.moc"
