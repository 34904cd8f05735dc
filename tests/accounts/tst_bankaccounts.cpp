// Bank accounts: the running balance in entry order after every change, the refusals,
// keeping banks that have entries, statements and their opening balance.
#include "common/TestDatabase.h"

#include "accounts/BankAccounts.h"
#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/Routines.h"

#include <QTest>

#include <limits>

using namespace celvano;
using namespace celvano::test;

namespace {

const QDate today(2026, 4, 15);

void addBank(BankAccounts &accounts, qint64 code, const QString &name = QStringLiteral("City Bank"))
{
    BankRecord bank{code, name, "0012-556", "Mobile Corner", "042-111"};
    QVERIFY(!accounts.saveBank(bank, NumberUse::Proposed));
    QCOMPARE(bank.code, code);
}

// Adds an entry under the next number and returns that number.
qint64 enter(BankAccounts &accounts, qint64 bank, BankEntryKind kind, double amount,
             QDate date = today)
{
    BankEntry entry{kind, accounts.nextEntryNumber(), bank, date, "Cheque", amount};
    const Check refused = accounts.saveEntry(entry, NumberUse::Proposed);
    if (refused)
        qWarning() << refused->text;
    return refused ? 0 : entry.number;
}

QList<double> balancesOf(Database &db, qint64 bank)
{
    QList<double> balances;
    for (const Row &row : db.rows("select Bal from BStat where BID = ? order by Nbr", {bank}))
        balances << toNumber(row.value(0));
    return balances;
}

QList<qint64> numbersOf(Database &db, const BoundQuery &query)
{
    QList<qint64> numbers;
    for (const Row &row : db.rows(query.sql, query.values))
        numbers << toWhole(row.value(0));
    return numbers;
}

} // namespace

class tst_bankaccounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runningBalance_data();
    void runningBalance();
    void changedEntryKeepsItsDate();
    void entryRefusals_data();
    void entryRefusals();
    void amountAndDateLimits_data();
    void amountAndDateLimits();
    void deletingKeepsTheBalanceInRange();
    void bankRefusals();
    void bankWithEntriesIsKept();
    void numberTakenMeanwhile();
    void twoCounters_data();
    void twoCounters();
    void statement_data();
    void statement();
    void openingBalance_data();
    void openingBalance();
    void bankCodeOfListItem();
    void repairAfterHandEdits();
};

void tst_bankaccounts::runningBalance_data()
{
    // Steps: "D1000" deposit, "W300" withdrawal (on bank 1, "2:" for bank 2), "x1"
    // delete entry 1, "e1=400" change entry 1 to 400 (kept a deposit).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<double>>("balances"); // bank 1, in entry order
    QTest::addColumn<QString>("current");
    QTest::newRow("deposit then withdrawal")
        << QStringList{"D1000", "W300"} << QList<double>{1000, 700} << "700.00";
    QTest::newRow("deleting the deposit")
        << QStringList{"D1000", "W300", "x1"} << QList<double>{-300} << "-300.00";
    QTest::newRow("changing the first entry moves the later ones")
        << QStringList{"D1000", "W300", "D50", "e1=400"} << QList<double>{400, 100, 150}
        << "150.00";
    QTest::newRow("another bank's entries stay apart")
        << QStringList{"D1000", "2:D5000", "W300", "2:W1", "2:x2"} << QList<double>{1000, 700}
        << "700.00";
    QTest::newRow("no entries") << QStringList{} << QList<double>{} << "0";
}

