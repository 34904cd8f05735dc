#pragma once

#include "purchasing/PurchaseVoucher.h"

class QWidget;

namespace celvano {

struct AppState;
class ScreenHost;

// The purchase view (frmStockInVw) and the purchase return view (frmPRView).
QWidget *purchaseView(AppState &state, ScreenHost &main);
QWidget *purchaseReturnView(AppState &state, ScreenHost &main);

// The purchase screen's Print: refuses while its lines are not saved, does nothing
// without lines, otherwise shows the saved purchase's voucher with the screen's texts.
void printPurchaseFromScreen(QWidget *screen, AppState &state, int saveState,
                             const VoucherTexts &texts, int number, bool withHeading);

} // namespace celvano
