#include "accounts/LedgerEntries.h"

#include "foundation/Amounts.h"
#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "foundation/Routines.h"

namespace celvano {

namespace {
qint64 saveEntry(Database &db, const LedgerEntry &e, const QString &ledger, const QString &party,
                 const QString &lowers, const QString &parties,
                 void (*recalcFrom)(Database &, int, qint64))
{
    refuseOutOfRange(e.raises, QStringLiteral("The amount due"));
    refuseOutOfRange(e.lowers, QStringLiteral("The amount paid or received"));
    return db.posting([&] {
        if (CountWhere(db, ledger, "SNO = ? and " + party + " = ?", {e.sno, e.party}) == 0)
            db.run("insert into " + ledger + " (SNO, " + party +
                       ", Dat, BillTot, RefNo, Loc, USRID)"
                       " values (?, ?, ?, 0, 0, 0, ?)",
                   {e.sno, e.party, e.date.isValid() ? e.date : QDate::currentDate(), e.userId});
        db.run("update " + ledger + " set Details = ?, " + lowers +
                   " = ?, AmtDue = ? where SNO = ? and " + party + " = ?",
               {e.details.trimmed(), e.lowers, e.raises, e.sno, e.party});
        recalcFrom(db, e.party, e.sno);
        const QVariant balance =
            db.scalar("select Balance from " + parties + " where " + party + " = ?", {e.party});
        refuseOutOfRange(toNumber(balance), QStringLiteral("The balance of the party"));
        return toWhole(balance);
    });
}
} // namespace

qint64 saveCustomerEntry(Database &db, const LedgerEntry &entry)
{
    return saveEntry(db, entry, "CustAcc", "CID", "AmtRec", "Customer", &RecalcCustomerLedgerFrom);
}

qint64 saveSupplierEntry(Database &db, const LedgerEntry &entry)
{
    return saveEntry(db, entry, "SuppAcc", "SID", "AmtPaid", "Supplier", &RecalcSupplierLedgerFrom);
}

} // namespace celvano