void tst_bankaccounts::runningBalance()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<double>, balances);
    QFETCH(QString, current);
    TestDatabase t;
    BankAccounts accounts(t.db());
    addBank(accounts, 1);
    addBank(accounts, 2, "Union Bank");
    for (QString step : steps) {
        qint64 bank = 1;
        if (step.startsWith("2:")) {
            bank = 2;
            step = step.mid(2);
        }
        const double amount = step.mid(1).toDouble();
        if (step[0] == 'D' || step[0] == 'W') {
            QVERIFY(enter(accounts, bank,
                          step[0] == 'D' ? BankEntryKind::Deposit : BankEntryKind::Withdrawal,
                          amount) > 0);
        } else if (step[0] == 'x') {
            QVERIFY(!accounts.removeEntry(bank, step.mid(1).toLongLong(), 0));
        } else {
            const QStringList parts = step.mid(1).split('=');
            BankEntry entry{BankEntryKind::Deposit, parts[0].toLongLong(), bank, today, "Changed",
                            parts[1].toDouble()};
            QVERIFY(!accounts.saveEntry(entry, NumberUse::Held));
            QCOMPARE(entry.number, parts[0].toLongLong());
        }
    }
    QCOMPARE(balancesOf(t.db(), 1), balances);
    QCOMPARE(accounts.currentBalanceText(1), current);
    // Deleting an entry that is not there (another bank's number) changes nothing.
    QVERIFY(accounts.removeEntry(1, 999, 0));
    QCOMPARE(balancesOf(t.db(), 1), balances);
}

void tst_bankaccounts::changedEntryKeepsItsDate()
{
    TestDatabase t;
    BankAccounts accounts(t.db());
    addBank(accounts, 1);
    const qint64 number = enter(accounts, 1, BankEntryKind::Withdrawal, 300, QDate(2026, 3, 2));
    BankEntry changed{BankEntryKind::Withdrawal, number, 1, today, "Rent", 250};
    QVERIFY(!accounts.saveEntry(changed, NumberUse::Held));
    const Row row = t.db().rows("select Dat, Detail, Deposite, Withdrawal, Bal from BStat").front();
    QCOMPARE(toDate(row.value(0)), QDate(2026, 3, 2));
    QCOMPARE(toText(row.value(1)), QString("Rent"));
    QCOMPARE(toNumber(row.value(2)), 0.0);
    QCOMPARE(toNumber(row.value(3)), 250.0);
    QCOMPARE(toNumber(row.value(4)), -250.0);
    QCOMPARE(CountWhere(t.db(), "BStat", "1 = 1"), 1);
}

void tst_bankaccounts::entryRefusals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<qint64>("bank");
    QTest::addColumn<QString>("details");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    const int d = int(BankEntryKind::Deposit), w = int(BankEntryKind::Withdrawal);
    const QString fill = "Fill the box Please";
    const QString noBank = "Bank does not exist. Enter the Bank Name, please";
    QTest::newRow("deposit without number")
        << d << qint64(0) << qint64(1) << "x" << 5.0 << fill << "SNO"
        << "Text5";
    QTest::newRow("withdrawal without number")
        << w << qint64(0) << qint64(1) << "x" << 5.0 << fill << "BID"
        << "Text10";
    QTest::newRow("blank details")
        << d << qint64(1) << qint64(1) << "  " << 5.0 << fill << "Details"
        << "Text6";
    QTest::newRow("withdrawal without amount")
        << w << qint64(1) << qint64(1) << "x" << 0.0 << "Enter the Amount, please"
        << "Null Value"
        << "Text8";
    QTest::newRow("no bank chosen")
        << d << qint64(1) << qint64(0) << "x" << 5.0 << noBank << "Bank ?"
        << "Text2";
    // An empty bank list leaves bank 1 chosen, which may not exist.
    QTest::newRow("bank that does not exist")
        << w << qint64(1) << qint64(7) << "x" << 5.0 << noBank << "Bank ?"
        << "Text10";
}

void tst_bankaccounts::entryRefusals()
{
    QFETCH(int, kind);
    QFETCH(qint64, number);
    QFETCH(qint64, bank);
    QFETCH(QString, details);
    QFETCH(double, amount);
    TestDatabase t;
    BankAccounts accounts(t.db());
    addBank(accounts, 1);
    BankEntry entry{BankEntryKind(kind), number, bank, today, details, amount};
    const Check refused = accounts.saveEntry(entry, NumberUse::Proposed);
    QVERIFY(refused);
    QTEST(refused->text, "text");
    QTEST(refused->title, "title");
    QTEST(refused->focus, "focus");
    QCOMPARE(refused->icon, MessageIcon::Error);
    QCOMPARE(CountWhere(t.db(), "BStat", "1 = 1"), 0);
}

