// The expenses screen driven with keys inside the real main window: saving an expense
// from the keyboard, refusals, loading, changing and deleting, rights, the search and
// its report, the heads.
#include "common/ProgramDriver.h"

#include "accounts/screens/frmExpenses.h"
#include "foundation/Database.h"
#include "foundation/screens/ReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace celvano;
using namespace celvano::test;

namespace {

// TestBench comes first among the bases so that it is fully built before ProgramDriver receives
// db. The constructor fills the head table and settles the rights before openScreen is called, so
// the screen starts from both.
struct Program : TestBench, ProgramDriver
{
    frmExpenses *screen = nullptr;

    explicit Program(const Rights &rights = {true, true, true, true}) : ProgramDriver(db)
    {
        // Heads 1 and 2 exist in every test here. That is why the next free head number is 3 and
        // why the head list opens on Rent.
        db.run("insert into ExpHead (EHead, HName) values (1, 'Rent'), (2, 'Salaries')");
        grantEveryRight();
        // The order matters: grantEveryRight comes first and the test's own rights then replace
        // those of the expenses section. Put the other way round, the restricted case would be
        // lost.
        state.SectionRights[ExpensesSection] = rights;
        state.SectionRights[ExpensesSection].save = true; // the menu asks for it
    }
    frmExpenses *openScreen()
    {
        screen = open<frmExpenses>("frmExpenses");
        QApplication::setActiveWindow(screen);
        return screen;
    }
    // Looks up a widget by object name below the open screen, so openScreen must come first. A
    // wrong name or type gives null, which the callers use without a check.
    template <class T> T *child(const char *name) { return screen->findChild<T *>(name); }
    QPushButton *button(const char *name) { return child<QPushButton>(name); }
    QTabWidget *tabs() { return child<QTabWidget>("SSTab1"); }
    int rows(const char *grid) { return child<QTableView>(grid)->model()->rowCount(); }
    QWidget *focused() { return QApplication::focusWidget(); }
};

void enter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace

class tst_frmexpenses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savingFromTheKeyboard();
    void refusals_data();
    void refusals();
    void loadingChangingAndDeleting();
    void anotherCounterSavesMeanwhile();
    void changeRefusedAfterAnotherCounterChangedIt();
    void rights();
    void searchAndReport();
    void heads();
};

