/*
 * Each public function hands its report request, as a function still to be called, to one shared
 * helper that opens the preview and turns failures into message boxes.
 */
#include "reports/screens/PresentStockMenu.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ReportPreview.h"
#include "reports/PresentStock.h"

#include <functional>

namespace celvano {

namespace {

// The request is built inside the try, so an error thrown while building it is caught like one
// from the preview.
void showStockReport(AppState &state, QWidget *parent,
                     const std::function<ReportRequest()> &request)
{
    try {
        ShowReport(request(), *state.db, ReportHeading::of(state), parent);
    } catch (const DbError &e) {
        showError(parent, e.text(), QStringLiteral("Print Error"));
    } catch (const ReportError &e) {
        showError(parent, e.text(), QStringLiteral("Print Error"));
    }
}

} // namespace

void showPresentStock(AppState &state, QWidget *parent)
{
    showStockReport(state, parent, [&state] { return presentStockReport(*state.db); });
}

void showCategoryStock(AppState &state, QWidget *parent)
{
    showStockReport(state, parent, [] { return categoryStockReport(); });
}

} // namespace celvano