void tst_bankaccounts::amountAndDateLimits_data()
{
    // `existing`: entries made first, deposits positive and withdrawals negative; then a
    // new entry (or entry `held` changed) of `kind`, `amount` and `date`.
    QTest::addColumn<QList<double>>("existing");
    QTest::addColumn<qint64>("held");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("refusal"); // part of the message; empty: saved
    QTest::addColumn<QString>("focus");
    const int d = int(BankEntryKind::Deposit), w = int(BankEntryKind::Withdrawal);
    const QString beyond = "is beyond the largest amount the books take (1000000000000)";
    const QString negative = "amounts are 0 or more";
    const QString outside = "is outside the dates the books take (01-Jan-1900 to 31-Dec-2200)";
    const QList<double> none;
    const qint64 fresh = 0;
    QTest::newRow("twenty digits") << none << fresh << d << 1e20 << today
                                   << "Amount of 100000000000000000000 " + beyond << "Text7";
    QTest::newRow("infinite") << none << fresh << d << std::numeric_limits<double>::infinity()
                              << today << beyond << "Text7";
    QTest::newRow("just beyond") << none << fresh << w << MaxAmount + 1 << today << beyond
                                 << "Text8";
    QTest::newRow("negative deposit")
        << none << fresh << d << -5.0 << today << "Amount of -5.00 is not an amount"
        << "Text7";
    QTest::newRow("negative withdrawal")
        << none << fresh << w << -5.0 << today << negative << "Text8";
    QTest::newRow("not a number") << none << fresh << d << std::numeric_limits<double>::quiet_NaN()
                                  << today << negative << "Text7";
    QTest::newRow("deposit takes the balance beyond")
        << QList<double>{MaxAmount} << fresh << d << 1.0 << today
        << "The bank's balance of 1000000000001 " + beyond << "Text7";
    QTest::newRow("withdrawal takes the balance beyond")
        << QList<double>{-MaxAmount} << fresh << w << 1.0 << today << "balance of -1000000000001"
        << "Text8";
    QTest::newRow("change takes a later balance beyond")
        << QList<double>{1, MaxAmount - 1} << qint64(1) << d << 2.0 << today
        << "The bank's balance of 1000000000001"
        << "Text7";
    QTest::newRow("date before 1900") << none << fresh << d << 100.0 << QDate(1899, 12, 31)
                                      << "The entry's date 31-Dec-1899 " + outside << "DTD";
    QTest::newRow("date after 2200")
        << none << fresh << w << 100.0 << QDate(2201, 1, 1) << outside << "DTW";
    // The limits themselves are taken.
    QTest::newRow("the largest amount") << none << fresh << d << MaxAmount << today << ""
                                        << "";
    QTest::newRow("balance at the largest")
        << QList<double>{MaxAmount - 1} << fresh << d << 1.0 << today << ""
        << "";
    QTest::newRow("first date") << none << fresh << w << 1.0 << QDate(1900, 1, 1) << ""
                                << "";
    QTest::newRow("last date") << none << fresh << d << 1.0 << QDate(2200, 12, 31) << ""
                               << "";
    // The box takes digits only; a fraction from elsewhere is kept (the statement shows cents).
    QTest::newRow("fraction") << none << fresh << w << 12.5 << today << ""
                              << "";
    // A changed entry keeps its date: the date box does not matter.
    QTest::newRow("change keeps its date")
        << QList<double>{5} << qint64(1) << d << 7.0 << QDate(1800, 1, 1) << ""
        << "";
}