// Walks the whole entry by keyboard, in the order date, head, details, amount, Save, Clear. Each
// key goes to whichever widget has the focus, so a break in the focus chain fails at the step
// where it happens.
void tst_frmexpenses::savingFromTheKeyboard()
{
    Program p;
    frmExpenses *s = p.openScreen();
    QVERIFY(s);
    QCOMPARE(s->windowTitle(), QString("Expenses Details"));
    // The table is empty, so the first number proposed is 1.
    QCOMPARE(p.child<QLineEdit>("Text1")->text(), QString("1"));
    QCOMPARE(p.child<QComboBox>("Combo3")->currentText(), QString("1     Rent"));
    // The list's period starts on the first of a month, whatever day the test runs.
    QCOMPARE(p.child<QDateEdit>("DTS")->date().day(), 1);
    QCOMPARE(p.child<QLineEdit>("Text2")->text(), QString("3"));

    QCOMPARE(p.focused(), p.child<QWidget>("DTP"));
    enter(p.child<QWidget>("DTP"));
    auto *head = p.child<QComboBox>("Combo3");
    // The head list is editable, so the focus may sit on the line edit inside it and not on the
    // box itself. Both are accepted.
    QVERIFY(p.focused() == head || head->isAncestorOf(p.focused()));
    enter(p.focused());
    QCOMPARE(p.focused(), p.child<QWidget>("Text4"));
    QTest::keyClicks(p.focused(), "Shop rent");
    // Tab leaves the details field, where the other steps use Return.
    QTest::keyClick(p.focused(), Qt::Key_Tab);
    QCOMPARE(p.focused(), p.child<QWidget>("Text5"));
    // The x is dropped while typing, leaving 45000, which is the amount read back from the table
    // below.
    QTest::keyClicks(p.focused(), "45x000"); // digits only
    enter(p.focused());
    QCOMPARE(p.focused(), p.button("cmdSave"));
    enter(p.focused());
    QCOMPARE(p.boxes.count(), 0);
    QCOMPARE(p.focused(), p.button("cmdClear"));
    // The head chosen as one text is stored in two columns, its number in EHead and its name in
    // HName, so both are read back.
    const Row saved =
        p.db.rows("select SNO, Dat, EHead, HName, Details, Amount from Expenses").front();
    QCOMPARE(toDate(saved.value(1)), QDate::currentDate());
    QCOMPARE(toWhole(saved.value(2)), qint64(1));
    QCOMPARE(toText(saved.value(3)), QString("Rent"));
    QCOMPARE(toText(saved.value(4)), QString("Shop rent"));
    QCOMPARE(toNumber(saved.value(5)), 45000.0);
    QCOMPARE(p.rows("AsGrd"), 1);
    QCOMPARE(p.child<QLabel>("Label3")->text(), QString("45000.00"));
    // Save again before Clear: the expense is saved already, nothing is written.
    enter(p.button("cmdSave"));
    QCOMPARE(p.boxes.last().text, QString("Record already saved."));
    QCOMPARE(p.focused(), p.button("cmdClear"));
    // The count shows that no second row was added, and the sum that the first one kept its
    // amount.
    QCOMPARE(p.db.scalar("select count(*) from Expenses").toInt(), 1);
    QCOMPARE(toNumber(p.db.scalar("select sum(Amount) from Expenses")), 45000.0);
    enter(p.button("cmdClear"));
    // Clear starts the next entry: the number moves on from 1 to 2, the details are emptied and
    // the focus returns to the date.
    QCOMPARE(p.child<QLineEdit>("Text1")->text(), QString("2"));
    QVERIFY(p.child<QPlainTextEdit>("Text4")->toPlainText().isEmpty());
    QCOMPARE(p.focused(), p.child<QWidget>("DTP"));
}

void tst_frmexpenses::refusals_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("tab");
    // Each case leaves exactly one field empty, so the message can be tied to that field. A
    // missing head sends the user to the heads tab, index 2, where a new one can be typed into
    // Text3; the other two stay on the entry tab, index 0.
    QTest::newRow("no head") << ""
                             << "x"
                             << "5"
                             << "Enter expense head Please"
                             << "Text3" << 2;
    QTest::newRow("no details") << "1     Rent"
                                << ""
                                << "5"
                                << "Enter Details Please"
                                << "Text4" << 0;
    QTest::newRow("no amount") << "1     Rent"
                               << "x"
                               << ""
                               << "Enter Amount Please"
                               << "Text5" << 0;
}

void tst_frmexpenses::refusals()
{
    QFETCH(QString, head);
    QFETCH(QString, details);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(int, tab);
    Program p;
    p.openScreen();
    // The screen opens with Rent already chosen, so the empty head has to be set on purpose. The
    // same call sets the valid head in the other cases.
    p.child<QComboBox>("Combo3")->setEditText(head);
    p.child<QPlainTextEdit>("Text4")->setPlainText(details);
    p.child<QLineEdit>("Text5")->setText(amount);
    enter(p.button("cmdSave"));
    // Exactly one message, so the save stops at the first empty field, and the count at the end
    // shows that nothing was written.
    QCOMPARE(p.boxes.count(), 1);
    QCOMPARE(p.boxes.last().text, message);
    QCOMPARE(p.boxes.last().title, QString("Expenses"));
    QCOMPARE(p.tabs()->currentIndex(), tab);
    QCOMPARE(p.focused(), p.child<QWidget>(qPrintable(focus)));
    QCOMPARE(p.db.scalar("select count(*) from Expenses").toInt(), 0);
}

