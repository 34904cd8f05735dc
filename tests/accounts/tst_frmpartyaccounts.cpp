// The customer and supplier accounts screens driven by the keyboard.
#include "common/ProgramDriver.h"

#include "accounts/screens/PartyAccounts.h"
#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/PopupList.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace celvano;
using namespace celvano::test;

namespace {

struct Ledgers
{
    TestDatabase t;
    Database &db = t.db();
};

// Account customers Sana Traders (owing 2000) and Bilal Mobiles, a walk-in customer, and
// supplier Sana Traders owed 2000.
struct Desk : Ledgers, ScreenDriver<PartyAccounts>
{
    explicit Desk(const QString &screenName) : ScreenDriver(db)
    {
        db.run("insert into Customer (CID, CName, Address, Typ, Balance) values"
               " (4, 'Sana Traders', 'Mall Road', 0, 0), (5, 'Bilal Mobiles', 'Saddar', 0, 0),"
               " (6, 'Traders Walk-in', 'Local', 1, 0)");
        db.run("insert into Supplier (SID, SName, Address, Typ, Balance) values"
               " (4, 'Sana Traders', 'Mall Road', 0, 0)");
        saveManualEntry(db, PartySide::Customer, 4, {1, "Opening", 0, 2000}, QDate(2026, 3, 1), 1);
        saveManualEntry(db, PartySide::Supplier, 4, {1, "Opening", 2000, 0}, QDate(2026, 3, 1), 1);
        QVERIFY(openScreen(screenName, {1366, 768}));
    }
    QString label(const char *name) const { return w<QLabel>(name)->text(); }
    int ledgerRows() const { return w<QTableView>("MSCD")->model()->rowCount(); }
};

} // namespace

class tst_frmpartyaccounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void receiptForACustomerFoundByPartOfTheName();
    void severalNamesOpenThePickList();
    void documentRowsCannotBeLoaded();
    void paymentToASupplier();
    void anotherCounterTakesMoneyMeanwhile();
    void detailsTakeTheWidth();
};

void tst_frmpartyaccounts::receiptForACustomerFoundByPartOfTheName()
{
    Desk d("frmCustAcc");
    QCOMPARE(d.screen->windowTitle(), QString("Customer Accounts"));
    QLineEdit *code = d.w("Text7");
    code->setFocus();
    // The list follows the typing; the walk-in customer is not in it.
    QTest::keyClicks(code, "traders");
    auto *list = d.w<PopupList>("MSH");
    QVERIFY(list->isVisible());
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(d.focus(), code);
    QTest::keyClick(code, Qt::Key_Return);
    QVERIFY(!list->isVisible());
    QCOMPARE(code->text(), QString("4"));
    QCOMPARE(d.label("Label4"), QString("Sana Traders"));
    QCOMPARE(d.label("Label6"), QString("2000"));
    QCOMPARE(d.label("Label7"), QString("2"));
    QCOMPARE(d.focus(), d.w("Text10"));

    d.type("Cash received");
    QCOMPARE(d.focus(), d.w("Text9"));
    d.type("500");
    QCOMPARE(d.focus(), d.w("Text11"));
    QCOMPARE(d.w("Text12")->text(), QString("1500"));
    d.type("");
    QCOMPARE(d.focus(), d.w<QPushButton>("C1"));
    QTest::keyClick(d.focus(), Qt::Key_Return);
    QCOMPARE(d.boxes.last().text, QString("Record Saved."));
    QCOMPARE(d.boxes.last().title, QString("Save"));
    QCOMPARE(d.focus(), d.w<QPushButton>("C2"));

    const Row row = d.db.rows("select AmtRec, AmtDue, Loc, Balance, Details from CustAcc"
                              " where CID = 4 and SNO = 2")
                        .front();
    QCOMPARE(toNumber(row.value(0)), 500.0);
    QCOMPARE(toNumber(row.value(1)), 0.0);
    QCOMPARE(toWhole(row.value(2)), 0);
    QCOMPARE(toWhole(row.value(3)), 1500);
    QCOMPARE(toText(row.value(4)), QString("Cash received"));
    QCOMPARE(toWhole(d.db.scalar("select Balance from Customer where CID = 4")), 1500);
    QCOMPARE(d.ledgerRows(), 2);

    // Clear keeps the code; Save then still needs details.
    QTest::keyClick(d.focus(), Qt::Key_Return);
    QCOMPARE(d.label("Label4"), QString());
    QCOMPARE(code->text(), QString("4"));
    QTest::mouseClick(d.w<QPushButton>("C1"), Qt::LeftButton);
    QCOMPARE(d.boxes.last().text, QString("Enter Details"));
}

