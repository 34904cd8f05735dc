#pragma once

#include <QString>
#include <QVariantList>

namespace celvano {

// A statement and its bound values.
struct BoundQuery
{
    QString sql;
    QVariantList values;
};

} // namespace celvano
