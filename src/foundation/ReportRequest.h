#pragma once

// Only Qt Core here: a subsystem's logic describes its reports with this, and its
// screens and celvano-admin print them.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <utility>
#include <vector>

namespace celvano {

// A report to show: the layout, the query that fills it, and what the calling screen
// sets on the layout before it is shown.
struct ReportRequest
{
    QString layout;          // src/layouts/<layout>.json
    QString query;           // its columns in the order of the detail's boxes
    QVariantList values;     // bound to the query's ? placeholders
    bool withHeading = true; // the calling screen's print-heading flag
    QString caption;         // the preview window's title; the layout's when empty
    std::vector<std::pair<QString, QVariant>>
        set; // control name and value (a caption, a date, an amount)
    std::vector<std::pair<QString, bool>> shown; // control or section name, and whether it prints
};

} // namespace celvano
