#pragma once

#include "foundation/AppState.h"
#include "foundation/Database.h"

#include <memory>

class QWidget;

namespace celvano {

// Opens the shared database; an installed program's first start makes it first and
// shows the first user's password once in a window over `over`.
std::unique_ptr<Database> openOrMakeDatabase(const AppState &state, QWidget *over);

} // namespace celvano
