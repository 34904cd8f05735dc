#pragma once

#include "accounts/LedgerEntries.h"
#include "foundation/Database.h"
#include "foundation/Parties.h"
#include "foundation/ReportRequest.h"

#include <QDate>
#include <QString>

#include <optional>

namespace celvano {

class SettingsStore;

// The two party ledgers the account screens keep, one for each PartySide: customers
// and suppliers. Their names come from partyTables (foundation/Parties.h).

// Account parties (never the walk-in party) by code or part of the name; the columns of
// the party look-ups (masterdata/Lookups.h).
Rows findAccountParties(Database &db, PartySide kind, const QString &typed);
// The account party of that code, as the look-ups give it; nothing when there is none.
std::optional<Row> accountParty(Database &db, PartySide kind, qint64 code);

// The number a new manual entry of the party would take now: only a proposal to show,
// the save takes the number again.
qint64 nextEntryNumber(Database &db, PartySide kind, qint64 party);

// The ledger as the account screen lists it, newest entry first. Columns: SNO, Dated,
// Details, AmtDue, AmtRec / AmtPaid, Balance, RefNo, Loc; one ? for the party.
QString ledgerGridQuery(PartySide kind);
enum LedgerGridColumn {
    LedgerSno,
    LedgerDate,
    LedgerDetails,
    LedgerDue,
    LedgerLowers, // AmtRec / AmtPaid
    LedgerBalance,
    LedgerRefNo,
    LedgerLoc,
};

// The balance after an entry, from the balance before it and the screen's two amounts:
// a customer's "Recovery" lowers what it owes and "Payments" raises it; a supplier's
// "Recovery" raises what the shop owes and "Payments" lowers it.
double balanceAfter(PartySide kind, double before, double recovery, double payments);

// One manual entry as the account screen shows it.
struct ManualEntry
{
    qint64 sno = 0;
    QString details;
    double recovery = 0;
    double payments = 0;
    double balance = 0; // the running balance after the entry
    // A loaded entry's lasting key and edit count; a new entry has no key.
    qint64 entryId = 0;
    int version = 0;
};
// A manual entry of the party by number; nothing for a document's row or a missing one.
std::optional<ManualEntry> manualEntry(Database &db, PartySide kind, qint64 party, qint64 sno);

// Stores a manual entry as the screen has it and recomputes the party's ledger (one
// transaction). An entry without a key is added under the next number; a loaded one is
// changed (keeping its date) unless another computer changed or deleted it since.
// Throws RefusedError for what saveCustomerEntry refuses.
SavedEntry saveManualEntry(Database &db, PartySide kind, qint64 party, const ManualEntry &entry,
                           const QDate &today, int userId);

// A statement limited to the entries dated from `from` to `to` (either may be open).
struct StatementPeriod
{
    QDate from, to;
    bool isSet() const { return from.isValid() || to.isValid(); }
};

// The running balance after the party's last entry dated before `date` (0 when none).
double balanceBefore(Database &db, PartySide kind, qint64 party, const QDate &date);

// The party's statement (rptCustAcc / rptSuppAcc): its entries in date order, the
// balance carried in (fixed at 0.00 without a period) and the closing balance (the
// stored balance without an end date). Nothing when there is no such party.
std::optional<ReportRequest> statementReport(Database &db, PartySide kind, qint64 party,
                                             bool withHeading, const StatementPeriod &period = {});

// celvano-admin print customer-statement CID [--from DATE] [--to DATE]: the code as
// typed; throws with the reason when it is no party's or the period ends before it begins.
ReportRequest statementForAdmin(Database &db, const SettingsStore &settings, PartySide kind,
                                const QString &code, const StatementPeriod &period);

} // namespace celvano
