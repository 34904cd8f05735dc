// The bank screen used from the keyboard: a bank, a deposit and a withdrawal with the
// balance shown, rights on the buttons, and the statement exported to a workbook.
#include "common/ProgramDriver.h"
#include "common/RecordingDesktop.h"
#include "common/ShopFixture.h"
#include "common/WorkbookReader.h"

#include "accounts/screens/frmBank.h"
#include "foundation/Routines.h"
#include "shell/screens/frmMDI.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

using namespace celvano;
using namespace celvano::test;

namespace {

// Finds a control by type and object name. A wrong name gives a null pointer that callers use
// without a check, so the warning is what tells which name was missing.
template <class W> W *child(QWidget *screen, const char *name)
{
    W *w = screen->findChild<W *>(name);
    if (!w)
        qWarning() << "no control" << name;
    return w;
}

void enter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

// Types a deposit or withdrawal on the tab the screen shows and saves it by keyboard.
void typeEntry(QWidget *screen, const char *details, const char *amount, const char *save)
{
    // The screen itself must have put the focus in the details box, after a tab was chosen or an
    // entry saved. This helper does not set it, so it tests that as well.
    auto *detailBox = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget());
    QVERIFY(detailBox);
    QTest::keyClicks(detailBox, details);
    // Tab leaves the box; in a multi-line text box Return is by default a line break.
    QTest::keyClick(detailBox, Qt::Key_Tab);
    // The focused control is asked for again at each step because each key before it moves the
    // focus. An empty amount types nothing and leaves what the box holds.
    QTest::keyClicks(QApplication::focusWidget(), amount);
    enter(QApplication::focusWidget()); // Enter moves on to Save
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(screen, save));
    enter(QApplication::focusWidget());
}

// The bank screen of a signed-in program on a database of the test's own.
struct BankScreen : ShopDatabase, ScreenDriver<frmBank>
{
    // The database is the first base and so is ready before the driver receives it, and outlives
    // it at the end. Swapping the bases would hand over a db not yet made.
    BankScreen() : ScreenDriver(db) {}
};

QString cell(QTableView *grid, int row, int column)
{
    // Reads the text the grid shows, which need not be the form used on a label: the same balance
    // is "700" here and "700.00" there.
    return grid->model()->index(row, column).data().toString();
}

// Loads the first deposit of the list (entry 1, 1000) into the deposit boxes by Enter.
void loadFirstDeposit(frmBank *screen)
{
    screen->selectTab(1);
    auto *deposits = child<QTableView>(screen, "MSD");
    // The grid needs both the focus and a current row: Return acts on the current row.
    deposits->setFocus();
    deposits->setCurrentIndex(deposits->model()->index(0, 2));
    QTest::keyClick(deposits, Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(screen, "Text5")->text(), QString("1"));
    QCOMPARE(child<QLineEdit>(screen, "Text7")->text(), QString("1000"));
}
} // namespace

// Each test opens the screen on a database of its own, works it through keys and clicks, and
// checks both what the controls show and what the tables hold. Messages go to scripted boxes, so
// the tests can count them and answer them without stopping.
class tst_frmbank : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bankDepositWithdrawalByKeyboard();
    void rights_data();
    void rights();
    void exportStatement();
    void amountBeyondTheBooksRefused();
    void changedOnAnotherComputer_data();
    void changedOnAnotherComputer();
};

