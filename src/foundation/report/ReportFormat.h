#pragma once

#include <QString>
#include <QVariant>

namespace celvano {

// A value as a report prints it. Formats: "" or "general" (numbers without grouping or
// fixed decimals), number patterns such as "0.00", "#,##0" and "#,##0.00", and date
// patterns such as "dd-MMM-yyyy" and "dddd d MMMM yyyy" (English names whatever the
// locale), and the time pattern "hh:mm:ss AP". Numbers always print with thousands
// separated. A `figure` (an amount or a count) under "general" prints grouped too, whole
// without decimals and otherwise with two; a text of plain digits counts as its number.
// A value the format does not fit (a text under a number format) prints as it is.
QString formatValue(const QVariant &value, const QString &format, bool figure = false);

} // namespace celvano
