/*
 * Writes one manual entry of a customer or supplier ledger and brings the balances that depend on
 * it up to date. Both public functions lead to saveEntry, where the side picks the table and
 * column names and the recomputation routine. The amounts, and the date of a new entry, are
 * checked before the transaction opens. The party check, the insert or update, the recomputation
 * and the reading of the result run inside it, so a throw at any of these steps leaves nothing
 * written.
 */
#include "accounts/LedgerEntries.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "foundation/Parties.h"
#include "foundation/Refusal.h"
#include "foundation/Routines.h"

namespace celvano {

namespace {
[[noreturn]] void refuse(const QString &text)
{
    throw RefusedError{{text, QStringLiteral("Save"), MessageIcon::Error, {}}};
}

// An entryId of 0 adds a row; any other changes that row, provided its Ver is still the one
// loaded. With version 3 loaded, the update matches Ver 3 and sets 4; a second save still carrying
// 3 matches no row and is refused. A row with a Loc other than 0 is not matched either.
SavedEntry saveEntry(Database &db, const LedgerEntry &e, PartySide side)
{
    const PartyTables &s = partyTables(side);
    refuseNegativeOrOutOfRange(e.raises, QStringLiteral("The amount due"));
    refuseNegativeOrOutOfRange(e.lowers, QStringLiteral("The amount paid or received"));
    const QDate date = e.date.isValid() ? e.date : QDate::currentDate();
    // An update leaves Dat alone, so the date matters only for an entry that is added.
    if (e.entryId == 0)
        refuseDateOutOfRange(date, QStringLiteral("The date"));
    return db.posting([&] {
        if (CountWhere(db, s.table, s.key + " = ?", {e.party}) == 0)
            refuse(QStringLiteral("There is no %1 of code %2: nothing was saved.")
                       .arg(s.what)
                       .arg(e.party));
        SavedEntry saved;
        if (e.entryId == 0) {
            // The number is taken here, inside the transaction: what a screen showed
            // before was only a proposal, and another computer may have taken it.
            const qint64 sno = NextNoWhere(db, s.ledger, "SNO", s.key + " = ?", {e.party});
            db.run("insert into " + s.ledger + " (SNO, " + s.key + ", Dat, Details, BillTot, " +
                       "AmtDue, " + s.settled + ", RefNo, Loc, USRID)" +
                       " values (?, ?, ?, ?, 0, ?, ?, 0, 0, ?)",
                   {sno, e.party, date, e.details.trimmed(), e.raises, e.lowers, e.userId});
            // Party and SNO identify the row just inserted, which gives the lasting key for the
            // steps below.
            saved.entryId = toWhole(db.scalar("select EntryID from " + s.ledger + " where " +
                                                  s.key + " = ? and SNO = ?",
                                              {e.party, sno}));
        } else {
            // Only the entry as it was loaded is changed: one that another computer
            // changed or deleted since is refused, with nothing written.
            if (db.run("update " + s.ledger + " set Details = ?, " + s.settled +
                           " = ?, AmtDue = ?, Ver = Ver + 1 where " + s.key +
                           " = ? and EntryID = ? and Ver = ? and coalesce(Loc, 0) = 0",
                       {e.details.trimmed(), e.lowers, e.raises, e.party, e.entryId, e.version}) ==
                0)
                refuse(QStringLiteral("This entry was changed or deleted on another computer "
                                      "after it was loaded here. Nothing was saved: load it "
                                      "again from the ledger."));
            saved.entryId = e.entryId;
        }
        // Called twice: the first SNO tells the recomputation where to start, the second call
        // reads SNO and Ver as they stand after it. EntryID finds the row even if its number has
        // changed.
        const auto where = [&] {
            return db.rows("select SNO, Ver from " + s.ledger + " where EntryID = ?",
                           {saved.entryId});
        };
        (side == PartySide::Customer ? RecalcCustomerLedgerFrom : RecalcSupplierLedgerFrom)(
            db, e.party, toWhole(where().front().value(0)));
        const Row row = where().front();
        saved.sno = toWhole(row.value(0));
        saved.version = int(toWhole(row.value(1)));
        const QVariant balance =
            db.scalar("select Balance from " + s.table + " where " + s.key + " = ?", {e.party});
        // The new balance exists only after the recomputation, so this check comes last; it must
        // stay inside the transaction to undo the entry.
        refuseOutOfRange(toNumber(balance), QStringLiteral("The balance of the party"));
        saved.balance = toWhole(balance);
        return saved;
    });
}
} // namespace

SavedEntry saveCustomerEntry(Database &db, const LedgerEntry &entry)
{
    return saveEntry(db, entry, PartySide::Customer);
}

SavedEntry saveSupplierEntry(Database &db, const LedgerEntry &entry)
{
    return saveEntry(db, entry, PartySide::Supplier);
}

} // namespace celvano
