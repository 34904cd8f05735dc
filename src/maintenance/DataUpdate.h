#pragma once

namespace celvano {

class Database;

// Brings an older database up to the current schema: adds the invoice total columns
// and fills them for invoices saved before they existed. Safe to run any number of
// times; every step's failure is skipped.
void DataUpdate(Database &db);

} // namespace celvano
