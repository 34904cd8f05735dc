#pragma once

#include <QString>

#include <initializer_list>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;

// The look of the framed list and report screens (expenses, cash book, stock card,
// searches, trade reports) and the small widgets they are built from.
namespace celvano {
struct AppState;
struct ReportRequest;
} // namespace celvano

namespace celvano::look {

// The style sheet of the screens' main frame.
QString frameStyle();
// A heading in the screens' deep blue.
QLabel *headingLabel(const QString &text, QWidget *parent);
// A total: bold, right-aligned, in a sunken box.
QLabel *totalLabel(const char *name, QWidget *parent);
// A push button that clicks on Enter too.
QPushButton *button(const char *name, const QString &caption, QWidget *parent);
// Keeps the screen's main frame `width` wide, centred, and as high as its window (not
// below `minimumHeight`).
void placeFrame(QWidget *frame, int width, int minimumHeight);
// Shows the report in its preview; a failure of the data or the layout is shown with its
// text, titled "Error".
void showReport(QWidget *screen, const ReportRequest &request, AppState &state);
// Sets the widths of a grid's columns 1.. from `twips`, widening a column up to twice
// its width where the rows in view need it (this platform's fonts are wider than those
// the widths were first drawn for).
void fitColumns(QTableView *grid, std::initializer_list<int> twips);
// A read-only grid of whole rows, one row chosen at a time.
QTableView *listGrid(const char *name, QWidget *parent);

} // namespace celvano::look
