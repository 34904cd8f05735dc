/*
 * Recomputes derived figures from stored rows: a party's row numbers and running balance, and an
 * item's quantity in hand. Supplier and customer calls share one routine, told apart by a
 * PartyTables value; it reads the party's rows in order, works out new values in memory and writes
 * when something differs. The From variants look up a starting row and pass its predecessor's
 * number and balance to that same routine. Stock comes from the four document line tables instead.
 * recomputeEverything runs both kinds of repair and lists the differences.
 */
#include "foundation/Ledger.h"

#include "foundation/Database.h"
#include "foundation/Parties.h"
#include "foundation/Routines.h"

#include <QSet>
#include <QSqlField>

#include <cfenv>
#include <cmath>

namespace celvano {

namespace {

// The two ledgers differ only in their names (foundation/Parties).
const PartyTables &suppliers = partyTables(PartySide::Supplier);
// Both references bind to statics inside partyTables that are built on the first call, so they do
// not depend on the order in which source files initialise their globals.
const PartyTables &customers = partyTables(PartySide::Customer);

// One ledger row in memory: the values as stored beside the values it should have. `paid` holds
// the side's settled column, AmtPaid or AmtRec. The stored values stay QVariant so that null can
// be told from 0.
struct LedgerRow
{
    QVariant sno, due, paid, balance;
    qint64 newSno = 0;
    double newBalance = 0;
    bool dueChanges = false;
    bool changed = false;
};

// Rewrites all the party's rows when their numbers cannot identify them (duplicates
// left by rows edited by hand, or by two computers adding rows at once).
void rewriteAllRows(Database &db, const PartyTables &side, int party,
                    const std::vector<LedgerRow> &computed)
{
    // The order must stay the same as in recalcLedger's query, because full[i] is paired with
    // computed[i] by position alone. `computed` must therefore cover the party's whole ledger,
    // never just its tail.
    const QString ledger = side.ledger;
    const Rows full =
        db.rows("select * from " + ledger + " where " + side.key +
                    " = ? order by Dat nulls first, SNO nulls first, RefNo nulls first",
                {party});
    if (full.empty())
        return;
    // The rows now exist only in `full` until they are inserted again, so this relies on the
    // caller's open transaction.
    db.run("delete from " + ledger + " where " + side.key + " = ?", {party});

    const QSqlRecord shape = full.front();
    QStringList columns;
    for (int c = 0; c < shape.count(); ++c)
        columns << shape.fieldName(c);
    const int sno = shape.indexOf("SNO"), balance = shape.indexOf("Balance"),
              due = shape.indexOf("AmtDue");
    const QString oneRow = "(" + QStringList(columns.size(), "?").join(", ") + ")";
    // Ten rows go into one insert, the last one taking what is left: 23 rows make inserts of 10,
    // 10 and 3.
    constexpr int batch = 10;
    for (size_t start = 0; start < full.size(); start += batch) {
        const size_t end = std::min(full.size(), start + batch);
        QVariantList values;
        for (size_t i = start; i < end; ++i) {
            // Columns are taken from the record itself, so those this code does not know by name
            // are carried over unchanged.
            for (int c = 0; c < shape.count(); ++c) {
                if (c == sno)
                    values << computed[i].newSno;
                else if (c == balance)
                    values << qint64(computed[i].newBalance);
                else if (c == due && computed[i].dueChanges)
                    values << computed[i].paid;
                else
                    values << full[i].value(c);
            }
        }
        db.run("insert into " + ledger + " (" + columns.join(", ") + ") values " +
                   QStringList(int(end - start), oneRow).join(", "),
               values);
    }
}

// Where a recomputation starts: the whole ledger, or the rows from one row on, after
// a row whose number and balance are already right.
struct Start
{
    QString condition; // on the rows to recompute, after the party's
    QVariantList values;
    double balance = 0;
};

// Recomputes one party's ledger (from `start` on); returns the number of rows rewritten.
int recalcLedger(Database &db, const PartyTables &side, int &n, int party, const Start &start = {})
{
    const QString ledger = side.ledger;
    const QString partyCol = side.key;
    const QString paidCol = side.settled;
    Transaction tx(db);

    // Typ 1 marks a counter party.
    const bool counter =
        toWhole(db.scalar("select Typ from " + side.table + " where " + partyCol + " = ?",
                          {party})) == 1;
    const Rows rows = db.rows("select SNO, AmtDue, " + paidCol + ", Balance from " + ledger +
                                  " where " + partyCol + " = ?" + start.condition +
                                  " order by Dat nulls first, SNO nulls first, RefNo nulls first",
                              QVariantList{party} + start.values);

    std::vector<LedgerRow> computed;
    computed.reserve(rows.size());
    QSet<qint64> numbers;
    bool numbersUsable = true;
    double balance = start.balance;
    int changedRows = 0;
    for (const Row &row : rows) {
        LedgerRow r{row.value(0), row.value(1), row.value(2), row.value(3)};
        // `n` is the caller's variable: starting at 1 with three rows, it comes back as 4, the
        // next free number.
        r.newSno = n++;
        if (counter) {
            // A walk-in party owes nothing: what was due is what was paid.
            r.dueChanges = r.due.isNull() != r.paid.isNull() || toNumber(r.due) != toNumber(r.paid);
            r.newBalance = 0;
        } else {
            // The rounded balance is carried into the next row, so rounding happens at every step
            // and not once at the end. From 100, a row with 50 due and 30 paid gives 120. A null
            // amount should count as nothing here.
            balance = roundHalfEven(balance + toNumber(r.due) - toNumber(r.paid));
            r.newBalance = balance;
        }
        // A null number or balance counts as a change even where the new value is 0, so that nulls
        // get filled in.
        r.changed = r.dueChanges || r.sno.isNull() || toWhole(r.sno) != r.newSno ||
                    r.balance.isNull() || toNumber(r.balance) != r.newBalance;
        changedRows += r.changed ? 1 : 0;
        const qint64 old = toWhole(r.sno);
        // A row can be addressed by its number only if that is present, positive and unique within
        // the party. Positive matters because renumbering below uses the negative numbers as
        // temporary places.
        if (r.sno.isNull() || old <= 0 || numbers.contains(old))
            numbersUsable = false;
        numbers.insert(old);
        computed.push_back(r);
    }
    const double partyBalance = counter ? 0.0 : balance;

    // rewriteAllRows deletes every row of the party, while `computed` holds only the rows from the
    // start on, so using it here would lose the earlier ones. This call has written nothing yet;
    // it closes its transaction and starts again without a condition, which also means it cannot
    // come back to this branch.
    if (changedRows > 0 && !numbersUsable && !start.condition.isEmpty()) {
        // Numbers that cannot identify the rows: the whole ledger is rewritten.
        tx.commit();
        int first = 1;
        return recalcLedger(db, side, first, party);
    }
    if (changedRows > 0 && !numbersUsable) {
        rewriteAllRows(db, side, party, computed);
    } else if (changedRows > 0) {
        // Rows that change number step aside to their negative number first, so that
        // no two rows of the party share a number while they are renumbered.
        const QString where = " where " + partyCol + " = ? and SNO = ?";
        // With stored numbers 1, 3, 2 in date order, 3 and 2 first become -3 and -2; then -3 is
        // rewritten to 2 and -2 to 3. Writing 2 directly would leave two rows numbered 2, and the
        // next update would hit both.
        Statement stepAside(db, "update " + ledger + " set SNO = ?" + where);
        for (const LedgerRow &r : computed)
            if (r.changed && toWhole(r.sno) != r.newSno)
                stepAside.run({-toWhole(r.sno), party, r.sno});
        Statement rewrite(db, "update " + ledger + " set SNO = ?, Balance = ?" + where);
        // AmtDue is copied from the paid column inside the statement, so a null paid amount makes
        // a null due amount too.
        Statement rewriteDue(db, "update " + ledger +
                                     " set SNO = ?, Balance = ?, AmtDue = " + paidCol + where);
        for (const LedgerRow &r : computed) {
            if (!r.changed)
                continue;
            // A row that stepped aside is now found under its negative number, one that keeps its
            // number under the old one.
            const qint64 current = toWhole(r.sno) != r.newSno ? -toWhole(r.sno) : toWhole(r.sno);
            (r.dueChanges ? rewriteDue : rewrite)
                .run({r.newSno, qint64(r.newBalance), party, current});
        }
    }
    // Runs even when no ledger row changed, since the party's own balance may be out of step with
    // a correct ledger. The condition avoids writing an equal value.
    db.run("update " + side.table + " set Balance = ? where " + partyCol +
               " = ? and (Balance is null or Balance <> ?)",
           {qint64(partyBalance), party, qint64(partyBalance)});
    // This covers the whole side, not just the current party: null balances become 0, and so do
    // those of counter parties.
    db.run("update " + side.table +
           " set Balance = 0 where Balance is null or (Typ = 1 and Balance <> 0)");
    tx.commit();
    return changedRows;
}

// Recomputes from the row numbered `sno` on. The rows before it are taken as they
// stand: every change to a ledger is followed by a recomputation from the changed row
// on, so they are right. Anything unusual falls back to the whole ledger.
void recalcLedgerFrom(Database &db, const PartyTables &side, int party, qint64 sno)
{
    const QString ledger = side.ledger;
    const QString partyCol = side.key;
    int first = 1;
    const Rows changed = db.rows(
        "select Dat, SNO from " + ledger + " where " + partyCol + " = ? and SNO = ?", {party, sno});
    // The starting point must be one dated row. A missing or duplicated number, or a null date,
    // gives no definite place in the order, so the whole ledger is recomputed from number 1.
    if (changed.size() != 1 || changed[0].value(0).isNull()) {
        recalcLedger(db, side, first, party);
        return;
    }
    const QVariant date = changed[0].value(0);
    // Fetches the row just ahead in date and number order: an earlier date, or the same date with
    // a smaller number.
    const Rows before = db.rows("select SNO, Balance from " + ledger + " where " + partyCol +
                                    " = ? and (Dat < ? or (Dat = ? and SNO < ?))"
                                    " order by Dat desc, SNO desc, RefNo desc limit 1",
                                {party, date, date, sno});
    Start start;
    // The text is appended after the party test, so it begins with "and", and its three values are
    // bound after the party in this order.
    start.condition = " and (Dat > ? or (Dat = ? and SNO >= ?))";
    start.values = {date, date, sno};
    if (!before.empty()) {
        if (before[0].value(0).isNull() || before[0].value(1).isNull()) {
            recalcLedger(db, side, first, party);
            return;
        }
        // Numbering and balance carry on from the predecessor: after a row numbered 7 with balance
        // 1200, the first recomputed row becomes 8 and starts from 1200. Without a predecessor
        // they start at 1 and 0.
        first = int(toWhole(before[0].value(0))) + 1;
        start.balance = toNumber(before[0].value(1));
    }
    recalcLedger(db, side, first, party, start);
}

int applyCounterRule(Database &db, const PartyTables &side)
{
    const QString paidCol = side.settled;
    Transaction tx(db);
    // The null tests are compared separately because `<>` with a null operand is never true in
    // SQL, so a row with only one of the two amounts null would be missed. Rows already right are
    // left out, which keeps the returned count to real changes.
    const int rows =
        db.run("update " + side.ledger + " set AmtDue = " + paidCol + ", Balance = 0 where " +
               side.key + " in (select " + side.key + " from " + side.table +
               " where Typ = 1) and (AmtDue <> " + paidCol + " or (AmtDue is null) <> (" + paidCol +
               " is null) or Balance is null or Balance <> 0)");
    db.run("update " + side.table +
           " set Balance = 0 where Balance is null or (Typ = 1 and Balance <> 0)");
    tx.commit();
    return rows;
}

// Item quantities from the document lines, restricted to `filter` (a condition on
// RNDT with its values bound four times, once per line table) when given.
QString movementsQuery(const QString &filter)
{
    const QString where = filter.isEmpty() ? QString() : " where " + filter;
    // "union all" is needed because two lines with the same item and quantity must both count; a
    // plain union would merge them. Bought 10, returned 2, sold 5 and got 1 back gives 10 - 2 - 5
    // + 1 = 4.
    return "select RNDT, sum(Qty) as NetQty from ("
           " select RNDT, Qty from Purchase" +
           where + " union all select RNDT, -Qty from PReturn" + where +
           " union all select RNDT, -Qty from Invoice" + where +
           " union all select RNDT, Qty from InvoiceR" + where + ") moves group by RNDT";
}

// Appended to updates that name the computed quantities `q`; it limits them to items whose stored
// quantity is null or different.
const QString qtyDiffers = QStringLiteral(" and (Devices.Qty is null or Devices.Qty <> q.NetQty)");

} // namespace

void RecalcSupplierLedger(Database &db, int &n, int supplier)
{
    recalcLedger(db, suppliers, n, supplier);
}

void RecalcCustomerLedger(Database &db, int &n, int customer)
{
    recalcLedger(db, customers, n, customer);
}

void RecalcSupplierLedgerFrom(Database &db, int supplier, qint64 sno)
{
    recalcLedgerFrom(db, suppliers, supplier, sno);
}

void RecalcCustomerLedgerFrom(Database &db, int customer, qint64 sno)
{
    recalcLedgerFrom(db, customers, customer, sno);
}

int applySupplierCounterRule(Database &db)
{
    return applyCounterRule(db, suppliers);
}

int applyCustomerCounterRule(Database &db)
{
    return applyCounterRule(db, customers);
}

void RecountStock(Database &db)
{
    Transaction tx(db);
    db.run("update Devices set Qty = q.NetQty from QtyNet q where Devices.RNDT = q.RNDT" +
           qtyDiffers);
    tx.commit();
}

void RecountStockFor(Database &db, const QStringList &itemCodes)
{
    QStringList codes = itemCodes;
    codes.removeDuplicates();
    // A full chunk binds 800 values in the first update, 200 for each line table, which bounds the
    // parameters per statement however long the list is. An empty list runs no update.
    constexpr int chunk = 200;
    Transaction tx(db);
    for (int start = 0; start < codes.size(); start += chunk) {
        const QStringList part = codes.mid(start, chunk);
        QStringList marks;
        QVariantList values;
        for (const QString &code : part) {
            marks << "?";
            values << code;
        }
        const QString filter = "RNDT in (" + marks.join(", ") + ")";
        // The filter text appears four times in the query, so its values must be bound four times
        // in the same order.
        QVariantList bound;
        for (int copy = 0; copy < 4; ++copy)
            bound += values;
        db.run("update Devices set Qty = q.NetQty from (" + movementsQuery(filter) +
                   ") q where Devices.RNDT = q.RNDT" + qtyDiffers,
               bound);
        // A code the document touched that no longer has any line (taken off an
        // edited document) holds nothing.
        db.run("update Devices set Qty = 0 where " + filter +
                   " and (Qty is null or Qty <> 0)"
                   " and not exists (select 1 from Purchase l where l.RNDT = Devices.RNDT)"
                   " and not exists (select 1 from PReturn l where l.RNDT = Devices.RNDT)"
                   " and not exists (select 1 from Invoice l where l.RNDT = Devices.RNDT)"
                   " and not exists (select 1 from InvoiceR l where l.RNDT = Devices.RNDT)",
               values);
    }
    tx.commit();
}

QStringList recomputeEverything(Database &db)
{
    QStringList changes;
    Transaction tx(db);

    // The differences are read before the recount, because afterwards stored and computed
    // quantities agree and there would be nothing to report.
    const Rows stock = db.rows(
        "select d.RNDT, d.Qty, q.NetQty from Devices d inner join QtyNet q on q.RNDT = d.RNDT"
        " where d.Qty is null or d.Qty <> q.NetQty order by d.RNDT");
    for (const Row &row : stock)
        changes << QStringLiteral("item %1: quantity %2 -> %3")
                       .arg(row.value(0).toString(),
                            toText(row.value(1)).isEmpty() ? "(none)" : toText(row.value(1)))
                       .arg(toNumber(row.value(2)));
    RecountStock(db);

    for (const PartyTables *side : {&suppliers, &customers}) {
        const QString partyCol = side->key;
        const QString partyTable = side->table;
        // The union also brings in parties that have ledger rows but no row in the party table,
        // and names a party found in both only once.
        const Rows parties =
            db.rows("select " + partyCol + " from " + partyTable + " union select " + partyCol +
                    " from " + side->ledger + " order by 1");
        for (const Row &p : parties) {
            const int party = int(toWhole(p.value(0)));
            const QVariant before = db.scalar(
                "select Balance from " + partyTable + " where " + partyCol + " = ?", {party});
            int n = 1;
            const int rows = recalcLedger(db, *side, n, party);
            const QVariant after = db.scalar(
                "select Balance from " + partyTable + " where " + partyCol + " = ?", {party});
            // The balance is compared as well, since it can be corrected while every ledger row
            // was already right.
            if (rows > 0 || toText(before) != toText(after))
                changes << QStringLiteral("%1 %2: %3 ledger rows rewritten, balance %4 -> %5")
                               .arg(side->what)
                               .arg(party)
                               .arg(rows)
                               .arg(before.isNull() ? QStringLiteral("(none)") : toText(before),
                                    toText(after));
        }
        const int counterRows = applyCounterRule(db, *side);
        if (counterRows > 0)
            changes << QStringLiteral(
                           "%1 counter parties: %2 ledger rows set to amount due = amount paid")
                           .arg(side->what)
                           .arg(counterRows);
    }
    tx.commit();
    return changes;
}

} // namespace celvano
