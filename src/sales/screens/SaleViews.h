#pragma once

class QWidget;

namespace celvano {

struct AppState;
class ScreenHost;

// The invoice view (frmInvVw), with its IMEI search, and the sale return view
// (frmSaleRetVw).
QWidget *invoiceView(AppState &state, ScreenHost &main);
QWidget *saleReturnView(AppState &state, ScreenHost &main);

} // namespace celvano
