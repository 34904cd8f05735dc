// Expenses and their heads: the head read from a list's text, saving and its refusals,
// the list from a day on, the search by period and head, the report's lines.
#include "common/TestDatabase.h"

#include "accounts/Expenses.h"
#include "foundation/Database.h"

#include <QRegularExpression>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

// Runs the query and counts the rows it really returns, so the SQL and its bound values are tested
// together.
int count(Database &db, const BoundQuery &q)
{
    return int(db.rows(q.sql, q.values).size());
}

// Adds an expense as the screen's Save does; the number it got, or 0 when refused.
qint64 add(ExpenseBook &book, const QDate &date, const QString &head, const QString &details,
           const QString &amount)
{
    // The input goes in with number 0, and add writes the number it gave into e.sno. A Check that
    // holds something is a refusal, which is why true leads to 0 here.
    ExpenseInput e{0, date, head, details, amount};
    return book.add(e) ? 0 : e.sno;
}

// Heads 1 Rent and 2 Salaries; expenses 1 to 4 over March and April 2026, the last
// under head 7, which has no head (a row from before expenses were held to the list).
void addExpenses(ExpenseBook &book, Database &db)
{
    // The heads come first, since add refuses an expense whose head is not in the list.
    book.saveHead(1, "Rent");
    book.saveHead(2, "Salaries");
    add(book, QDate(2026, 3, 31), "1     Rent", "March rent", "40000");
    add(book, QDate(2026, 4, 1), "1     Rent", "April rent", "45000");
    add(book, QDate(2026, 4, 2), "2     Salaries", "Staff", "60000");
    // Written straight into the table because add would refuse head 7. The fixed number 4 counts
    // on the three adds above having taken 1 to 3.
    db.run("insert into Expenses (SNO, Dat, EHead, HName, Details, Amount)"
           " values (4, ?, 7, 'Fuel', 'Petrol', 1500)",
           {QDate(2026, 4, 30)});
}

} // namespace

// The tests go through ExpenseBook as the screen would and then read the tables with plain SQL, so
// that a wrong write is not hidden by a matching wrong read. Where two counters are needed, a
// second connection to the same database plays the other one.
class tst_expenses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headText_data();
    void headText();
    void refusals_data();
    void refusals();
    void changingALoadedExpense();
    void twoCountersAddingKeepBoth();
    void changedMeanwhileIsRefused_data();
    void changedMeanwhileIsRefused();
    void listFromADay();
    void search_data();
    void search();
    void heads();
};

void tst_expenses::headText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("list item") << "12     Rent" << true << qint64(12) << "Rent";
    // The number of blanks between code and name is not fixed: four are read as well as the five a
    // list item has.
    QTest::newRow("typed, four blanks") << "7    Fuel" << true << qint64(7) << "Fuel";
    QTest::newRow("three digits") << "100     Tea & Snacks" << true << qint64(100)
                                  << "Tea & Snacks";
    // A code alone is valid and leaves the name empty.
    QTest::newRow("code only") << "7" << true << qint64(7) << "";
    // Text that does not start with a code is not valid; the 0 and the empty name only fill the
    // columns and are not compared.
    QTest::newRow("a name only") << "Fuel" << false << qint64(0) << "";
}

void tst_expenses::headText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, code);
    QFETCH(QString, name);
    const ExpenseHeadText head = parseHeadText(text);
    QCOMPARE(head.valid, valid);
    // Code and name are checked only for valid text: what they hold otherwise is no part of what
    // is promised.
    if (valid) {
        QCOMPARE(head.code, code);
        QCOMPARE(head.name, name);
    }
}