void tst_frmbank::bankDepositWithdrawalByKeyboard()
{
    BankScreen b;
    auto *screen = b.openScreen("frmBank");
    QVERIFY(screen);
    ScriptedMessageBoxes &boxes = b.boxes;
    QCOMPARE(child<QLineEdit>(screen, "Text1")->text(), QString("1"));
    // The first focus arrives only once the event loop has run, so this waits for it; keys sent
    // earlier could land elsewhere.
    QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(screen, "Text2"));
    // Each Enter moves to the next box, so the order of the texts is the order of the boxes, and
    // the fourth Enter has to land on Save.
    for (const char *text : {"City Bank", "0012-556", "Mobile Corner", "042-111"}) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        enter(QApplication::focusWidget());
    }
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(screen, "cmdSave"));
    enter(QApplication::focusWidget());
    QCOMPARE(boxes.count(), 0);
    auto *banks = child<QTableView>(screen, "GRDS");
    QCOMPARE(banks->model()->rowCount(), 1);
    QCOMPARE(cell(banks, 0, 2), QString("City Bank"));

    screen->selectTab(1);
    // The only bank is already chosen on the deposit tab, so the entry can be typed at once.
    QCOMPARE(child<QComboBox>(screen, "Combo1")->currentText(), QString("1     City Bank"));
    QCOMPARE(screen->currentBank(), 1);
    typeEntry(screen, "Cash deposited", "1000", "cmdDSave");
    QCOMPARE(child<QLabel>(screen, "lblDBalance")->text(), QString("1000.00"));

    screen->selectTab(2);
    // Deposits and withdrawals share one row of numbers: the deposit took 1, so the first
    // withdrawal is 2.
    QCOMPARE(child<QLineEdit>(screen, "Text10")->text(), QString("2"));
    typeEntry(screen, "Rent", "300", "cmdWSave");
    QCOMPARE(boxes.count(), 0);
    // 1000 - 300 = 700.
    QCOMPARE(child<QLabel>(screen, "lblWBalance")->text(), QString("700.00"));
    auto *withdrawals = child<QTableView>(screen, "MSW");
    QCOMPARE(withdrawals->model()->rowCount(), 1);
    QCOMPARE(cell(withdrawals, 0, 5), QString("700"));
    // The bank list lies on another tab and still has to follow the new balance without being
    // reloaded by hand.
    QCOMPARE(cell(banks, 0, 6), QString("700"));

    // Saving again changes the entry just saved rather than adding one.
    typeEntry(screen, " paid", "", "cmdWSave");
    // Two rows are the deposit and the withdrawal. The typed " paid" was added to the "Rent" still
    // in the box, and the amount was left as it was.
    QCOMPARE(CountWhere(b.db, "BStat", "1 = 1"), 2);
    QCOMPARE(cell(withdrawals, 0, 3), QString("Rent paid"));

    // A bank with entries stays.
    screen->selectTab(0);
    child<QLineEdit>(screen, "Text1")->setText("1");
    child<QPushButton>(screen, "cmdDelete")->click();
    QCOMPARE(boxes.last().text,
             QString("Bank Can not be deleted. Some records are attached to the Bank."));
    QCOMPARE(boxes.last().title, QString("Bank"));
    QCOMPARE(CountWhere(b.db, "Bank", "1 = 1"), 1);

    // Deleting the deposit leaves the withdrawal at -300.
    loadFirstDeposit(screen);
    // The answer has to be laid ready before the click, as the question is asked and answered
    // while the click runs.
    boxes.answer(true);
    child<QPushButton>(screen, "cmdDDel")->click();
    QCOMPARE(boxes.last().text, QString("Are you sure to delete the Entry?"));
    // No is the default, so a stray Enter does not delete.
    QCOMPARE(boxes.last().defaultYes, false);
    // The balances are worked out again from the entries left: 0 - 300 = -300, both on the label
    // and in the withdrawal's own row.
    QCOMPARE(child<QLabel>(screen, "lblDBalance")->text(), QString("-300.00"));
    QCOMPARE(cell(withdrawals, 0, 5), QString("-300"));
}

// The two rows are opposites, so each button is seen both enabled and disabled.
void tst_frmbank::rights_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("reports");
    QTest::newRow("save and reports only") << true << false << false << true;
    QTest::newRow("edit and delete only") << false << true << true << false;
}

void tst_frmbank::rights()
{
    QFETCH(bool, save);
    QFETCH(bool, edit);
    QFETCH(bool, remove);
    QFETCH(bool, reports);
    BankScreen b;
    b.db.run(
        "insert into Bank (BID, Name, AccNo, AcTitle, PhNo) values (1, 'City', '1', 'T', '0')");
    // The rights are set before the screen opens, so that it opens with them in force.
    b.state.SectionRights[BankSection] = {save, edit, remove, reports};
    auto *screen = b.openScreen("frmBank");
    for (const char *name : {"cmdSave", "cmdDSave", "cmdWSave"})
        QCOMPARE(child<QPushButton>(screen, name)->isEnabled(), save);
    for (const char *name : {"cmdDelete", "cmdDDel", "cmdWDel"})
        QCOMPARE(child<QPushButton>(screen, name)->isEnabled(), remove);
    for (const char *name : {"cmdReport", "cmdShow", "cmdPrint", "cmdExcel"})
        QCOMPARE(child<QPushButton>(screen, name)->isEnabled(), reports);
    // Loading a bank into the boxes takes the Edit right.
    auto *banks = child<QTableView>(screen, "GRDS");
    // The same keys are pressed in both rows. Without the Edit right Enter must leave the name box
    // empty.
    banks->setCurrentIndex(banks->model()->index(0, 1));
    QTest::keyClick(banks, Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(screen, "Text2")->text(), edit ? QString("City") : QString());
}

