#include "maintenance/DataUpdate.h"

#include "foundation/Database.h"

namespace celvano {

namespace {
// Every step of the update is allowed to fail on its own; inside a transaction a
// savepoint keeps a failed step from spoiling the rest (PostgreSQL aborts otherwise).
template <typename F> void step(Database &db, F &&work)
{
    try {
        Transaction tx(db);
        work();
        tx.commit();
    } catch (const DbError &) {
    }
}
} // namespace

void DataUpdate(Database &db)
{
    step(db, [&] {
        if (!db.columnExists("InvM", "BillTot"))
            for (const QString &sql :
                 db.dialect().addColumns("InvM", {"PrevBal real", "BillTot real", "Rec real"}))
                db.run(sql);
    });
    // Invoices saved before the totals existed take them from their ledger row; one
    // without a ledger row gets 0 and is looked at again next time. An invoice saved
    // since has them filled, a total of 0 included: its previous balance and amount
    // received are its own and stay.
    step(db, [&] {
        db.run("update InvM set"
               " BillTot = coalesce((select a.BillTot from CustAcc a where a.RefNo = InvM.InvNo "
               "and a.Loc = 1"
               " order by a.SNO limit 1), 0),"
               " Rec = coalesce((select a.AmtRec from CustAcc a where a.RefNo = InvM.InvNo and "
               "a.Loc = 1"
               " order by a.SNO limit 1), 0),"
               " PrevBal = 0"
               " where BillTot is null"
               " or (BillTot = 0 and coalesce(Rec, 0) = 0 and coalesce(PrevBal, 0) = 0)");
    });
}

} // namespace celvano
