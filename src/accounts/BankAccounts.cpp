/*
 * Keeps banks with their deposits and withdrawals, and builds the queries, reports and sheets that
 * list them. Each entry row stores the balance after it, so saving or deleting an entry runs
 * recalcBank in the same posting, and balance lookups just read the stored value. Saves check the
 * boxes first, then check against the stored rows inside the posting. A refusal is returned as a
 * Check naming the box to go back to, or thrown as RefusedError where the posting has to be
 * abandoned. The printed statement and the sheet share statementQuery, so they list the same rows.
 */
#include "accounts/BankAccounts.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/Display.h"
#include "foundation/Routines.h"

#include <QSqlQuery>

#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

namespace celvano {

namespace {

// An empty `focus` names no box; saveEntry tests for that to fill in the amount box.
Refusal refusal(const QString &text, const QString &title, const char *focus)
{
    return {text, title, MessageIcon::Error, QString::fromLatin1(focus)};
}

// The refusal that one of the shared checks throws, sent back to the box `focus`.
template <typename F> Check refusalOf(F &&check, const char *focus)
{
    // Only RefusedError becomes a return value; any other exception passes through. The focus is
    // overwritten because the shared checks do not know this screen's boxes.
    try {
        check();
    } catch (RefusedError &refused) {
        refused.refusal.focus = QString::fromLatin1(focus);
        return refused.refusal;
    }
    return std::nullopt;
}

// An entry loaded to be changed or deleted that another computer changed or deleted
// since: nothing is written, and the screen shows its list as it is now.
Refusal changedMeanwhile(const QString &done, const char *focus)
{
    // `done` completes the sentence: "saved" gives "Nothing was saved".
    return refusal(QStringLiteral("This entry was changed or deleted on another computer after "
                                  "it was loaded here. Nothing was %1: load it again from the "
                                  "list.")
                       .arg(done),
                   QStringLiteral("Bank Ledger"), focus);
}

// A bank entry's amount follows the rules of every amount: a number above 0 and no
// more than the books take. The box takes digits only; a fraction that comes another
// way (older data) stays allowed, as in the expenses, and the statement shows cents.
Check amountRefusal(double amount, const char *focus)
{
    // Zero does not get this far: saveEntry stops it first with a message of its own.
    return refusalOf([&] { refuseNegativeOrOutOfRange(amount, QStringLiteral("Amount")); }, focus);
}

// The bank list with deposits less withdrawals; a bank without entries has 0.
const char *const BankListColumns =
    "Bank.BID, Bank.Name, Bank.AccNo, Bank.AcTitle, Bank.PhNo, "
    "coalesce(sum(BStat.Deposite), 0) - coalesce(sum(BStat.Withdrawal), 0) as Bal";
// The left join keeps banks without entries, whose null sums become 0. Deposits of 500 and 300
// with a withdrawal of 100 give 700. The leading blank is needed, as this text is appended
// directly to a column list.
const char *const BankListFrom =
    " from Bank left join BStat on BStat.BID = Bank.BID"
    " group by Bank.BID, Bank.Name, Bank.AccNo, Bank.AcTitle, Bank.PhNo order by Bank.BID";

QString typeCaption(StatementType type)
{
    switch (type) {
    case StatementType::Deposits:
        return QStringLiteral("Deposite");
    case StatementType::Withdrawals:
        return QStringLiteral("Withdrawal");
    case StatementType::All:
        break;
    }
    return QStringLiteral("All Type Transactions");
}

} // namespace

// The code is only a proposal: another computer may take it before the save, so saveBank tests it
// again inside its posting.
qint64 BankAccounts::nextBankCode() const
{
    return NextNo(m_db, QStringLiteral("Bank"), QStringLiteral("BID"));
}

// Numbers are counted over the whole table, not per bank; recalcBank relies on this when it
// updates a row by Nbr alone.
qint64 BankAccounts::nextEntryNumber() const
{
    return NextNo(m_db, QStringLiteral("BStat"), QStringLiteral("Nbr"));
}

// Trims the caller's record in place, so it stays trimmed even when the save is refused. The first
// box that fails decides the refusal.
Check BankAccounts::saveBank(BankRecord &bank, NumberUse use)
{
    bank.name = bank.name.trimmed();
    bank.accountNo = bank.accountNo.trimmed();
    bank.title = bank.title.trimmed();
    bank.contact = bank.contact.trimmed();
    const QString box = QStringLiteral("Enter the Box please");
    if (bank.code <= 0)
        return refusal(box, QStringLiteral("SNO"), "Text1");
    // After the trimming above, a box holding only blanks counts as empty.
    if (bank.name.isEmpty())
        return refusal(box, QStringLiteral("Name"), "Text2");
    if (bank.accountNo.isEmpty())
        return refusal(box, QStringLiteral("Ac/No"), "Text3");
    if (bank.title.isEmpty())
        return refusal(box, QStringLiteral("Title"), "Text11");
    if (bank.contact.isEmpty())
        return refusal(box, QStringLiteral("Contact"), "Text4");

    // The lambda works on a copy of the code, and bank.code is assigned only once the posting has
    // returned, so a failed save leaves the caller's code as it was.
    bank.code = m_db.posting([&] {
        qint64 code = bank.code;
        // Tested inside the posting, so that the test and the write that depends on it belong to
        // one transaction.
        const bool exists = CountWhere(m_db, "Bank", "BID = ?", {code}) > 0;
        // Both statements below take BID as their last placeholder, so this one list serves the
        // update and the insert.
        const QVariantList values{bank.name, bank.accountNo, bank.title, bank.contact};
        if (exists && use == NumberUse::Held) {
            m_db.run("update Bank set Name = ?, AccNo = ?, AcTitle = ?, PhNo = ? where BID = ?",
                     values + QVariantList{code});
            return code;
        }
        // With the code taken, only a proposed number reaches this point: if 12 was proposed and
        // is in use, the bank goes in under the next free code. A held code whose bank is gone is
        // inserted under that same code.
        if (exists)
            code = nextBankCode();
        m_db.run("insert into Bank (Name, AccNo, AcTitle, PhNo, BID) values (?, ?, ?, ?, ?)",
                 values + QVariantList{code});
        return code;
    });
    return std::nullopt;
}

// Refusals are returned rather than thrown here, because nothing has been written when either test
// fails.
Check BankAccounts::removeBank(qint64 code)
{
    return m_db.posting([&]() -> Check {
        if (CountWhere(m_db, "Bank", "BID = ?", {code}) == 0)
            return refusal(QStringLiteral("Enter a valid Bank  please"), QStringLiteral("Bank"),
                           "Text2");
        // Entries refer to their bank by BID, so deleting the bank would leave them without an
        // owner.
        if (CountWhere(m_db, "BStat", "BID = ?", {code}) > 0)
            return refusal(
                QStringLiteral("Bank Can not be deleted. Some records are attached to the Bank."),
                QStringLiteral("Bank"), "");
        m_db.run("delete from Bank where BID = ?", {code});
        return std::nullopt;
    });
}

std::optional<BankRecord> BankAccounts::bank(qint64 code) const
{
    const Rows rows =
        m_db.rows("select BID, Name, AccNo, AcTitle, PhNo from Bank where BID = ?", {code});
    if (rows.empty())
        return std::nullopt;
    const Row &r = rows.front();
    // The values are taken by position: the select list must keep the order of BankRecord's
    // fields.
    return BankRecord{toWhole(r.value(0)), toText(r.value(1)), toText(r.value(2)),
                      toText(r.value(3)), toText(r.value(4))};
}

// Checks the boxes, then writes the row and recomputes balances in one posting. `entry` gets its
// new number and version only after the posting succeeds, so a refused entry can be corrected and
// saved again as it stands.
Check BankAccounts::saveEntry(BankEntry &entry, NumberUse use)
{
    const bool deposit = entry.kind == BankEntryKind::Deposit;
    // The withdrawal tab sends every stop but the details and amount back to its number.
    const char *numberBox = deposit ? "Text5" : "Text10";
    const char *amountBox = deposit ? "Text7" : "Text8";
    const QString fill = QStringLiteral("Fill the box Please");
    if (entry.number <= 0)
        return refusal(fill, deposit ? QStringLiteral("SNO") : QStringLiteral("BID"), numberBox);
    if (entry.details.trimmed().isEmpty())
        return refusal(fill, QStringLiteral("Details"), deposit ? "Text6" : "Text9");
    // Tested before the range check so that an amount left at zero gets its own wording.
    if (entry.amount == 0)
        return refusal(QStringLiteral("Enter the Amount, please"), QStringLiteral("Null Value"),
                       amountBox);
    if (Check refused = amountRefusal(entry.amount, amountBox))
        return refused;
    // Built once for two uses: no bank chosen, and a chosen bank that is no longer stored when the
    // posting looks for it.
    const Refusal noBank =
        refusal(QStringLiteral("Bank does not exist. Enter the Bank Name, please"),
                QStringLiteral("Bank ?"), deposit ? "Text2" : numberBox);
    if (entry.bank <= 0)
        return noBank;

    // One column carries the amount and the other is 0: a withdrawal of 250 is stored as Deposite
    // 0, Withdrawal 250. entry() and the lists tell the kind from this.
    const double depositAmount = deposit ? entry.amount : 0;
    const double withdrawalAmount = deposit ? 0 : entry.amount;
    try {
        // Inside this lambda refusals are thrown, not returned: the exception has to leave the
        // posting for its writes to be undone, and is turned back into a Check below.
        const auto [number, version] = m_db.posting([&] {
            if (CountWhere(m_db, "Bank", "BID = ?", {entry.bank}) == 0)
                throw RefusedError{noBank};
            qint64 number = entry.number;
            int version = 0;
            // The version in the where clause makes the test and the write one statement. If the
            // entry was loaded at version 3 and saved elsewhere since, its row is at 4, no row
            // matches, and the count of 0 means refusal.
            if (use == NumberUse::Held) {
                // Only the entry as it was loaded is changed: one that another computer
                // changed or deleted since is refused, and never added back.
                if (m_db.run("update BStat set Detail = ?, Deposite = ?, Withdrawal = ?,"
                             " Ver = Ver + 1 where BID = ? and Nbr = ? and Ver = ?",
                             {entry.details, depositAmount, withdrawalAmount, entry.bank, number,
                              entry.version}) == 0)
                    throw RefusedError{
                        changedMeanwhile(QStringLiteral("saved"), deposit ? "MSD" : "MSW")};
                // Mirrors the Ver + 1 just written, so the caller can save the same entry again
                // without reloading it.
                version = entry.version + 1;
            } else {
                // Only a new entry writes its date: a changed one keeps its own.
                if (Check refused = refusalOf(
                        [&] {
                            refuseDateOutOfRange(entry.date, QStringLiteral("The entry's date"));
                        },
                        deposit ? "DTD" : "DTW"))
                    throw RefusedError{*refused};
                // The test has no BID, because a number used by any bank is taken.
                if (CountWhere(m_db, "BStat", "Nbr = ?", {number}) > 0)
                    number = nextEntryNumber();
                // The 0 for Bal is a placeholder that recalcBank replaces below. Ver is not
                // written here, so the version 0 returned for a new entry has to agree with the
                // column's default.
                m_db.run("insert into BStat (Nbr, BID, Dat, Detail, Deposite, Withdrawal, Bal)"
                         " values (?, ?, ?, ?, ?, ?, 0)",
                         {number, entry.bank, entry.date, entry.details, depositAmount,
                          withdrawalAmount});
            }
            // Starts from the number actually written, which may differ from the one proposed. A
            // balance out of range throws here and takes the row just written back with it.
            recalcBank(entry.bank, number, true);
            return std::pair{number, version};
        });
        entry.number = number;
        entry.version = version;
    } catch (RefusedError &refused) {
        // A balance taken beyond the books' range sends the user back to the amount.
        if (refused.refusal.focus.isEmpty())
            refused.refusal.focus = QString::fromLatin1(amountBox);
        return refused.refusal;
    }
    return std::nullopt;
}

std::optional<BankEntry> BankAccounts::entry(qint64 bank, qint64 number) const
{
    const Rows rows = m_db.rows("select Nbr, BID, Dat, Detail, Deposite, Withdrawal, Ver"
                                " from BStat where BID = ? and Nbr = ?",
                                {bank, number});
    if (rows.empty())
        return std::nullopt;
    const Row &r = rows.front();
    // A Deposite above 0 makes the entry a deposit; anything else is read as a withdrawal, with
    // its amount from the other column.
    const double deposit = toNumber(r.value(4));
    const bool isDeposit = deposit > 0;
    return BankEntry{isDeposit ? BankEntryKind::Deposit : BankEntryKind::Withdrawal,
                     toWhole(r.value(0)),
                     toWhole(r.value(1)),
                     toDate(r.value(2)),
                     toText(r.value(3)),
                     isDeposit ? deposit : toNumber(r.value(5)),
                     int(toWhole(r.value(6)))};
}

// Unlike saveEntry, this lets the RefusedError of an out-of-range balance through to the caller;
// only the changed-meanwhile case is returned.
Check BankAccounts::removeEntry(qint64 bank, qint64 number, int version)
{
    return m_db.posting([&]() -> Check {
        if (m_db.run("delete from BStat where BID = ? and Nbr = ? and Ver = ?",
                     {bank, number, version}) == 0)
            return changedMeanwhile(QStringLiteral("deleted"), "");
        // The deleted number still marks the place to start. With deposits of 100 and 200 and a
        // withdrawal of 50, the balances are 100, 300 and 250; deleting the second entry makes the
        // last one 50.
        recalcBank(bank, number, true);
        return std::nullopt;
    });
}

// Takes the balance stored just before `from` and carries it forward by entry number. If entry 4
// holds 500, a deposit of 200 and a withdrawal of 50 after it get 700 and 650. Call it inside a
// posting: a refusal can come after some rows are already rewritten.
void BankAccounts::recalcBank(qint64 bank, qint64 from, bool refuseOutOfRangeBalance)
{
    // Every change is followed by this walk from the changed entry on, so the entries
    // before it carry their right balances already.
    double balance = toNumber(m_db.scalar(
        "select Bal from BStat where BID = ? and Nbr < ? order by Nbr desc limit 1", {bank, from}));
    // The rows are collected before the first update, so the walk does not read a table it is
    // changing.
    const Rows rows = m_db.rows("select Nbr, Deposite, Withdrawal, Bal from BStat"
                                " where BID = ? and Nbr >= ? order by Nbr",
                                {bank, from});
    Statement update(m_db, QStringLiteral("update BStat set Bal = ? where Nbr = ?"));
    for (const Row &row : rows) {
        balance += toNumber(row.value(1)) - toNumber(row.value(2));
        if (refuseOutOfRangeBalance)
            refuseOutOfRange(balance, QStringLiteral("The bank's balance"));
        // Rows that already hold the right balance are not written again. The comparison is exact,
        // so a tiny rounding difference costs one extra update and nothing more.
        if (row.value(3).isNull() || toNumber(row.value(3)) != balance)
            update.run({balance, row.value(0)});
    }
}

// One posting covers all banks, so a failure part way leaves no mix of repaired and unrepaired
// banks.
void BankAccounts::recalcAllBalances()
{
    m_db.posting([&] {
        // Starting at the lowest int takes in every entry from the first on. Range refusals are
        // off, so that one bank's excessive balance does not stop the repair of the others.
        for (const Row &row : m_db.rows("select BID from Bank order by BID"))
            recalcBank(toWhole(row.value(0)), std::numeric_limits<int>::min(), false);
    });
}

// The last entry is the one with the highest number, whatever its date.
std::optional<double> BankAccounts::currentBalance(qint64 bank) const
{
    const Rows rows =
        m_db.rows("select Bal from BStat where BID = ? order by Nbr desc limit 1", {bank});
    if (rows.empty())
        return std::nullopt;
    return toNumber(rows.front().value(0));
}

QString BankAccounts::currentBalanceText(qint64 bank) const
{
    const std::optional<double> balance = currentBalance(bank);
    // A bank whose entries cancel out shows "0.00", which tells it apart from one without entries.
    return balance ? QString::number(*balance, 'f', 2) : QStringLiteral("0");
}

// Among entries dated before the period, the highest number wins, not the latest date: with entry
// 7 dated 30 March and entry 8 dated 28 March, a period from 1 April opens with entry 8's balance.
// The statement type plays no part.
QString BankAccounts::openingBalanceText(const StatementCriteria &criteria) const
{
    const Rows rows = m_db.rows("select Bal from BStat where BID = ? and Dat < ?"
                                " order by Nbr desc limit 1",
                                {criteria.bank, criteria.from});
    if (rows.empty())
        return QStringLiteral("Opening Balance : ") + amountText(0);
    return QStringLiteral("Opening Balance : ") + amountText(toNumber(rows.front().value(0)));
}

BoundQuery BankAccounts::bankGridQuery()
{
    return {QStringLiteral("select ") + QString::fromLatin1(BankListColumns) +
                QString::fromLatin1(BankListFrom),
            {}};
}

BoundQuery BankAccounts::bankChoiceQuery()
{
    return {QStringLiteral("select BID, Name from Bank order by BID"), {}};
}

// The column name goes into the SQL text, which works because it is one of two fixed words; the
// bank is bound. Balance still runs over both kinds: after deposits of 100 and 50 with a
// withdrawal of 30 between them, the deposits list shows 100 and 120.
BoundQuery BankAccounts::entriesQuery(const Dialect &dialect, qint64 bank, BankEntryKind kind)
{
    const QString amount =
        kind == BankEntryKind::Deposit ? QStringLiteral("Deposite") : QStringLiteral("Withdrawal");
    return {"select Nbr, " + dialect.dateText("Dat") + " as \"Dated\", Detail, " + amount +
                ", Bal as \"Balance\" from BStat where BID = ? and " + amount + " > 0 order by Nbr",
            {bank}};
}

// Both ends of the period are included. The type filter adds no placeholder, so the bound values
// stay bank, from, to in every case.
BoundQuery BankAccounts::statementQuery(const Dialect &dialect, const StatementCriteria &criteria)
{
    QString type;
    if (criteria.type == StatementType::Deposits)
        type = QStringLiteral(" and Deposite > 0");
    else if (criteria.type == StatementType::Withdrawals)
        type = QStringLiteral(" and Withdrawal > 0");
    return {"select Nbr, " + dialect.dateText("Dat") +
                " as \"Dated\", Detail as \"Det\", Deposite, Withdrawal, Bal as \"Balance\""
                " from BStat where BID = ? and Dat >= ? and Dat <= ?" +
                type + " order by Nbr",
            {criteria.bank, criteria.from, criteria.to}};
}

// One alignment for each column of statementQuery, in its order. statementSheet indexes this list
// by column, so a column added there needs an entry here.
std::vector<SheetAlign> BankAccounts::statementAlignments()
{
    return {SheetAlign::Left,  SheetAlign::Left,  SheetAlign::Left,
            SheetAlign::Right, SheetAlign::Right, SheetAlign::Right};
}

ReportRequest BankAccounts::bankListReport(bool withHeading)
{
    ReportRequest request;
    request.layout = QStringLiteral("rptBank");
    request.withHeading = withHeading;
    // Shares only the from part with the grid: here AcTitle comes last, after Bal, so
    // BankListColumns is not a drop-in replacement.
    request.query = QStringLiteral("select Bank.BID, Bank.Name, Bank.AccNo, Bank.PhNo, "
                                   "coalesce(sum(BStat.Deposite), 0) - "
                                   "coalesce(sum(BStat.Withdrawal), 0) as Bal, Bank.AcTitle") +
                    QString::fromLatin1(BankListFrom);
    return request;
}

ReportRequest BankAccounts::statementReport(const StatementCriteria &criteria,
                                            const QString &bankText, bool withHeading) const
{
    const BoundQuery query = statementQuery(m_db.dialect(), criteria);
    ReportRequest request;
    request.layout = QStringLiteral("rptBankStat");
    request.withHeading = withHeading;
    request.query = query.sql;
    request.values = query.values;
    // These texts replace the named labels of the layout, for example "Bank : 1     City Bank".
    request.set = {
        {QStringLiteral("Label11"), QStringLiteral("Bank : ") + bankText},
        {QStringLiteral("Label15"), QStringLiteral("From : ") + dateText(criteria.from) +
                                        QStringLiteral("   To :") + dateText(criteria.to) +
                                        QStringLiteral(",   Type : ") + typeCaption(criteria.type)},
        {QStringLiteral("Label6"), openingBalanceText(criteria)},
    };
    return request;
}

SheetTable BankAccounts::statementSheet(const StatementCriteria &criteria) const
{
    // The grid's columns: the row number, then the statement's own.
    const BoundQuery query = statementQuery(m_db.dialect(), criteria);
    QSqlQuery q = m_db.exec(query.sql, query.values);
    SheetTable table;
    table.sheetName = QStringLiteral("Bank Statement");
    table.columns.push_back({QStringLiteral("S.NO"), SheetAlign::Left});
    const std::vector<SheetAlign> aligns = statementAlignments();
    const QSqlRecord record = q.record();
    for (int c = 0; c < record.count(); ++c)
        table.columns.push_back({Dialect::displayName(record.fieldName(c)), aligns[size_t(c)]});
    // Shared ownership, because the cell function below is called after this method has returned
    // and must keep the rows alive.
    auto rows = std::make_shared<std::vector<QVariantList>>();
    while (q.next()) {
        // The size before the row is added, plus 1, numbers the rows from 1.
        QVariantList row{qint64(rows->size() + 1)};
        for (int c = 0; c < record.count(); ++c)
            row << q.value(c);
        rows->push_back(std::move(row));
    }
    table.rowCount = int(rows->size());
    // Column 0 is the row number, so the query's column c is found at c + 1. A column past the end
    // yields an empty value, but the row index is not checked and must stay below rowCount.
    table.cell = [rows](int row, int column) { return (*rows)[size_t(row)].value(column); };
    return table;
}

// Names must match exactly, case included: "Deposits" gives none.
std::optional<StatementType> statementTypeOf(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String("all"))
        return StatementType::All;
    if (name == QLatin1String("deposits"))
        return StatementType::Deposits;
    if (name == QLatin1String("withdrawals"))
        return StatementType::Withdrawals;
    return std::nullopt;
}

// Looks the bank up first, because its name is needed for the heading and an unknown code would
// otherwise print a statement without entries.
ReportRequest statementForAdmin(Database &db, const StatementCriteria &criteria, bool withHeading)
{
    const BankAccounts accounts(db);
    const std::optional<BankRecord> bank = accounts.bank(criteria.bank);
    if (!bank)
        throw std::runtime_error("print rptBankStat needs the code of a bank: rptBankStat N "
                                 "--from DATE --to DATE.");
    return accounts.statementReport(criteria, bankItemText(*bank), withHeading);
}

// bankCodeOf reads the code back from this text, so the code must stay first with a blank after
// it.
QString bankItemText(const BankRecord &bank)
{
    return QString::number(bank.code) + QStringLiteral("     ") + bank.name.trimmed();
}

// Takes the text up to the first blank and converts it whole, so "12A     City Bank" gives 0, not
// 12.
qint64 bankCodeOf(const QString &listText)
{
    // The whole leading number: a code of five digits is not read as its first four.
    return listText.trimmed().section(QLatin1Char(' '), 0, 0).toLongLong();
}

} // namespace celvano