void tst_frmbank::exportStatement()
{
    BankScreen b;
    ScriptedMessageBoxes &boxes = b.boxes;
    TempPath out("statement.xlsx");
    RecordingDesktop desktop;
    // The recording desktop stands in for the file dialog and for opening the file: it gives this
    // path as the user's choice and notes what it was asked.
    desktop.file = out.path();
    b.db.run(
        "insert into Bank (BID, Name, AccNo, AcTitle, PhNo) values (1, 'City', '1', 'T', '0')");
    auto *screen = b.openScreen("frmBank");
    b.program.main->setDesktop(&desktop);
    screen->selectTab(3);
    auto *excel = child<QPushButton>(screen, "cmdExcel");

    // Nothing in the period: said, and nothing asked or written.
    excel->click();
    QCOMPARE(boxes.last().text, QString("Zero records to export"));
    QCOMPARE(boxes.last().title, QString());
    QCOMPARE(boxes.last().icon, MessageIcon::Error);
    QVERIFY(desktop.proposals.isEmpty());
    QVERIFY(!QFile::exists(out.path()));

    // Put straight into the table and dated today, so that it falls in the period the screen has
    // without the dates being touched.
    b.db.run("insert into BStat (Nbr, BID, Dat, Detail, Deposite, Withdrawal, Bal)"
             " values (1, 1, ?, 'Opening cash', 1000, 0, 1000)",
             {QDate::currentDate()});
    // The row was written behind the screen's back, so the statement has to be shown again to pick
    // it up.
    child<QPushButton>(screen, "cmdShow")->click();
    auto *statement = child<QTableView>(screen, "MSR");
    QCOMPARE(statement->model()->rowCount(), 1);
    // Clears the message of the empty export, so that the count after the click is of this export
    // alone.
    boxes.clear();
    excel->click();
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(desktop.proposals.size(), 1);
    QVERIFY(desktop.proposals.first().endsWith(".xlsx"));
    QVERIFY(desktop.proposals.first().contains("City statement"));
    QCOMPARE(desktop.opened, QStringList{out.path()});
    const Workbook book = readWorkbook(out.path());
    // The entry is in the second row of the sheet, with its details in column D and the deposit in
    // column E.
    QCOMPARE(book.rows, (QStringList{"1", "2"}));
    QCOMPARE(book.cells.value("D2").value, QString("Opening cash"));
    QCOMPARE(book.cells.value("E2").value, QString("1000"));
    // Amounts right-aligned as the grid shows them, the details as they are.
    QVERIFY(book.stylesXml.contains("horizontal=\"right\""));
    QVERIFY(book.cells.value("E2").style != book.cells.value("D2").style);
    // Once the export is done the PG control must be out of sight again.
    QVERIFY(!child<QWidget>(screen, "PG")->isVisible());
}

// The amount box takes no more digits than the largest amount has, and refuses a
// thirteen-digit number beyond it before anything is saved.
void tst_frmbank::amountBeyondTheBooksRefused()
{
    BankScreen b;
    ScriptedMessageBoxes &boxes = b.boxes;
    b.db.run(
        "insert into Bank (BID, Name, AccNo, AcTitle, PhNo) values (1, 'City', '1', 'T', '0')");
    auto *screen = b.openScreen("frmBank");
    screen->selectTab(1);
    auto *amount = child<QLineEdit>(screen, "Text7");
    // Of the 21 digits typed the box keeps the first 13, which is the largest amount itself.
    QTest::keyClicks(amount, "100000000000000000000");
    QCOMPARE(amount->text(), QString("1000000000000"));
    amount->clear();
    // Waits until the screen has given the focus to the details box, which typeEntry counts on.
    QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(screen, "Text6"));
    // Thirteen digits fit the box, but the value is above 1000000000000, so the length limit alone
    // does not catch it and the save has to.
    typeEntry(screen, "Cheque", "9999999999999", "cmdDSave");
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QString("Amount of 9999999999999 is beyond the largest amount the "
                                        "books take (1000000000000)."));
    QCOMPARE(boxes.last().icon, MessageIcon::Error);
    // The focus goes back to the amount, ready for it to be typed again.
    QCOMPARE(QApplication::focusWidget(), amount);
    QCOMPARE(CountWhere(b.db, "BStat", "1 = 1"), 0);
    // No entry was saved, so the balance label still has its plain "0" and not a figure with
    // decimals.
    QCOMPARE(child<QLabel>(screen, "lblDBalance")->text(), QString("0"));
}

