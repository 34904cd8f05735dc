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

int count(Database &db, const BoundQuery &q)
{
    return int(db.rows(q.sql, q.values).size());
}

// Heads 1 Rent and 2 Salaries; expenses 1 to 4 over March and April 2026.
void addExpenses(ExpenseBook &book)
{
    book.saveHead(1, "Rent");
    book.saveHead(2, "Salaries");
    book.save({1, QDate(2026, 3, 31), "1     Rent", "March rent", "40000"});
    book.save({2, QDate(2026, 4, 1), "1     Rent", "April rent", "45000"});
    book.save({3, QDate(2026, 4, 2), "2     Salaries", "Staff", "60000"});
    book.save({4, QDate(2026, 4, 30), "7    Fuel", "Petrol", "1500"});
}

} // namespace

class tst_expenses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headText_data();
    void headText();
    void refusals_data();
    void refusals();
    void saveTwiceChangesTheSameExpense();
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
    QTest::newRow("typed, four blanks") << "7    Fuel" << true << qint64(7) << "Fuel";
    QTest::newRow("three digits") << "100     Tea & Snacks" << true << qint64(100)
                                  << "Tea & Snacks";
    QTest::newRow("code only") << "7" << true << qint64(7) << "";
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
    QTest::newRow("no head") << "   "
                             << "x"
                             << "5"
                             << "Enter expense head Please"
                             << "Text3";
    QTest::newRow("head without a code") << "Fuel"
                                         << "x"
                                         << "5"
                                         << "Enter expense head Please"
                                         << "Text3";
    QTest::newRow("no details") << "1     Rent"
                                << ""
                                << "5"
                                << "Enter Details Please"
                                << "Text4";
    QTest::newRow("no amount") << "1     Rent"
                               << "x"
                               << ""
                               << "Enter Amount Please"
                               << "Text5";
    QTest::newRow("amount with a separator")
        << "1     Rent"
        << "x"
        << "1,000"
        << "Amount \"1,000\" is not a number. Type digits only, with no separators or letters."
        << "Text5";
    QTest::newRow("amount beyond the books")
        << "1     Rent"
        << "x"
        << "2000000000000"
        << "Amount of 2000000000000 is beyond the largest amount the books take (1000000000000)."
        << "Text5";
}

void tst_expenses::refusals()
{
    QFETCH(QString, head);
    QFETCH(QString, details);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestDatabase t;
    ExpenseBook book(t.db());
    const Check refusal = book.save({1, QDate(2026, 4, 1), head, details, amount});
    QVERIFY(refusal);
    QCOMPARE(refusal->text, message);
    QCOMPARE(refusal->title, QString("Expenses"));
    QCOMPARE(refusal->focus, focus);
    QCOMPARE(t.db().scalar("select count(*) from Expenses").toInt(), 0);
}

void tst_expenses::saveTwiceChangesTheSameExpense()
{
    TestDatabase t;
    Database &db = t.db();
    ExpenseBook book(db);
    QCOMPARE(book.nextNumber(), qint64(1));
    book.saveHead(7, "Fuel");
    QVERIFY(!book.save({1, QDate(2026, 4, 1), "7    Fuel", "Petrol", "1500"}));
    QVERIFY(!book.save({1, QDate(2026, 4, 2), "7     Fuel", "Petrol, two cans", "1750"}));
    const Rows rows = db.rows("select SNO, Dat, EHead, HName, Details, Amount from Expenses");
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(toDate(rows[0].value(1)), QDate(2026, 4, 2));
    QCOMPARE(toWhole(rows[0].value(2)), qint64(7));
    QCOMPARE(toText(rows[0].value(3)), QString("Fuel"));
    QCOMPARE(toText(rows[0].value(4)), QString("Petrol, two cans"));
    QCOMPARE(toNumber(rows[0].value(5)), 1750.0);
    QCOMPARE(book.nextNumber(), qint64(2));
    // Renaming the head keeps the name the expense was saved with.
    QVERIFY(!book.saveHead(7, "Fuel & Oil"));
    QCOMPARE(toText(db.scalar("select HName from Expenses where SNO = 1")), QString("Fuel"));
    QCOMPARE(toText(db.scalar("select HName from ExpHead where EHead = 7")), QString("Fuel & Oil"));
    // Deleting: a number no expense has changes nothing.
    QVERIFY(!book.exists(9));
    QVERIFY(!book.remove(9));
    QVERIFY(book.remove(1));
    QCOMPARE(db.scalar("select count(*) from Expenses").toInt(), 0);
}

