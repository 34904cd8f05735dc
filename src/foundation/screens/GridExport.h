#pragma once

#include <QString>

class QProgressBar;
class QTableView;
class QWidget;

namespace celvano {

// Offers a list grid as a spreadsheet workbook. From any screen, one call:
//
//     exportGrid(this, m_grid, QStringLiteral("Stock card April 2026"), m_progress);
//
// An empty grid says "Zero records to export" and nothing else happens. Otherwise the
// user is asked where to save, with `proposedName`.xlsx proposed (in the folder used
// last, at first the documents folder); every row of the grid's model is written in
// model order with every column and its heading, aligned as the grid aligns its first
// row (see foundation/SpreadsheetExport.h for how cells are read); `progress`, when
// given, shows the cells written; then the workbook opens in the desktop's program for
// it. A failure to write or to open says why. Returns the file written, else empty.
QString exportGrid(QWidget *parent, const QTableView *grid, const QString &proposedName,
                   QProgressBar *progress = nullptr);

} // namespace celvano