void tst_expenses::refusals_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QDate>("date");
    // A day well inside the allowed range, so that in the rows using it the date cannot be what is
    // refused.
    const QDate day(2026, 4, 1);
    // Blanks alone count as no head, and the next row gets the same message for a name without its
    // code.
    QTest::newRow("no head") << "   "
                             << "x"
                             << "5"
                             << "Enter expense head Please"
                             << "Text3" << day;
    QTest::newRow("head without a code") << "Fuel"
                                         << "x"
                                         << "5"
                                         << "Enter expense head Please"
                                         << "Text3" << day;
    QTest::newRow("no details") << "1     Rent"
                                << ""
                                << "5"
                                << "Enter Details Please"
                                << "Text4" << day;
    QTest::newRow("no amount") << "1     Rent"
                               << "x"
                               << ""
                               << "Enter Amount Please"
                               << "Text5" << day;
    // The comma is refused and not skipped or taken as a decimal point, so "1,000" can become
    // neither 1000 nor 1.
    QTest::newRow("amount with a separator")
        << "1     Rent"
        << "x"
        << "1,000"
        << "Amount \"1,000\" is not a number. Type digits only, with no separators or letters."
        << "Text5" << day;
    // Twice the limit of 1000000000000. The text is a proper number, so the message is about its
    // size and not its form.
    QTest::newRow("amount beyond the books")
        << "1     Rent"
        << "x"
        << "2000000000000"
        << "Amount of 2000000000000 is beyond the largest amount the books take (1000000000000)."
        << "Text5" << day;
    // A minus sign is treated like any other character that is not a digit, and the message is the
    // one for text that is no number.
    QTest::newRow("negative amount")
        << "1     Rent"
        << "x"
        << "-500"
        << "Amount \"-500\" is not a number. Type digits only, with no separators or letters."
        << "Text5" << day;
    // The head box takes typing: a code the head list does not have would leave the
    // expense out of the cash book.
    QTest::newRow("head not in the list")
        << "9    Petrol"
        << "x"
        << "5"
        << "Expense head 9 is not in the list of heads. Choose a head from the list, or add it "
           "under \"Expense Head\" first."
        << "Combo3" << day;
    // One day before the first date allowed; the row after it is one day past the last. Together
    // they hold both edges of the range.
    QTest::newRow("date before the books")
        << "1     Rent"
        << "x"
        << "5"
        << "The date 31-Dec-1899 is outside the dates the books take (01-Jan-1900 to 31-Dec-2200)."
        << "DTP" << QDate(1899, 12, 31);
    QTest::newRow("date after the books")
        << "1     Rent"
        << "x"
        << "5"
        << "The date 01-Jan-2201 is outside the dates the books take (01-Jan-1900 to 31-Dec-2200)."
        << "DTP" << QDate(2201, 1, 1);
}

void tst_expenses::refusals()
{
    QFETCH(QString, head);
    QFETCH(QString, details);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QDate, date);
    TestDatabase t;
    ExpenseBook book(t.db());
    // Head 1 is the only head, so the row with head 9 is refused for its head while the others,
    // where they name head 1, fail on the field they are about.
    book.saveHead(1, "Rent");
    ExpenseInput e{0, date, head, details, amount};
    const Check refusal = book.add(e);
    // Checked before the refusal is read: without one, the pointer access below would have nothing
    // to point at.
    QVERIFY(refusal);
    QCOMPARE(refusal->text, message);
    QCOMPARE(refusal->title, QString("Expenses"));
    QCOMPARE(refusal->focus, focus);
    // The refused expense left no row, and the good one saved next gets number 1, so the refusal
    // used up no number either.
    QCOMPARE(t.db().scalar("select count(*) from Expenses").toInt(), 0);
    // A change is held to the same checks.
    QCOMPARE(add(book, QDate(2026, 4, 1), "1     Rent", "Rent", "100"), qint64(1));
    // The same bad input is now aimed at the expense just saved. The equal message shows that the
    // field check refuses it, before any question of who changed it last.
    e.sno = 1;
    const Check changed = book.change(e);
    QVERIFY(changed);
    QCOMPARE(changed->text, message);
    // The amount is still the 100 of the good save, so the refused change wrote nothing.
    QCOMPARE(toNumber(t.db().scalar("select Amount from Expenses where SNO = 1")), 100.0);
}