void tst_expenses::listFromADay()
{
    TestDatabase t;
    Database &db = t.db();
    ExpenseBook book(db);
    addExpenses(book);
    // From the first of April: the expense of 31 March is neither listed nor counted.
    const BoundQuery list = book.listQuery(QDate(2026, 4, 1));
    const Rows rows = db.rows(list.sql, list.values);
    QCOMPARE(rows.size(), size_t(3));
    QCOMPARE(toWhole(rows.front().value(0)), qint64(2));
    QCOMPARE(toText(rows.back().value(2)), QString("7")); // listed though head 7 does not exist
    QCOMPARE(book.listTotal(QDate(2026, 4, 1)), QString("106500.00"));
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
    QTest::newRow("everything") << false << false << "" << 4 << "146500.00"
                                << "Date  : All"
                                << "Exp. Head  : All";
    QTest::newRow("April") << true << false << "" << 3 << "106500.00"
                           << "Date  : From : 01/04/2026   To : 30/04/2026"
                           << "Exp. Head  : All";
    QTest::newRow("Rent") << false << true << "1     Rent" << 2 << "85000.00"
                          << "Date  : All"
                          << "Exp. Head  : 1     Rent";
    QTest::newRow("Rent in April") << true << true << "1     Rent" << 1 << "45000.00"
                                   << "Date  : From : 01/04/2026   To : 30/04/2026"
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
    addExpenses(book);
    const ExpenseCriteria criteria{byDate, QDate(2026, 4, 1), QDate(2026, 4, 30), byHead, head};
    const BoundQuery query = book.searchQuery(criteria);
    QCOMPARE(count(db, query), rows);
    QCOMPARE(book.searchTotal(criteria), total);
    const QString firstDate = toText(db.rows(query.sql, query.values).front().value(1));
    QVERIFY2(QRegularExpression("^\\d\\d-(Mar|Apr)-2026$").match(firstDate).hasMatch(),
             qPrintable(firstDate));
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
    const Check empty = book.saveHead(1, "   ");
    QVERIFY(empty);
    QCOMPARE(empty->text, QString("Enter Expense Head name please."));
    QCOMPARE(empty->title, QString("Head Name "));
    QCOMPARE(empty->icon, MessageIcon::Warning);
    QVERIFY(!book.saveHead(1, "  Shop Rent  "));
    QVERIFY(!book.saveHead(2, "O'Brien Repairs"));
    QCOMPARE(book.nextHeadNumber(), qint64(3));
    const Rows heads = db.rows(ExpenseBook::headListQuery());
    QCOMPARE(heads.size(), size_t(2));
    QCOMPARE(toText(heads[0].value(1)), QString("Shop Rent"));
    QCOMPARE(toText(heads[1].value(1)), QString("O'Brien Repairs"));
    // A head in use stays; an unused one goes.
    book.save({1, QDate(2026, 4, 1), "1     Shop Rent", "x", "10"});
    QVERIFY(book.removeHead(1));
    QVERIFY(!book.removeHead(2));
    QCOMPARE(db.rows(ExpenseBook::searchHeadListQuery()).size(), size_t(1));
}

QTEST_GUILESS_MAIN(tst_expenses)
#include "tst_expenses.moc"