// Whatever path brings it, an amount beyond the books' range, below 0 or not a number,
// a date outside the books' dates, or a balance taken beyond the range is refused and
// changes nothing.
void tst_bankaccounts::amountAndDateLimits()
{
    QFETCH(QList<double>, existing);
    QFETCH(qint64, held);
    QFETCH(int, kind);
    QFETCH(double, amount);
    QFETCH(QDate, date);
    QFETCH(QString, refusal);
    QFETCH(QString, focus);
    TestDatabase t;
    BankAccounts accounts(t.db());
    addBank(accounts, 1);
    for (double e : existing)
        QVERIFY(enter(accounts, 1, e < 0 ? BankEntryKind::Withdrawal : BankEntryKind::Deposit,
                      std::abs(e)) > 0);
    const QList<double> before = balancesOf(t.db(), 1);
    BankEntry entry{
        BankEntryKind(kind), held ? held : accounts.nextEntryNumber(), 1, date, "Cheque", amount};
    const Check refused = accounts.saveEntry(entry, held ? NumberUse::Held : NumberUse::Proposed);
    if (refusal.isEmpty()) {
        QVERIFY2(!refused, refused ? qPrintable(refused->text) : "");
        QCOMPARE(CountWhere(t.db(), "BStat", "1 = 1"), existing.size() + (held ? 0 : 1));
        QVERIFY(std::isfinite(*accounts.currentBalance(1)));
        return;
    }
    QVERIFY(refused);
    QVERIFY2(refused->text.contains(refusal), qPrintable(refused->text));
    QCOMPARE(refused->focus, focus);
    QCOMPARE(refused->icon, MessageIcon::Error);
    QCOMPARE(balancesOf(t.db(), 1), before);
    QCOMPARE(CountWhere(t.db(), "BStat", "1 = 1"), existing.size());
    if (held)
        QCOMPARE(toNumber(t.db().scalar("select Deposite from BStat where Nbr = ?", {held})),
                 existing.first());
}

void tst_bankaccounts::deletingKeepsTheBalanceInRange()
{
    // Balances 10^12, 10^12 - 1, 10^12: without the withdrawal the last would be beyond.
    TestDatabase t;
    BankAccounts accounts(t.db());
    addBank(accounts, 1);
    enter(accounts, 1, BankEntryKind::Deposit, MaxAmount);
    const qint64 withdrawal = enter(accounts, 1, BankEntryKind::Withdrawal, 1);
    enter(accounts, 1, BankEntryKind::Deposit, 1);
    const QList<double> before{MaxAmount, MaxAmount - 1, MaxAmount};
    QCOMPARE(balancesOf(t.db(), 1), before);
    try {
        accounts.removeEntry(1, withdrawal, 0);
        QFAIL("the deletion was taken");
    } catch (const RefusedError &refused) {
        QVERIFY2(refused.refusal.text.contains("The bank's balance of 1000000000001"),
                 qPrintable(refused.refusal.text));
    }
    QCOMPARE(balancesOf(t.db(), 1), before);
    QVERIFY(!accounts.removeEntry(1, withdrawal + 1, 0));
    QCOMPARE(balancesOf(t.db(), 1), (QList<double>{MaxAmount, MaxAmount - 1}));
}

void tst_bankaccounts::bankRefusals()
{
    TestDatabase t;
    BankAccounts accounts(t.db());
    // Each box in turn, in the order the screen checks them.
    const QStringList titles{"SNO", "Name", "Ac/No", "Title", "Contact"};
    const QStringList focus{"Text1", "Text2", "Text3", "Text11", "Text4"};
    for (int empty = 0; empty < 5; ++empty) {
        BankRecord bank{1, "City", "12", "Shop", "042"};
        QString *boxes[] = {nullptr, &bank.name, &bank.accountNo, &bank.title, &bank.contact};
        if (empty == 0)
            bank.code = 0;
        else
            *boxes[empty] = "   ";
        const Check refused = accounts.saveBank(bank, NumberUse::Proposed);
        QVERIFY(refused);
        QCOMPARE(refused->text, QString("Enter the Box please"));
        QCOMPARE(refused->title, titles[empty]);
        QCOMPARE(refused->focus, focus[empty]);
    }
    QCOMPARE(CountWhere(t.db(), "Bank", "1 = 1"), 0);
    // A held code changes its bank; the texts are stored trimmed.
    addBank(accounts, 1);
    BankRecord changed{1, " Meezan ", "99", "Title", "051"};
    QVERIFY(!accounts.saveBank(changed, NumberUse::Held));
    QCOMPARE(accounts.bank(1)->name, QString("Meezan"));
    QCOMPARE(accounts.nextBankCode(), 2);
}