void tst_frmexpenses::loadingChangingAndDeleting()
{
    Program p;
    const QDate today = QDate::currentDate();
    p.db.run("insert into Expenses (SNO, Dat, EHead, HName, Details, Amount) values"
             " (1, ?, 1, 'Rent', 'Rent', 100), (2, ?, 2, 'Salaries', 'Staff', 200)",
             {today, today});
    p.openScreen();
    auto *list = p.child<QTableView>("AsGrd");
    QCOMPARE(p.rows("AsGrd"), 2);
    list->setFocus();
    // Row index 1 is the second expense, number 2. The current cell decides which expense Return
    // loads.
    list->setCurrentIndex(list->model()->index(1, 1));
    enter(list); // loads the chosen expense, as Edit does
    QCOMPARE(p.child<QLineEdit>("Text1")->text(), QString("2"));
    // A loaded head is shown with four spaces after its number, while the list's own entries, such
    // as Rent above, have five. The comparison is exact, so the two forms must not be mixed up.
    QCOMPARE(p.child<QComboBox>("Combo3")->currentText(), QString("2    Salaries"));
    QCOMPARE(p.child<QLineEdit>("Text5")->text(), QString("200"));
    p.child<QLineEdit>("Text5")->setText("250");
    enter(p.button("cmdSave"));
    // Saving a loaded expense updates its own row. The count of 2 checked after the refused delete
    // confirms that no third row was added.
    QCOMPARE(toNumber(p.db.scalar("select Amount from Expenses where SNO = 2")), 250.0);
    // The head name must survive the save although only the amount was edited, so it is taken
    // correctly from the four-space form too.
    QCOMPARE(toText(p.db.scalar("select HName from Expenses where SNO = 2")), QString("Salaries"));

    // The answer has to be set before the key press, since the question is asked and answered
    // while the click is being handled.
    p.boxes.answer(false);
    enter(p.button("cmdDelete"));
    QCOMPARE(p.boxes.last().text, QString("Are you sure to delete this record?"));
    // No is the default button, so a stray Return does not delete.
    QVERIFY(!p.boxes.last().defaultYes);
    QCOMPARE(p.db.scalar("select count(*) from Expenses").toInt(), 2);
    p.boxes.answer(true);
    enter(p.button("cmdDelete"));
    QCOMPARE(p.db.scalar("select count(*) from Expenses").toInt(), 1);
    QCOMPARE(p.rows("AsGrd"), 1);
    QCOMPARE(p.child<QLineEdit>("Text1")->text(), QString("2")); // the highest left, plus one
    // A number no expense has: nothing is asked.
    const int asked = p.boxes.count();
    enter(p.button("cmdDelete"));
    QCOMPARE(p.boxes.count(), asked);
}

// The screen proposes number 1; another computer saves an expense of 750 (it gets 1);
// this screen's 500 is then saved too, under number 2, which the screen shows.
void tst_frmexpenses::anotherCounterSavesMeanwhile()
{
    Program p;
    p.openScreen();
    QCOMPARE(p.child<QLineEdit>("Text1")->text(), QString("1"));
    // A second connection to the same database plays the other computer. Its insert happens after
    // this screen has read the next number, so the proposed 1 is already taken when Save is
    // pressed.
    const std::unique_ptr<Database> other = p.t.openAnother();
    other->run("insert into Expenses (SNO, Dat, EHead, HName, Details, Amount)"
               " values (1, ?, 2, 'Salaries', 'Staff', 750)",
               {QDate::currentDate()});
    p.child<QPlainTextEdit>("Text4")->setPlainText("Shop rent");
    p.child<QLineEdit>("Text5")->setText("500");
    enter(p.button("cmdSave"));
    // The clash of numbers is settled without a message: the number is fixed when the row is
    // saved, not when it is proposed.
    QCOMPARE(p.boxes.count(), 0);
    // Sorted by number, the other computer's 750 comes first as 1 and this screen's 500 second as
    // 2, so neither amount has replaced the other.
    const Rows rows = p.db.rows("select SNO, Amount from Expenses order by SNO");
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(toNumber(rows[0].value(1)), 750.0);
    QCOMPARE(toNumber(rows[1].value(1)), 500.0);
    QCOMPARE(p.child<QLineEdit>("Text1")->text(), QString("2"));
    QCOMPARE(p.rows("AsGrd"), 2);
    // The list is read again after the save and takes in the other computer's row: 750 + 500 =
    // 1250.
    QCOMPARE(p.child<QLabel>("Label3")->text(), QString("1250.00"));
}

