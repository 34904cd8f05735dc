// A document screen's party buttons reach the account screens through the host: the
// statement of the party in the code box, and its account screen opened on that party.
// The rights check inside the customer accounts screen goes through the host too.
#include "common/ProgramDriver.h"

#include "accounts/PartyAccounts.h"
#include "foundation/Database.h"
#include "foundation/screens/ReportPreview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

// Customer and supplier 4, Sana Traders, each with an opening entry of 2000, and
// customer 5, Bilal Mobiles.
struct Books
{
    // The reference below is bound from this object, and members are built in the order they are
    // declared, so the database has to stay first.
    TestDatabase t;
    Database &db = t.db();
};

// Books comes first among the bases because bases are built in the order listed: db is then
// already bound when the constructor hands it to ScreenDriver, and it outlives the driver on the
// way down.
struct Counter : Books, ScreenDriver<QWidget>
{
    Counter() : ScreenDriver(db)
    {
        // Customer 5 has no supplier of the same number, while number 4 exists on both sides under
        // one name. A check on code 4 therefore needs something besides the name, such as the form
        // or the title, to tell the sides apart.
        db.run("insert into Customer (CID, CName, Address, Typ, Balance) values"
               " (4, 'Sana Traders', 'Mall Road', 0, 0), (5, 'Bilal Mobiles', 'Saddar', 0, 0)");
        db.run("insert into Supplier (SID, SName, Address, Typ, Balance) values"
               " (4, 'Sana Traders', 'Mall Road', 0, 0)");
        // The two entries mirror each other: the customer's 2000 is in the last field, the
        // supplier's in the one before it. They need the party rows inserted above.
        saveManualEntry(db, PartySide::Customer, 4, {1, "Opening", 0, 2000}, QDate(2026, 3, 1), 1);
        saveManualEntry(db, PartySide::Supplier, 4, {1, "Opening", 2000, 0}, QDate(2026, 3, 1), 1);
    }
};

} // namespace

class tst_partybuttons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void accountsButtonOpensThePartysScreen_data();
    void accountsButtonOpensThePartysScreen();
    void statementButtonShowsThePartysStatement_data();
    void statementButtonShowsThePartysStatement();
    void loadingAnEntryNeedsTheEditRight();
};

void tst_partybuttons::accountsButtonOpensThePartysScreen_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("accounts");
    QTest::addColumn<QString>("name");
    // The button's object name differs between the two documents, cmdAccounts here and cmdAcc on
    // the purchase, so it travels with the row.
    QTest::newRow("invoice, customer 5") << "frmInvoice"
                                         << "cmdAccounts"
                                         << "5"
                                         << "frmCustAcc"
                                         << "Bilal Mobiles";
    QTest::newRow("purchase, supplier 4") << "frmStockIn"
                                          << "cmdAcc"
                                          << "4"
                                          << "frmSuppAcc"
                                          << "Sana Traders";
    // No code: the screen opens on no party.
    QTest::newRow("invoice, no code") << "frmInvoice"
                                      << "cmdAccounts"
                                      << ""
                                      << "frmCustAcc"
                                      << "";
    QTest::newRow("purchase, no code") << "frmStockIn"
                                       << "cmdAcc"
                                       << ""
                                       << "frmSuppAcc"
                                       << "";
}

// Puts the code in the document's Text1, clicks, and then looks up the account screen by its form
// name. That screen has to repeat the code in Text7 and show the party's name in Label4; for an
// empty code it must still open, with both blank.
void tst_partybuttons::accountsButtonOpensThePartysScreen()
{
    QFETCH(QString, document);
    QFETCH(QString, button);
    QFETCH(QString, code);
    QFETCH(QString, accounts);
    QFETCH(QString, name);
    Counter c;
    QVERIFY(c.openScreen(document));
    // setText sends no key presses, so the button has to work from the text in the box, without
    // Enter having been pressed there.
    c.w("Text1")->setText(code);
    c.w<QPushButton>(qPrintable(button))->click();
    QWidget *opened = c.program.opened(accounts);
    // QVERIFY leaves the function on failure, which keeps the null pointer from being used below.
    QVERIFY(opened);
    QCOMPARE(opened->findChild<QLineEdit *>("Text7")->text(), code);
    QCOMPARE(opened->findChild<QLabel *>("Label4")->text(), name);
}

void tst_partybuttons::statementButtonShowsThePartysStatement_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::newRow("invoice") << "frmInvoice"
                             << "cmdReport"
                             << "Customer Account Details";
    QTest::newRow("purchase") << "frmStockIn"
                              << "cmdRep"
                              << "Supplier Account Details";
}

// Works one screen through three clicks: empty code, unknown code 77, then party 4. The title is
// what shows that the right side's statement came up, as 4 is both a customer and a supplier.
void tst_partybuttons::statementButtonShowsThePartysStatement()
{
    QFETCH(QString, document);
    QFETCH(QString, button);
    QFETCH(QString, title);
    Counter c;
    QVERIFY(c.openScreen(document));
    auto *statement = c.w<QPushButton>(qPrintable(button));
    // No code, or a code no party has: nothing shows.
    statement->click();
    c.w("Text1")->setText("77");
    statement->click();
    QVERIFY(!openPreview());
    c.w("Text1")->setText("4");
    statement->click();
    ReportPreview *preview = openPreview();
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), title);
    // Counts over the whole test, so the two clicks that showed nothing must not have raised a
    // message either.
    QCOMPARE(c.boxes.count(), 0);
    // openPreview() is not told which screen to look at, so a preview left open could be found by
    // the next row's check that none is showing.
    preview->close();
}

void tst_partybuttons::loadingAnEntryNeedsTheEditRight()
{
    Counter c;
    // Withdrawn before the screen opens and given back further down while the same screen stays
    // open, so the right has to be looked up at each Enter and not remembered from opening.
    c.state.SectionRights[CustomerAccounts].edit = false;
    QVERIFY(c.openScreen("frmCustAcc"));
    c.type(c.w("Text7"), "4");
    auto *grid = c.w<QTableView>("MSCD");
    grid->setFocus();
    // Row 0 exists only because customer 4 has the opening entry; for a customer without entries
    // this index would be invalid.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(c.boxes.last().text, QString("User rights restrictions."));
    QCOMPARE(c.boxes.last().title, QString("User Rights"));
    QCOMPARE(c.w("Text10")->text(), QString()); // nothing loaded

    c.state.SectionRights[CustomerAccounts].edit = true;
    // The grid still has its current row from before, so the same key on the same entry now loads
    // it.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(c.w("Text10")->text(), QString("Opening"));
}

QTEST_MAIN(tst_partybuttons)
#include "tst_partybuttons.moc"