void tst_bankaccounts::bankWithEntriesIsKept()
{
    TestDatabase t;
    BankAccounts accounts(t.db());
    addBank(accounts, 1);
    addBank(accounts, 2, "Union Bank");
    QVERIFY(enter(accounts, 1, BankEntryKind::Deposit, 1000) > 0);
    Check refused = accounts.removeBank(1);
    QVERIFY(refused);
    QCOMPARE(refused->text,
             QString("Bank Can not be deleted. Some records are attached to the Bank."));
    QCOMPARE(refused->title, QString("Bank"));
    QVERIFY(accounts.bank(1));
    refused = accounts.removeBank(9);
    QVERIFY(refused);
    QCOMPARE(refused->text, QString("Enter a valid Bank  please"));
    QCOMPARE(refused->focus, QString("Text2"));
    QVERIFY(!accounts.removeBank(2));
    QVERIFY(!accounts.bank(2));
}

void tst_bankaccounts::numberTakenMeanwhile()
{
    // Two computers were shown the same next numbers; the second to save gets the next
    // free ones instead of writing over the first one's bank or entry.
    TestDatabase t;
    BankAccounts here(t.db());
    std::unique_ptr<Database> other = t.openAnother();
    BankAccounts there(*other);
    addBank(here, 1);
    BankRecord bank{2, "Union", "1", "T", "0"};
    BankRecord theirs{2, "Habib", "2", "T", "0"};
    QVERIFY(!there.saveBank(theirs, NumberUse::Proposed));
    QVERIFY(!here.saveBank(bank, NumberUse::Proposed));
    QCOMPARE(bank.code, 3);
    QCOMPARE(here.bank(2)->name, QString("Habib"));

    const qint64 shown = here.nextEntryNumber();
    BankEntry first{BankEntryKind::Deposit, shown, 2, today, "Theirs", 100};
    QVERIFY(!there.saveEntry(first, NumberUse::Proposed));
    BankEntry mine{BankEntryKind::Deposit, shown, 1, today, "Mine", 40};
    QVERIFY(!here.saveEntry(mine, NumberUse::Proposed));
    QCOMPARE(mine.number, shown + 1);
    QCOMPARE(balancesOf(t.db(), 2), QList<double>{100});
    QCOMPARE(balancesOf(t.db(), 1), QList<double>{40});
}

void tst_bankaccounts::twoCounters_data()
{
    // Entries 1 (deposit 1000) and 2 (withdrawal 300) of bank 1. Counter A loads entry 1;
    // counter B then does `theirs` ("change N": the details "Theirs" and 500, "delete N",
    // or nothing); then A does `mine` ("save": the details "Mine" and 800; "save twice";
    // "delete"). `rows`: bank 1 afterwards as "number details deposit withdrawal balance".
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("refusal"); // empty: A's action is taken
    QTest::addColumn<QStringList>("rows");
    const QString saved = "This entry was changed or deleted on another computer after it was "
                          "loaded here. Nothing was saved: load it again from the list.";
    const QString deleted = "This entry was changed or deleted on another computer after it was "
                            "loaded here. Nothing was deleted: load it again from the list.";
    const QStringList theirs{"1 Theirs 500 0 500", "2 Cheque 0 300 200"};
    QTest::newRow("change after another's change") << "change 1"
                                                   << "save" << saved << theirs;
    QTest::newRow("change after another's delete is not added back")
        << "delete 1"
        << "save" << saved << QStringList{"2 Cheque 0 300 -300"};
    QTest::newRow("delete after another's change") << "change 1"
                                                   << "delete" << deleted << theirs;
    QTest::newRow("delete after another's delete")
        << "delete 1"
        << "delete" << deleted << QStringList{"2 Cheque 0 300 -300"};
    QTest::newRow("another entry's change is no conflict")
        << "change 2"
        << "save"
        << "" << QStringList{"1 Mine 800 0 800", "2 Theirs 0 500 300"};
    QTest::newRow("saving again carries the new count")
        << ""
        << "save twice"
        << "" << QStringList{"1 Mine 800 0 800", "2 Cheque 0 300 500"};
    QTest::newRow("delete unchanged") << ""
                                      << "delete"
                                      << "" << QStringList{"2 Cheque 0 300 -300"};
}