// An expense loaded here and changed by another computer before this one saves: the
// save is refused, the other's change stands and the list shows it.
void tst_frmexpenses::changeRefusedAfterAnotherCounterChangedIt()
{
    Program p;
    p.db.run("insert into Expenses (SNO, Dat, EHead, HName, Details, Amount) values"
             " (1, ?, 1, 'Rent', 'Rent', 100)",
             {QDate::currentDate()});
    p.openScreen();
    auto *list = p.child<QTableView>("AsGrd");
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 1));
    enter(list);
    QCOMPARE(p.child<QLineEdit>("Text5")->text(), QString("100"));
    const std::unique_ptr<Database> other = p.t.openAnother();
    // Ver is raised together with the amount, so the row no longer matches the one loaded here
    // with 100.
    other->run("update Expenses set Amount = 750, Ver = Ver + 1 where SNO = 1");
    p.child<QLineEdit>("Text5")->setText("500");
    enter(p.button("cmdSave"));
    QCOMPARE(p.boxes.count(), 1);
    QVERIFY2(p.boxes.last().text.contains("changed or deleted on another computer"),
             qPrintable(p.boxes.last().text));
    // The 500 typed here must appear nowhere: the amount stays 750, and the refused change is not
    // added as a new row either.
    QCOMPARE(toNumber(p.db.scalar("select Amount from Expenses")), 750.0);
    QCOMPARE(p.db.scalar("select count(*) from Expenses").toInt(), 1);
    // Column 6 of the list holds the amount. Reading 750 there shows that the list was refreshed
    // after the refusal and not left at 100.
    QCOMPARE(list->model()->index(0, 6).data().toDouble(), 750.0);
    // The focus goes to the list, from where Return can load the changed expense again.
    QCOMPARE(p.focused(), list);
}

void tst_frmexpenses::rights()
{
    // Only the first right is given. Save must stay enabled, while editing, deleting, searching
    // and reporting are all closed.
    Program p({true, false, false, false});
    p.db.run("insert into Expenses (SNO, Dat, EHead, HName, Details, Amount) values"
             " (1, ?, 1, 'Rent', 'Rent', 100)",
             {QDate::currentDate()});
    p.openScreen();
    QVERIFY(p.button("cmdSave")->isEnabled());
    for (const char *name : {"cmdEdit", "cmdDelete", "cmdPrint", "cmdShowList", "cmdReport"})
        QVERIFY2(!p.button(name)->isEnabled(), name);
    auto *list = p.child<QTableView>("AsGrd");
    // A double click is another way to load an expense and does not pass through the disabled Edit
    // button, so it is tried separately. Mouse events of a table go to its viewport, at the centre
    // of the wanted cell.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualRect(list->model()->index(0, 1)).center());
    // Expense 1 is in the table, so 2 is the number proposed for a new one. Had the double click
    // loaded the row, 1 would stand here.
    QCOMPARE(p.child<QLineEdit>("Text1")->text(), QString("2")); // nothing loaded
}

