#pragma once

#include <functional>

namespace celvano {

class Database;

// Work to run after a connection commits a transaction of its own (a document saved,
// an entry posted on this computer), so that what shows the shop's figures can read
// them again. The connection's commit calls `committed`; listeners come and go with
// the screens that show figures.
namespace commitNotices {

// Registers `work` for `db`; the returned number removes it.
int subscribe(const Database &db, std::function<void()> work);
void unsubscribe(int id);
// Runs the work registered for `db`. Called after its outermost transaction commits.
void committed(const Database &db);

} // namespace commitNotices

} // namespace celvano