// Two counters on one database: an edit or delete carries the edit count it was loaded
// at, so another counter's change or deletion meanwhile is never overwritten or undone.
void tst_bankaccounts::twoCounters()
{
    QFETCH(QString, theirs);
    QFETCH(QString, mine);
    QFETCH(QString, refusal);
    TestDatabase t;
    BankAccounts here(t.db());
    std::unique_ptr<Database> other = t.openAnother();
    BankAccounts there(*other);
    addBank(here, 1);
    QCOMPARE(enter(here, 1, BankEntryKind::Deposit, 1000), 1);
    QCOMPARE(enter(here, 1, BankEntryKind::Withdrawal, 300), 2);

    std::optional<BankEntry> loaded = here.entry(1, 1);
    QVERIFY(loaded);
    QCOMPARE(loaded->kind, BankEntryKind::Deposit);
    QCOMPARE(loaded->details, QString("Cheque"));
    QCOMPARE(loaded->amount, 1000.0);
    QCOMPARE(loaded->version, 0);

    const qint64 number = theirs.section(' ', 1).toLongLong();
    if (theirs.startsWith("change")) {
        std::optional<BankEntry> changed = there.entry(1, number);
        QVERIFY(changed);
        changed->details = "Theirs";
        changed->amount = 500;
        QVERIFY(!there.saveEntry(*changed, NumberUse::Held));
        QCOMPARE(changed->version, 1);
        QCOMPARE(there.entry(1, number)->version, 1);
    } else if (theirs.startsWith("delete")) {
        QVERIFY(!there.removeEntry(1, number, 0));
        QVERIFY(!there.entry(1, number));
    }

    Check refused;
    if (mine == "delete") {
        refused = here.removeEntry(1, 1, loaded->version);
    } else {
        loaded->details = "Mine";
        loaded->amount = 800;
        refused = here.saveEntry(*loaded, NumberUse::Held);
        if (!refused && mine == "save twice") {
            QCOMPARE(loaded->version, 1);
            refused = here.saveEntry(*loaded, NumberUse::Held);
            QCOMPARE(loaded->version, 2);
        }
        if (!refused)
            QCOMPARE(loaded->number, 1);
    }
    if (refusal.isEmpty()) {
        QVERIFY2(!refused, refused ? qPrintable(refused->text) : "");
    } else {
        QVERIFY(refused);
        QCOMPARE(refused->text, refusal);
        QCOMPARE(refused->title, QString("Bank Ledger"));
        QCOMPARE(refused->icon, MessageIcon::Error);
        if (mine != "delete")
            QCOMPARE(refused->focus, QString("MSD"));
    }
    QStringList rows;
    for (const Row &row : t.db().rows("select Nbr, Detail, Deposite, Withdrawal, Bal from BStat"
                                      " where BID = 1 order by Nbr"))
        rows << QStringList{toText(row.value(0)), toText(row.value(1)),
                            QString::number(toNumber(row.value(2))),
                            QString::number(toNumber(row.value(3))),
                            QString::number(toNumber(row.value(4)))}
                    .join(' ');
    QTEST(rows, "rows");
    QCOMPARE(CountWhere(t.db(), "BStat", "1 = 1"), rows.size());
}

void tst_bankaccounts::statement_data()
{
    QTest::addColumn<qint64>("bank");
    QTest::addColumn<int>("type");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QList<qint64>>("numbers");
    const QDate first(2026, 4, 1);
    QTest::newRow("all in entry order")
        << qint64(1) << int(StatementType::All) << first << QList<qint64>{1, 2, 4};
    QTest::newRow("withdrawals") << qint64(1) << int(StatementType::Withdrawals) << first
                                 << QList<qint64>{2};
    QTest::newRow("deposits") << qint64(1) << int(StatementType::Deposits) << first
                              << QList<qint64>{1, 4};
    QTest::newRow("period leaves out earlier dates")
        << qint64(1) << int(StatementType::All) << QDate(2026, 4, 10) << QList<qint64>{2, 4};
    QTest::newRow("no bank chosen")
        << qint64(0) << int(StatementType::All) << first << QList<qint64>{};
}