void tst_frmexpenses::searchAndReport()
{
    Program p;
    // Two expenses under Rent lie on either side of the month's end and one is under Salaries, so
    // the head filter and the date filter each remove a different row.
    p.db.run("insert into Expenses (SNO, Dat, EHead, HName, Details, Amount) values"
             " (1, '2026-03-31', 1, 'Rent', 'March', 100), (2, '2026-04-02', 1, 'Rent', 'April',"
             " 150), (3, '2026-04-03', 2, 'Salaries', 'Staff', 900)");
    p.openScreen();
    enter(p.button("cmdPrint"));
    QCOMPARE(p.tabs()->currentIndex(), 1);
    // Each filter takes effect only when its box is ticked. Until then its fields are disabled, as
    // checked here for the first date and the head.
    QVERIFY(!p.child<QDateEdit>("DT1")->isEnabled());
    QVERIFY(!p.child<QComboBox>("Combo1")->isEnabled());
    QTest::keyClick(p.child<QCheckBox>("Check2"), Qt::Key_Space);
    QVERIFY(p.child<QComboBox>("Combo1")->isEnabled());
    QCOMPARE(p.child<QComboBox>("Combo1")->currentText(), QString("1     Rent"));
    enter(p.button("cmdShowList"));
    // By head alone, both Rent rows are found: 100 + 150 = 250.
    QCOMPARE(p.rows("MSS"), 2);
    QCOMPARE(p.child<QLabel>("Label4")->text(), QString("250.00"));
    // The head box stays ticked, so the two filters now work together. April removes the row of 31
    // March, and Rent still keeps out the Salaries row of 3 April.
    QTest::keyClick(p.child<QCheckBox>("Check1"), Qt::Key_Space);
    p.child<QDateEdit>("DT1")->setDate(QDate(2026, 4, 1));
    p.child<QDateEdit>("DT2")->setDate(QDate(2026, 4, 30));
    enter(p.button("cmdShowList"));
    QCOMPARE(p.rows("MSS"), 1);
    QCOMPARE(p.child<QTableView>("MSS")->model()->index(0, 2).data().toString(),
             QString("02-Apr-2026"));

    enter(p.button("cmdReport"));
    ReportPreview *preview = nullptr;
    // The preview is a window of its own and not a child of the screen, so it is looked for among
    // the top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<ReportPreview *>(w))
            preview = r;
    QVERIFY(preview);
    const QString text = preview->document().textDump();
    // The report must repeat the filters in its heading and total only the row they leave, 150,
    // not the 250 of the wider search.
    QVERIFY(text.contains("Date  : From : 01-Apr-2026   To : 30-Apr-2026"));
    QVERIFY(text.contains("Exp. Head  : 1     Rent"));
    QVERIFY(text.contains("TotAmount: 150"));
    preview->close();
}

void tst_frmexpenses::heads()
{
    Program p;
    p.openScreen();
    p.tabs()->setCurrentIndex(2);
    QCOMPARE(p.rows("MSExp"), 2);
    auto *name = p.child<QLineEdit>("Text3");
    name->setFocus();
    // The name is still empty, so Return must be refused with a message and add no head.
    enter(name);
    QCOMPARE(p.boxes.last().text, QString("Enter Expense Head name please."));
    QCOMPARE(p.boxes.last().title, QString("Head Name "));
    // The keys go straight to the same field after the refusal, and the new head receives number
    // 3, the next after the two from the constructor.
    QTest::keyClicks(name, "Fuel");
    enter(name); // Enter saves the head
    QCOMPARE(p.rows("MSExp"), 3);
    QCOMPARE(toText(p.db.scalar("select HName from ExpHead where EHead = 3")), QString("Fuel"));
    // The head lists of the other tabs take it at the next tab switch.
    p.tabs()->setCurrentIndex(0);
    QCOMPARE(p.child<QComboBox>("Combo3")->count(), 3);
    // Loading a head by Enter on the list and deleting an unused one by Delete.
    p.tabs()->setCurrentIndex(2);
    auto *heads = p.child<QTableView>("MSExp");
    heads->setFocus();
    // Row index 2 is the third head, Fuel, which no expense uses.
    heads->setCurrentIndex(heads->model()->index(2, 1));
    enter(heads);
    QCOMPARE(p.child<QLineEdit>("Text2")->text(), QString("3"));
    heads->setFocus();
    // Deleting a head asks first, so the yes is prepared before the key is pressed.
    p.boxes.answer(true);
    QTest::keyClick(heads, Qt::Key_Delete);
    // Back to the two heads from the constructor.
    QCOMPARE(p.db.scalar("select count(*) from ExpHead").toInt(), 2);
}

QTEST_MAIN(tst_frmexpenses)
#include "tst_frmexpenses.moc"
