#pragma once

#include "foundation/Refusal.h"
#include "foundation/ReportRequest.h"
#include "foundation/SpreadsheetExport.h"
#include "masterdata/MasterData.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace celvano {

class Database;
class Dialect;

// A bank account (Bank).
struct BankRecord
{
    qint64 code = 0; // BID
    QString name, accountNo, title, contact;
};

enum class BankEntryKind { Deposit, Withdrawal };

// A deposit or withdrawal (BStat). Entry numbers run over all banks.
struct BankEntry
{
    BankEntryKind kind = BankEntryKind::Deposit;
    qint64 number = 0; // Nbr
    qint64 bank = 0;   // BID
    QDate date;        // for a new entry; a changed entry keeps its date
    QString details;
    double amount = 0;
    int version = 0; // the edit count (Ver) a changed entry was loaded at
};

enum class StatementType { All, Deposits, Withdrawals };

// What a statement lists: one bank (0: none chosen, which lists nothing) over a period.
struct StatementCriteria
{
    qint64 bank = 0;
    QDate from, to;
    StatementType type = StatementType::All;
};

// The bank accounts: banks, their deposits and withdrawals with the running balance in
// entry-number order (the order of entry, not of date), statements and their reports.
class BankAccounts
{
public:
    explicit BankAccounts(Database &db) : m_db(db) {}

    qint64 nextBankCode() const;
    qint64 nextEntryNumber() const;

    // Saves a bank after checking its boxes (the refusal names the box to go back to).
    // A held code writes that bank again; a proposed code that another computer took
    // meanwhile becomes the next free one. `bank.code` is the code written.
    Check saveBank(BankRecord &bank, NumberUse use);
    // Deletes a bank that exists and has no entries, checked in the same transaction.
    Check removeBank(qint64 code);
    std::optional<BankRecord> bank(qint64 code) const;

    // Stores a deposit or withdrawal and recomputes the bank's balances from it on, in
    // one transaction. A held number changes that entry of this bank as it was loaded at
    // `entry.version` (its date stays), and `entry.version` becomes its new edit count;
    // one that another computer changed or deleted since is refused, never added again.
    // A proposed number adds the entry, under the next free number when its own is
    // taken. `entry.number` is the number written. The amount must be a number above 0
    // and no more than MaxAmount, a new entry's date within the books' dates, and no
    // balance may go beyond MaxAmount either way; a refusal changes nothing.
    Check saveEntry(BankEntry &entry, NumberUse use);
    // The stored entry of a bank with its edit count; none when the bank has no entry of
    // that number.
    std::optional<BankEntry> entry(qint64 bank, qint64 number) const;
    // Deletes an entry of a bank as it was loaded at `version` and recomputes that bank's
    // balances; refused, deleting nothing, when the bank has no entry of that number or
    // another computer changed it since. Throws RefusedError, deleting nothing, when a
    // later balance would go beyond MaxAmount.
    Check removeEntry(qint64 bank, qint64 number, int version);
    // Recomputes every bank's running balances (the repair after changes by hand).
    void recalcAllBalances();

    // The bank's balance after its last entry; none when it has no entries.
    std::optional<double> currentBalance(qint64 bank) const;
    // As the screen shows it: "700.00", or "0" for a bank without entries.
    QString currentBalanceText(qint64 bank) const;
    // "Opening Balance : 1,250,000.00": the balance after the latest-entered entry dated
    // before the period; "Opening Balance : 0.00" when there is none.
    QString openingBalanceText(const StatementCriteria &criteria) const;

    // The bank list with each bank's deposits less withdrawals.
    static BoundQuery bankGridQuery();
    // Code and name of every bank, for the bank lists.
    static BoundQuery bankChoiceQuery();
    // A bank's deposits or withdrawals in entry order.
    static BoundQuery entriesQuery(const Dialect &dialect, qint64 bank, BankEntryKind kind);
    // The statement: entry number, date, details, deposit, withdrawal and balance.
    static BoundQuery statementQuery(const Dialect &dialect, const StatementCriteria &criteria);
    // How the statement grid aligns its columns (after the row number).
    static std::vector<SheetAlign> statementAlignments();

    static ReportRequest bankListReport(bool withHeading);
    // `bankText` is the chosen item of the bank list ("1     City Bank").
    ReportRequest statementReport(const StatementCriteria &criteria, const QString &bankText,
                                  bool withHeading) const;
    // The statement as its grid shows it, ready to write to a workbook.
    SheetTable statementSheet(const StatementCriteria &criteria) const;

private:
    // Rewrites the running balances of one bank from entry `from` on; with
    // `refuseOutOfRangeBalance`, a balance beyond MaxAmount throws RefusedError.
    void recalcBank(qint64 bank, qint64 from, bool refuseOutOfRangeBalance);

    Database &m_db;
};

// The statement type named "all" (or nothing), "deposits" or "withdrawals"; none for
// any other name.
std::optional<StatementType> statementTypeOf(const QString &name);
// celvano-admin print rptBankStat: the statement as the bank screen prints it. Throws
// when the bank does not exist.
ReportRequest statementForAdmin(Database &db, const StatementCriteria &criteria, bool withHeading);
// The bank's item in the bank lists: code, five blanks, name.
QString bankItemText(const BankRecord &bank);

// The bank code of a bank list item ("12     City Bank" gives 12); 0 when the item
// does not begin with a number.
qint64 bankCodeOf(const QString &listText);

} // namespace celvano