void tst_expenses::changingALoadedExpense()
{
    TestDatabase t;
    Database &db = t.db();
    ExpenseBook book(db);
    // An empty table proposes 1.
    QCOMPARE(book.nextNumber(), qint64(1));
    book.saveHead(7, "Fuel");
    QCOMPARE(add(book, QDate(2026, 4, 1), "7    Fuel", "Petrol", "1500"), qint64(1));
    // Loaded, changed and saved: the same expense, its head's name as the list has it.
    std::optional<ExpenseInput> loaded = book.expense(1);
    QVERIFY(loaded);
    // The head comes back as one text, code and name together, in the form parseHeadText reads, so
    // a loaded expense can be saved without touching the box.
    QCOMPARE(loaded->head, QString("7    Fuel"));
    QCOMPARE(loaded->amount, QString("1500"));
    // A new expense starts at edit count 0. The count travels with the loaded copy and is what a
    // later change or deletion is held against.
    QCOMPARE(loaded->version, 0);
    loaded->date = QDate(2026, 4, 2);
    // The code is right but the name is not the list's. The code decides, and the name stored is
    // looked up: the row read below says Fuel.
    loaded->head = "7     Petrol";
    loaded->details = "Petrol, two cans";
    loaded->amount = "1750";
    QVERIFY(!book.change(*loaded));
    // The change raises the count in the caller's copy as well, from 0 to 1. Without that the
    // second save further down would be taken for a stale copy and refused.
    QCOMPARE(loaded->version, 1);
    const Rows rows = db.rows("select SNO, Dat, EHead, HName, Details, Amount from Expenses");
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(toDate(rows[0].value(1)), QDate(2026, 4, 2));
    QCOMPARE(toWhole(rows[0].value(2)), qint64(7));
    QCOMPARE(toText(rows[0].value(3)), QString("Fuel"));
    QCOMPARE(toText(rows[0].value(4)), QString("Petrol, two cans"));
    QCOMPARE(toNumber(rows[0].value(5)), 1750.0);
    // A change keeps the expense's own number and takes no new one, so 2 is still the next.
    QCOMPARE(book.nextNumber(), qint64(2));
    // Saved again as it is: nothing changes but its edit count.
    QVERIFY(!book.change(*loaded));
    QCOMPARE(db.scalar("select count(*) from Expenses").toInt(), 1);
    // Renaming the head keeps the name the expense was saved with.
    QVERIFY(!book.saveHead(7, "Fuel & Oil"));
    // HName is a copy made when the expense is saved, so the expense still says Fuel while the
    // head list has the new name.
    QCOMPARE(toText(db.scalar("select HName from Expenses where SNO = 1")), QString("Fuel"));
    QCOMPARE(toText(db.scalar("select HName from ExpHead where EHead = 7")), QString("Fuel & Oil"));
    // A fraction comes back as stored, so that saving it unchanged keeps it.
    QCOMPARE(add(book, QDate(2026, 4, 3), "7    Fuel", "Oil", "504.50"), qint64(2));
    // The amount is stored as a number and not as the typed text, so the trailing zero of 504.50
    // is gone while the value is kept.
    QCOMPARE(book.expense(2)->amount, QString("504.5"));
    // Deleting: a number no expense has changes nothing.
    QVERIFY(!book.exists(9));
    // Removing a number that does not exist reports a refusal; it does not pass as done.
    QVERIFY(book.remove(9, 0));
    // The count in loaded is still current after the changes above, because each accepted change
    // updates it. Expense 2 is the one row left.
    QVERIFY(!book.remove(1, loaded->version));
    QCOMPARE(db.scalar("select count(*) from Expenses").toInt(), 1);
}

// Counter A opens the screen (proposed number 1), counter B saves 750, then A saves 500:
// both are kept, each under its own number.
void tst_expenses::twoCountersAddingKeepBoth()
{
    TestDatabase t;
    Database &db = t.db();
    // A second connection to the same database stands for counter B.
    const std::unique_ptr<Database> other = t.openAnother();
    ExpenseBook here(db), there(*other);
    here.saveHead(1, "Rent");
    // A reads its number before B saves, which is what makes the two counters want the same one.
    const qint64 proposed = here.nextNumber();
    QCOMPARE(proposed, qint64(1));
    QCOMPARE(add(there, QDate(2026, 4, 1), "1     Rent", "B's rent", "750"), qint64(1));
    // Here the input carries the stale proposal 1. It is only a proposal: add finds it taken,
    // saves under 2 and writes that number back into mine.
    ExpenseInput mine{proposed, QDate(2026, 4, 1), "1     Rent", "A's rent", "500"};
    QVERIFY(!here.add(mine));
    QCOMPARE(mine.sno, qint64(2));
    const Rows rows = db.rows("select SNO, Details, Amount from Expenses order by SNO");
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(toNumber(rows[0].value(2)), 750.0);
    QCOMPARE(toNumber(rows[1].value(2)), 500.0);
    // Both amounts count, 750 + 500 = 1250, read through A's connection although B wrote one of
    // them.
    QCOMPARE(here.listTotal(QDate(2026, 4, 1)), QString("1250.00"));
}