void tst_bankaccounts::statement()
{
    QFETCH(qint64, bank);
    QFETCH(int, type);
    QFETCH(QDate, from);
    QFETCH(QList<qint64>, numbers);
    TestDatabase t;
    BankAccounts accounts(t.db());
    addBank(accounts, 1);
    addBank(accounts, 2, "Union Bank");
    enter(accounts, 1, BankEntryKind::Deposit, 1000, QDate(2026, 4, 2));
    enter(accounts, 1, BankEntryKind::Withdrawal, 300, QDate(2026, 4, 12));
    enter(accounts, 2, BankEntryKind::Deposit, 70, QDate(2026, 4, 12));
    enter(accounts, 1, BankEntryKind::Deposit, 20, QDate(2026, 4, 10));
    enter(accounts, 1, BankEntryKind::Deposit, 20, QDate(2026, 4, 16)); // after the period
    const StatementCriteria criteria{bank, from, today, StatementType(type)};
    const BoundQuery query = BankAccounts::statementQuery(t.db().dialect(), criteria);
    QCOMPARE(numbersOf(t.db(), query), numbers);
    // The list shows the date as the screens show dates.
    if (!numbers.isEmpty() && numbers.first() == 1)
        QCOMPARE(toText(t.db().rows(query.sql, query.values).front().value(1)),
                 QString("02-Apr-2026"));
}

void tst_bankaccounts::openingBalance_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("opening");
    // Entered in this order: 1000 on 10 March, -200 on 15 April (today), then 500 dated
    // 20 March: balances 1000, 800, 1300.
    QTest::newRow("latest entered before today, not latest dated")
        << today << "Opening Balance : 1,300.00";
    QTest::newRow("only the first before") << QDate(2026, 3, 15) << "Opening Balance : 1,000.00";
    QTest::newRow("nothing before") << QDate(2026, 3, 1) << "Opening Balance : 0.00";
}

void tst_bankaccounts::openingBalance()
{
    QFETCH(QDate, from);
    TestDatabase t;
    BankAccounts accounts(t.db());
    addBank(accounts, 1);
    enter(accounts, 1, BankEntryKind::Deposit, 1000, QDate(2026, 3, 10));
    enter(accounts, 1, BankEntryKind::Withdrawal, 200, today);
    enter(accounts, 1, BankEntryKind::Deposit, 500, QDate(2026, 3, 20));
    QCOMPARE(balancesOf(t.db(), 1), (QList<double>{1000, 800, 1300}));
    QTEST(accounts.openingBalanceText({1, from, today, StatementType::All}), "opening");
    const ReportRequest report =
        accounts.statementReport({1, from, today, StatementType::Withdrawals}, "1     City", true);
    QCOMPARE(report.set.at(0).second.toString(), QString("Bank : 1     City"));
    QCOMPARE(report.set.at(1).second.toString(),
             "From : " + from.toString("dd-MMM-yyyy") + "   To :15-Apr-2026,   Type : Withdrawal");
    QTEST(report.set.at(2).second.toString(), "opening");
}

void tst_bankaccounts::bankCodeOfListItem()
{
    QCOMPARE(bankCodeOf("1     City Bank"), 1);
    QCOMPARE(bankCodeOf("12345     Union Bank"), 12345);
    QCOMPARE(bankCodeOf(""), 0);
    QCOMPARE(bankItemText({7, " Habib Bank ", "", "", ""}), QString("7     Habib Bank"));
}

void tst_bankaccounts::repairAfterHandEdits()
{
    TestDatabase t;
    BankAccounts accounts(t.db());
    addBank(accounts, 1);
    addBank(accounts, 2, "Union Bank");
    enter(accounts, 1, BankEntryKind::Deposit, 1000);
    enter(accounts, 2, BankEntryKind::Deposit, 10);
    enter(accounts, 1, BankEntryKind::Withdrawal, 300);
    t.db().run("update BStat set Bal = null where Nbr = 1");
    t.db().run("update BStat set Bal = 5, Deposite = 20 where Nbr = 2");
    accounts.recalcAllBalances();
    QCOMPARE(balancesOf(t.db(), 1), (QList<double>{1000, 700}));
    QCOMPARE(balancesOf(t.db(), 2), QList<double>{20});
}

QTEST_GUILESS_MAIN(tst_bankaccounts)
#include "tst_bankaccounts.moc"
