/*
 * Answers what the account screen and the admin statement command ask of one party's ledger:
 * finding the party, loading and saving manual entries, and building the statement request. The
 * side selects the SQL names and the titles, so the same code serves both ledgers. manualEntry and
 * saveManualEntry turn the ledger's two amount columns into recovery and payments and back, and
 * must stay mirror images. statementForAdmin checks typed input and then relies on
 * statementReport, which takes the balances at the ends of a period from balanceBefore.
 */
#include "accounts/PartyAccounts.h"

#include "foundation/Display.h"
#include "foundation/Parties.h"
#include "foundation/Routines.h"
#include "foundation/Settings.h"
#include "masterdata/Lookups.h"

#include <QRegularExpression>

#include <stdexcept>

namespace celvano {

namespace {
// What the account screens show of a side beyond its names (foundation/Parties).
struct Side
{
    Heading heading;
    QString layout, caption, nameLine;
};

const Side &sideOf(PartySide kind)
{
    static const Side customer{Heading::CustomerAccounts, "rptCustAcc", "Customer Account Details",
                               "Customer Name : "};
    static const Side supplier{Heading::SupplierAccounts, "rptSuppAcc", "Supplier Account Details",
                               "Supplier Name : "};
    return kind == PartySide::Customer ? customer : supplier;
}

} // namespace

Rows findAccountParties(Database &db, PartySide kind, const QString &typed)
{
    return kind == PartySide::Customer ? findAccountCustomers(db, typed)
                                       : findAccountSuppliers(db, typed);
}

// The search also matches names, so its result can hold other parties; the loop keeps only the row
// whose code is equal.
std::optional<Row> accountParty(Database &db, PartySide kind, qint64 code)
{
    for (const Row &row : findAccountParties(db, kind, QString::number(code)))
        if (toWhole(row.value(PartyCode)) == code)
            return row;
    return std::nullopt;
}

qint64 nextEntryNumber(Database &db, PartySide kind, qint64 party)
{
    const PartyTables &s = partyTables(kind);
    return NextNoWhere(db, s.ledger, "SNO", s.key + " = ?", {party});
}

QString ledgerGridQuery(PartySide kind)
{
    const PartyTables &s = partyTables(kind);
    // LedgerGridColumn numbers these columns by position, so the select list and the enum have to
    // change together.
    return "select SNO, Dat as Dated, Details, AmtDue, " + s.settled +
           ", Balance, RefNo, Loc from " + s.ledger + " where " + s.key + " = ? order by SNO desc";
}

// With 1000 before and a recovery of 300, a customer ends at 700 and a supplier at 1300. Negated
// amounts take an entry back out, and a starting balance of 0 gives the entry's effect alone; the
// account screen uses both.
double balanceAfter(PartySide kind, double before, double recovery, double payments)
{
    return kind == PartySide::Customer ? before - recovery + payments
                                       : before + recovery - payments;
}

std::optional<ManualEntry> manualEntry(Database &db, PartySide kind, qint64 party, qint64 sno)
{
    const PartyTables &s = partyTables(kind);
    const Rows rows =
        db.rows("select SNO, Details, AmtDue, " + s.settled + ", Balance, Loc, EntryID, Ver from " +
                    s.ledger + " where " + s.key + " = ? and SNO = ?",
                {party, sno});
    // Column 5 is Loc: a value other than 0 marks a document's row, which is not offered for
    // change.
    if (rows.empty() || toWhole(rows.front().value(5)) != 0)
        return std::nullopt;
    const Row &r = rows.front();
    const double due = toNumber(r.value(2)), lowers = toNumber(r.value(3));
    const bool customer = kind == PartySide::Customer;
    // AmtDue raises the balance on both sides, but it is the customer's payments and the
    // supplier's recovery, hence the swap.
    return ManualEntry{toWhole(r.value(0)),     toText(r.value(1)),   customer ? lowers : due,
                       customer ? due : lowers, toNumber(r.value(4)), toWhole(r.value(6)),
                       int(toWhole(r.value(7)))};
}

SavedEntry saveManualEntry(Database &db, PartySide kind, qint64 party, const ManualEntry &entry,
                           const QDate &today, int userId)
{
    const bool customer = kind == PartySide::Customer;
    // The swap of manualEntry in reverse: the first amount raises the balance, the second lowers
    // it. A customer's recovery of 300 is stored as lowers, a supplier's as raises. The date given
    // here is used only when the entry is new.
    const LedgerEntry e{int(party),
                        today,
                        entry.details,
                        customer ? entry.payments : entry.recovery,
                        customer ? entry.recovery : entry.payments,
                        userId,
                        entry.entryId,
                        entry.version};
    return customer ? saveCustomerEntry(db, e) : saveSupplierEntry(db, e);
}

// The date is exclusive. The sort is the statement's own order reversed, so the first row is the
// last one a statement would print before that date.
double balanceBefore(Database &db, PartySide kind, qint64 party, const QDate &date)
{
    const PartyTables &s = partyTables(kind);
    const Rows rows =
        db.rows("select Balance from " + s.ledger + " where " + s.key +
                    " = ? and Dat < ? order by Dat desc, SNO desc, RefNo desc limit 1",
                {party, date});
    return rows.empty() ? 0.0 : toNumber(rows.front().value(0));
}

std::optional<ReportRequest> statementReport(Database &db, PartySide kind, qint64 party,
                                             bool withHeading, const StatementPeriod &period)
{
    const Side &s = sideOf(kind);
    const PartyTables &t = partyTables(kind);
    const Rows found = db.rows("select " + t.name + ", Address, Balance from " + t.table +
                                   " where " + t.key + " = ?",
                               {party});
    if (found.empty())
        return std::nullopt;
    const Row &p = found.front();

    ReportRequest request;
    request.layout = s.layout;
    request.caption = s.caption;
    request.withHeading = withHeading;
    request.query = "select Dat, RefNo, Details, BillTot, AmtDue, " + t.settled +
                    ", Balance from " + t.ledger + " where " + t.key + " = ?";
    request.values = {party};
    // Each condition appends its value right after its placeholder, so the values stay in the
    // order of the question marks: party, from, to.
    if (period.from.isValid()) {
        request.query += " and Dat >= ?";
        request.values << period.from;
    }
    if (period.to.isValid()) {
        request.query += " and Dat <= ?";
        request.values << period.to;
    }
    request.query += " order by Dat, SNO, RefNo";

    const QString code = kind == PartySide::Customer ? QString::number(party) + "/" : QString();
    // Without a period the statement starts at the first entry, from nothing.
    const double opening =
        period.from.isValid() ? balanceBefore(db, kind, party, period.from) : 0.0;
    // balanceBefore excludes its date, so the day after the end is asked for: a period to 31 March
    // reads the last balance before 1 April, which includes the entries of 31 March.
    const double closing = period.to.isValid()
                               ? balanceBefore(db, kind, party, period.to.addDays(1))
                               : toNumber(p.value(2));
    request.set = {{"Label11", s.nameLine + code + toText(p.value(0))},
                   {"Label15", "Address : " + toText(p.value(1))},
                   {"Label13", "Opening Bal =  " + amountText(opening)},
                   {"Label12", closing}};
    if (period.isSet()) {
        const auto day = [](const QDate &d) {
            return d.isValid() ? dateText(d) : QStringLiteral("...");
        };
        request.set.emplace_back("Label16",
                                 "Period : " + day(period.from) + " to " + day(period.to));
    }
    // The label is switched off as well as left unset when there is no period, so the layout's own
    // text for it does not print.
    request.shown.emplace_back("Label16", period.isSet());
    return request;
}

// The checks run from cheap to costly: the form of the code, then the order of the dates, then the
// party itself in the database. Each failure throws a text meant for the person at the command
// line.
ReportRequest statementForAdmin(Database &db, const SettingsStore &settings, PartySide kind,
                                const QString &code, const StatementPeriod &period)
{
    // Nine digits at most keep the code within a 32-bit int, whose limit is 2147483647, and make
    // the conversion below certain to succeed.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString &what = partyTables(kind).what;
    if (!digits.match(code).hasMatch())
        throw std::runtime_error(
            QStringLiteral("print %1-statement needs the code of a %1.").arg(what).toStdString());
    // An open end is an invalid date and cannot be compared meaningfully, so the order is checked
    // only when both are given.
    if (period.from.isValid() && period.to.isValid() && period.from > period.to)
        throw std::runtime_error("--from is after --to.");
    const std::optional<ReportRequest> request = statementReport(
        db, kind, code.toLongLong(), settings.headingFlag(sideOf(kind).heading), period);
    if (!request)
        throw std::runtime_error(
            QStringLiteral("There is no %1 %2.").arg(what, code).toStdString());
    return *request;
}

} // namespace celvano