void tst_frmbank::changedOnAnotherComputer_data()
{
    QTest::addColumn<bool>("deleted"); // another computer deletes the entry, else changes it
    QTest::newRow("changed") << false;
    QTest::newRow("deleted") << true;
}

// An entry loaded on this screen that another computer changes or deletes meanwhile:
// the screen's save is refused, the other computer's work stands, and the list shows it.
void tst_frmbank::changedOnAnotherComputer()
{
    QFETCH(bool, deleted);
    BankScreen b;
    ScriptedMessageBoxes &boxes = b.boxes;
    b.db.run(
        "insert into Bank (BID, Name, AccNo, AcTitle, PhNo) values (1, 'City', '1', 'T', '0')");
    BankEntry first{BankEntryKind::Deposit, 1, 1, QDate::currentDate(), "Opening cash", 1000};
    QVERIFY(!BankAccounts(b.db).saveEntry(first, NumberUse::Proposed));
    auto *screen = b.openScreen("frmBank");
    // The entry is loaded before the other computer writes, so this screen holds a copy that is
    // about to go stale.
    loadFirstDeposit(screen);
    auto *deposits = child<QTableView>(screen, "MSD");

    // Another computer, on its own connection, deletes the bank's only entry or changes it
    // as it loaded it (at edit count 0).
    std::unique_ptr<Database> other = b.t.openAnother();
    if (deleted) {
        // The statement returns the number of rows it touched: exactly one, so the entry was there
        // to delete.
        QCOMPARE(other->run("delete from BStat where BID = 1 and Nbr = 1"), 1);
    } else {
        BankEntry theirs{BankEntryKind::Deposit, 1, 1, QDate::currentDate(), "Theirs", 500};
        // Held says that number 1 is an existing entry to change; Proposed, used for the first
        // save, is for a new one.
        QVERIFY(!BankAccounts(*other).saveEntry(theirs, NumberUse::Held));
    }

    QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(screen, "Text6"));
    auto *amount = child<QLineEdit>(screen, "Text7");
    // Emptied first, because typed digits would be added to the 1000 already there.
    amount->clear();
    typeEntry(screen, " changed here", "800", "cmdDSave");
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QString("This entry was changed or deleted on another computer "
                                        "after it was loaded here. Nothing was saved: load it "
                                        "again from the list."));
    QCOMPARE(boxes.last().title, QString("Bank Ledger"));
    QCOMPARE(boxes.last().icon, MessageIcon::Error);
    // The focus goes to the list, where the message sends the user to load the entry again.
    QCOMPARE(QApplication::focusWidget(), deposits);
    const Rows rows = b.db.rows("select Detail, Deposite, Bal from BStat");
    if (deleted) {
        // The refused save must not put the deleted entry back, and the list and balance are
        // refreshed to show that it is gone.
        QVERIFY(rows.empty());
        QCOMPARE(deposits->model()->rowCount(), 0);
        QCOMPARE(child<QLabel>(screen, "lblDBalance")->text(), QString("0"));
        return;
    }
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(toText(rows.front().value(0)), QString("Theirs"));
    QCOMPARE(toNumber(rows.front().value(1)), 500.0);
    QCOMPARE(cell(deposits, 0, 3), QString("Theirs"));
    // The screen shows the other computer's 500 and neither its own 800 nor the 1000 it had
    // loaded.
    QCOMPARE(child<QLabel>(screen, "lblDBalance")->text(), QString("500.00"));

    // Loaded again, the entry takes this screen's change.
    deposits->setCurrentIndex(deposits->model()->index(0, 2));
    QTest::keyClick(deposits, Qt::Key_Return);
    QCOMPARE(child<QPlainTextEdit>(screen, "Text6")->toPlainText(), QString("Theirs"));
    amount->setText("800");
    child<QPushButton>(screen, "cmdDSave")->click();
    // Still the one message from before: after loading again the copy is current, and the save is
    // accepted in silence.
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(toNumber(b.db.scalar("select Deposite from BStat where Nbr = 1")), 800.0);
}

QTEST_MAIN(tst_frmbank)
#include "tst_frmbank.moc"
