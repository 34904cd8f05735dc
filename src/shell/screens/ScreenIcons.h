#pragma once

#include <QIcon>
#include <QString>

namespace celvano {

// The icon of a screen or command by its registered name; a null icon when it has none.
QIcon screenIcon(const QString &name);

} // namespace celvano