void tst_expenses::changedMeanwhileIsRefused_data()
{
    QTest::addColumn<bool>("thereDeletes"); // else it changes the expense
    QTest::addColumn<bool>("hereDeletes");  // else it saves its change
    QTest::newRow("changed there, changed here") << false << false;
    QTest::newRow("deleted there, changed here") << true << false;
    QTest::newRow("changed there, deleted here") << false << true;
}

// Counters A and B load the same expense; B changes or deletes it first. A's change or
// deletion is refused and writes nothing: B's stands.
void tst_expenses::changedMeanwhileIsRefused()
{
    QFETCH(bool, thereDeletes);
    QFETCH(bool, hereDeletes);
    TestDatabase t;
    Database &db = t.db();
    const std::unique_ptr<Database> other = t.openAnother();
    ExpenseBook here(db), there(*other);
    here.saveHead(1, "Rent");
    QCOMPARE(add(here, QDate(2026, 4, 1), "1     Rent", "Rent", "100"), qint64(1));
    // Both copies are loaded before either counter writes, so both hold edit count 0. Loading A's
    // after B's save would make it current and nothing would be refused.
    std::optional<ExpenseInput> mine = here.expense(1), theirs = there.expense(1);
    QVERIFY(mine && theirs);

    theirs->amount = "750";
    // B's copy is current, so this goes through. A change raises the stored count to 1, a deletion
    // takes the row away; A's count of 0 then matches nothing.
    QVERIFY(!(thereDeletes ? there.remove(1, theirs->version) : there.change(*theirs)));
    mine->amount = "500";
    const Check refusal = hereDeletes ? here.remove(1, mine->version) : here.change(*mine);
    QVERIFY(refusal);
    QVERIFY2(refusal->text.contains("changed or deleted on another computer"),
             qPrintable(refusal->text));
    QCOMPARE(refusal->title, QString("Expenses"));
    // The refusal points at the list and not at a field: what was typed is not at fault, the
    // expense has to be loaded again.
    QCOMPARE(refusal->focus, QString("AsGrd"));
    const Rows rows = db.rows("select Amount from Expenses");
    // After B's deletion there must be no row, as A's save must not bring the expense back.
    // Otherwise B's 750 stands against both A's 500 and A's deletion.
    QCOMPARE(rows.size(), size_t(thereDeletes ? 0 : 1));
    if (!thereDeletes)
        QCOMPARE(toNumber(rows[0].value(0)), 750.0);
}

void tst_expenses::listFromADay()
{
    TestDatabase t;
    Database &db = t.db();
    ExpenseBook book(db);
    addExpenses(book, db);
    // From the first of April: the expense of 31 March is neither listed nor counted.
    const BoundQuery list = book.listQuery(QDate(2026, 4, 1));
    const Rows rows = db.rows(list.sql, list.values);
    QCOMPARE(rows.size(), size_t(3));
    // The list starts with expense 2, the oldest of April, and ends with expense 4.
    QCOMPARE(toWhole(rows.front().value(0)), qint64(2));
    QCOMPARE(toText(rows.back().value(2)), QString("7")); // listed though head 7 does not exist
    // 45,000 + 60,000 + 1,500 = 106,500: the total takes in the same rows as the list, the one
    // without a head included.
    QCOMPARE(book.listTotal(QDate(2026, 4, 1)), QString("106500.00"));
    // With no expense from the day on, the total is a written zero and not an empty text.
    QCOMPARE(book.listTotal(QDate(2026, 5, 1)), QString("0.00"));
}

