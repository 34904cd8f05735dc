#pragma once

#include <QString>

#include <vector>

namespace celvano {

// The bars of a Code 39 symbol, each as (left, width) in fractions of the symbol's
// width; every bar fills the full height of its box.
struct BarcodeBars
{
    struct Bar
    {
        double left, width;
    };
    std::vector<Bar> bars;
    QString error; // why the value could not be encoded; no bars then
};

// Code 39 with its start and stop characters, from libzint. The value may carry the
// asterisks of the barcode font ("*352099001761481*"), which are the start and stop
// characters themselves. An empty value gives no bars; "**" gives the start and stop
// characters alone, as the barcode font drew it.
BarcodeBars code39Bars(const QString &value);

} // namespace celvano
