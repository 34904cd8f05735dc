#pragma once

#include <QString>
#include <QStringList>

namespace celvano {

class Database;

// Renumbers a party's ledger rows by date, row number and document number, writes
// their running balances (rounded half to even at every row) and the party's
// balance. A counter party's rows get AmtDue = amount paid/received and balance 0.
// `n` is the first row number and is advanced by the number of rows. One transaction.
void RecalcSupplierLedger(Database &db, int &n, int supplier);
void RecalcCustomerLedger(Database &db, int &n, int customer);

// The same from the row numbered `sno` on, for a posting that added or changed that
// row: the rows before it are right already (every change to a ledger is followed by a
// recomputation from the changed row on), so a save costs what comes after its row,
// not the party's whole history. Unusual ledgers are recomputed whole.
void RecalcSupplierLedgerFrom(Database &db, int supplier, qint64 sno);
void RecalcCustomerLedgerFrom(Database &db, int customer, qint64 sno);

// Applies the counter-party rule to every counter party of one side: their ledger
// rows get AmtDue equal to the amount paid/received and balance 0, and their
// balances 0. Returns the number of rows changed.
int applySupplierCounterRule(Database &db);
int applyCustomerCounterRule(Database &db);

// Sets Devices.Qty of every item code that has document lines to its quantity in
// hand (purchased - returned to suppliers - sold + returned by customers).
void RecountStock(Database &db);
// The same for the given item codes only (what a posted document touched); a code
// among them left without any document line gets 0.
void RecountStockFor(Database &db, const QStringList &itemCodes);

// The repair after data was changed by hand: full stock recount and every ledger
// recomputed. Returns a line per change it made.
QStringList recomputeEverything(Database &db);

} // namespace celvano