void tst_expenses::search_data()
{
    QTest::addColumn<bool>("byDate");
    QTest::addColumn<bool>("byHead");
    QTest::addColumn<QString>("head");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("dateLine");
    QTest::addColumn<QString>("headLine");
    // 40,000 + 45,000 + 60,000 + 1,500 = 146,500. Without a head criterion the expense under the
    // missing head 7 is found too.
    QTest::newRow("everything") << false << false << "" << 4 << "146500.00"
                                << "Date  : All"
                                << "Exp. Head  : All";
    // There are expenses on 1 and on 30 April and both are counted, so the period includes both of
    // its ends.
    QTest::newRow("April") << true << false << "" << 3 << "106500.00"
                           << "Date  : From : 01-Apr-2026   To : 30-Apr-2026"
                           << "Exp. Head  : All";
    QTest::newRow("Rent") << false << true << "1     Rent" << 2 << "85000.00"
                          << "Date  : All"
                          << "Exp. Head  : 1     Rent";
    QTest::newRow("Rent in April") << true << true << "1     Rent" << 1 << "45000.00"
                                   << "Date  : From : 01-Apr-2026   To : 30-Apr-2026"
                                   << "Exp. Head  : 1     Rent";
}

void tst_expenses::search()
{
    QFETCH(bool, byDate);
    QFETCH(bool, byHead);
    QFETCH(QString, head);
    QFETCH(int, rows);
    QFETCH(QString, total);
    QFETCH(QString, dateLine);
    QFETCH(QString, headLine);
    TestDatabase t;
    Database &db = t.db();
    ExpenseBook book(db);
    addExpenses(book, db);
    // The dates are filled in even when byDate is off, and must then have no effect: "everything"
    // still finds the expense of 31 March.
    const ExpenseCriteria criteria{byDate, QDate(2026, 4, 1), QDate(2026, 4, 30), byHead, head};
    const BoundQuery query = book.searchQuery(criteria);
    QCOMPARE(count(db, query), rows);
    QCOMPARE(book.searchTotal(criteria), total);
    // Taking the first row is possible because each data row expects at least one, and the count
    // was compared just above.
    const QString firstDate = toText(db.rows(query.sql, query.values).front().value(1));
    QVERIFY2(QRegularExpression("^\\d\\d-(Mar|Apr)-2026$").match(firstDate).hasMatch(),
             qPrintable(firstDate));
    // The report has to use the very query of the search, so that paper and screen show the same
    // expenses. The first two texts it sets are the date line and the head line, in that order.
    const ReportRequest report = book.report(criteria, true);
    QCOMPARE(report.layout, QString("rptExp"));
    QCOMPARE(report.query, query.sql);
    QCOMPARE(report.set.at(0).second.toString(), dateLine);
    QCOMPARE(report.set.at(1).second.toString(), headLine);
}

void tst_expenses::heads()
{
    TestDatabase t;
    Database &db = t.db();
    ExpenseBook book(db);
    QCOMPARE(book.nextHeadNumber(), qint64(1));
    // A name of blanks alone counts as empty. Number 1 stays free for the save that follows.
    const Check empty = book.saveHead(1, "   ");
    QVERIFY(empty);
    QCOMPARE(empty->text, QString("Enter Expense Head name please."));
    QCOMPARE(empty->title, QString("Head Name "));
    QCOMPARE(empty->icon, MessageIcon::Warning);
    // Blanks around the name are cut off before it is stored, as the list read below shows.
    QVERIFY(!book.saveHead(1, "  Shop Rent  "));
    // The apostrophe would end a text pasted into SQL; the name has to come back whole.
    QVERIFY(!book.saveHead(2, "O'Brien Repairs"));
    QCOMPARE(book.nextHeadNumber(), qint64(3));
    const Rows heads = db.rows(ExpenseBook::headListQuery());
    QCOMPARE(heads.size(), size_t(2));
    QCOMPARE(toText(heads[0].value(1)), QString("Shop Rent"));
    QCOMPARE(toText(heads[1].value(1)), QString("O'Brien Repairs"));
    // A head in use stays; an unused one goes.
    QCOMPARE(add(book, QDate(2026, 4, 1), "1     Shop Rent", "x", "10"), qint64(1));
    // Expense 1 is under head 1, so its removal is refused. Head 2 has no expense and goes, which
    // leaves one head in the search list.
    QVERIFY(book.removeHead(1));
    QVERIFY(!book.removeHead(2));
    QCOMPARE(db.rows(ExpenseBook::searchHeadListQuery()).size(), size_t(1));
}

QTEST_GUILESS_MAIN(tst_expenses)
#include "tst_expenses.moc"