void tst_frmpartyaccounts::severalNamesOpenThePickList()
{
    Desk d("frmCustAcc");
    // "a" is in both account customers' names: Enter opens the list, Enter chooses.
    d.type(d.w("Text7"), "a");
    auto *list = d.w<PopupList>("MSH");
    QVERIFY(list->isVisible());
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(d.focus(), list);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!list->isVisible());
    QCOMPARE(d.label("Label4"), QString("Sana Traders"));
    QCOMPARE(d.focus(), d.w("Text10"));
    // A code nobody has empties the party.
    d.type(d.w("Text7"), "77");
    QCOMPARE(d.label("Label4"), QString());
    QTest::mouseClick(d.w<QPushButton>("C1"), Qt::LeftButton);
    QCOMPARE(d.boxes.last().text, QString("Enter Code Please."));
    QCOMPARE(d.db.scalar("select count(*) from CustAcc").toInt(), 1);
}

void tst_frmpartyaccounts::documentRowsCannotBeLoaded()
{
    Desk d("frmCustAcc");
    d.db.run("insert into CustAcc (SNO, CID, Dat, Details, BillTot, AmtDue, AmtRec, RefNo, Loc)"
             " values (2, 4, ?, 'Invoice # :7', 900, 900, 0, 7, 1)",
             {QDate(2026, 3, 2)});
    d.type(d.w("Text7"), "4");
    auto *grid = d.w<QTableView>("MSCD");
    QCOMPARE(d.ledgerRows(), 2);
    // Newest first: the invoice, then the opening entry.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(d.boxes.last().text, QString("Invoice Record cannot be updated here."));
    QCOMPARE(d.boxes.last().title, QString("Invoice Record"));
    QCOMPARE(d.label("Label7"), QString("3"));
    QCOMPARE(d.w("Text11")->text(), QString("0"));

    grid->setCurrentIndex(grid->model()->index(1, 1));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(d.label("Label7"), QString("1"));
    QCOMPARE(d.w("Text10")->text(), QString("Opening"));
    QCOMPARE(d.w("Text11")->text(), QString("2000"));
    QCOMPARE(d.label("Label6"), QString("0"));
}

// The ledger's columns fill its width, the details taking what is left, never less than
// they were given, as the window grows and shrinks; its dates show whole.
void tst_frmpartyaccounts::detailsTakeTheWidth()
{
    Desk d("frmCustAcc");
    auto *grid = d.w<QTableView>("MSCD");
    // A large type, so that a date shown as "01-Mar-2026" needs more room than the
    // stored "2026-03-01" would.
    QFont large = grid->font();
    large.setPointSize(24);
    grid->setFont(large);
    d.type(d.w("Text7"), "4");
    QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("2026-03-01"));
    const QHeaderView *header = grid->horizontalHeader();
    // The dates show whole, as their column shows them.
    QVERIFY(static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(2) <= header->sectionSize(2));

    int others = 0; // the widths of the other visible columns, which stay
    for (int c = 0; c < header->count(); ++c)
        others += header->isSectionHidden(c) || c == 3 ? 0 : header->sectionSize(c);
    const int designed = twipsToPixels(3375, grid);
    QWidget *window = grid->window();
    for (const QSize &size : {QSize(1366, 768), QSize(1920, 1080), QSize(1024, 768)}) {
        window->resize(size);
        QTRY_COMPARE(header->sectionSize(3),
                     std::max(designed, grid->viewport()->width() - others));
    }
}

