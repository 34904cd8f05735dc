#pragma once

class QWidget;

namespace celvano {

struct AppState;

// Reports → Present Stock: the plain list on the layout the invoice printer option
// chooses, and the stock by category and company, each in its preview. A failure is
// shown with its own text, titled "Print Error".
void showPresentStock(AppState &state, QWidget *parent);
void showCategoryStock(AppState &state, QWidget *parent);

} // namespace celvano