void tst_frmpartyaccounts::paymentToASupplier()
{
    Desk d("frmSuppAcc");
    QCOMPARE(d.screen->windowTitle(), QString("Supplier Accounts"));
    d.type(d.w("Text7"), "sana");
    QCOMPARE(d.label("Label6"), QString("2000"));
    d.type("Paid by cheque");
    // One entry is a receipt or a payment: leaving Payments with an amount zeroes Recovery.
    d.type("500");
    QCOMPARE(d.w("Text12")->text(), QString("2500"));
    d.type("700");
    QCOMPARE(d.w("Text9")->text(), QString("0"));
    QCOMPARE(d.w("Text12")->text(), QString("1300"));
    QTest::keyClick(d.focus(), Qt::Key_Return);
    QCOMPARE(d.boxes.last().text, QString("Record Saved."));
    QCOMPARE(toWhole(d.db.scalar("select AmtPaid from SuppAcc where SNO = 2")), 700);
    QCOMPARE(toWhole(d.db.scalar("select Balance from Supplier where SID = 4")), 1300);
}

// The screen proposes entry 2 for the customer; another computer takes 2000 from the
// same customer meanwhile; this screen's 1000 is then added too, not written over it.
// Saving again adds nothing.
void tst_frmpartyaccounts::anotherCounterTakesMoneyMeanwhile()
{
    Desk d("frmCustAcc");
    d.db.run("update CustAcc set AmtDue = 5000");
    int first = 1;
    RecalcCustomerLedger(d.db, first, 4);
    d.type(d.w("Text7"), "4");
    QCOMPARE(d.label("Label7"), QString("2"));
    const std::unique_ptr<Database> other = d.t.openAnother();
    other->run("insert into CustAcc (SNO, CID, Dat, Details, BillTot, AmtDue, AmtRec, RefNo, Loc)"
               " values (2, 4, ?, 'Cash', 0, 0, 2000, 0, 0)",
               {QDate::currentDate()});
    int again = 1;
    RecalcCustomerLedger(*other, again, 4);
    d.type("Cash received");
    d.type("1000");
    d.type("");
    QCOMPARE(d.focus(), d.w<QPushButton>("C1"));
    QTest::keyClick(d.focus(), Qt::Key_Return);
    QCOMPARE(d.boxes.last().text, QString("Record Saved."));
    QCOMPARE(d.label("Label7"), QString("3"));
    QCOMPARE(d.db.scalar("select count(*) from CustAcc").toInt(), 3);
    QCOMPARE(toWhole(d.db.scalar("select Balance from Customer where CID = 4")), 2000);
    QCOMPARE(d.ledgerRows(), 3);
    // The balances shown are the ledger's, the other counter's 2000 included.
    QCOMPARE(d.label("Label6"), QString("3000"));
    QCOMPARE(d.w("Text12")->text(), QString("2000"));

    const int shown = d.boxes.count();
    QTest::mouseClick(d.w<QPushButton>("C1"), Qt::LeftButton);
    QCOMPARE(d.boxes.count(), shown + 1);
    QCOMPARE(d.boxes.last().text, QString("Record already saved."));
    QCOMPARE(d.db.scalar("select count(*) from CustAcc").toInt(), 3);
    QCOMPARE(toWhole(d.db.scalar("select Balance from Customer where CID = 4")), 2000);
    // A new entry after Clear is saved again.
    QCOMPARE(d.focus(), d.w<QPushButton>("C2"));
    QTest::keyClick(d.focus(), Qt::Key_Return);
    QCOMPARE(d.label("Label4"), QString());
    d.w("Text7")->clear();
    d.type(d.w("Text7"), "4");
    QCOMPARE(d.label("Label7"), QString("4"));
    d.type("Fee");
    d.type("0");
    d.type("100");
    QTest::keyClick(d.focus(), Qt::Key_Return);
    QCOMPARE(d.boxes.last().text, QString("Record Saved."));
    QCOMPARE(toWhole(d.db.scalar("select Balance from Customer where CID = 4")), 2100);
}

QTEST_MAIN(tst_frmpartyaccounts)
#include "tst_frmpartyaccounts.moc"
