#include "shell/screens/Screens.h"

#include "accounts/screens/PartyAccounts.h"
#include "accounts/screens/frmBank.h"
#include "accounts/screens/frmCBook.h"
#include "accounts/screens/frmExpenses.h"
#include "auth/screens/frmAdmin.h"
#include "auth/screens/frmChangePW.h"
#include "auth/screens/frmLogin.h"
#include "maintenance/screens/frmDataClear.h"
#include "maintenance/screens/frmDataSetting.h"
#include "masterdata/screens/frmAdd.h"
#include "purchasing/screens/PurchaseViews.h"
#include "purchasing/screens/frmStockIn.h"
#include "purchasing/screens/frmStockRet.h"
#include "reports/screens/PresentStockMenu.h"
#include "reports/screens/TradeReportScreen.h"
#include "reports/screens/frmSearch.h"
#include "reports/screens/frmStockCard.h"
#include "sales/screens/SaleViews.h"
#include "sales/screens/frmInvoice.h"
#include "sales/screens/frmSaleRet.h"
#include "shell/screens/frmInfo.h"
#include "shell/screens/frmMDI.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmOptions.h"
#include "shell/screens/frmPrinter.h"

namespace celvano {

// One line per screen: its name as the menus, toolbar and dashboard know it, and how
// it is shown. A name that is not registered here leaves its menu item disabled.
void registerScreens(frmMDI &main)
{
    main.addScreen<frmLogin>("frmLogin", Placement::Fill);
    main.addScreen<frmMain>("frmMain", Placement::Maximised);
    main.addScreen<frmAdd>("frmAdd", Placement::OwnWindow);
    main.addScreen<frmAdmin>("frmAdmin", Placement::Maximised);
    main.addScreen<frmChangePW>("frmChangePW", Placement::OwnWindow);
    main.addScreen<frmInfo>("frmInfo");
    main.addScreen<frmOptions>("frmOptions");
    main.addScreen<frmPrinter>("frmPrinter");
    main.addCommand("NextPrinter", [&main] { NextPrinter(main.state(), main); });
    main.addScreen<frmStockIn>("frmStockIn");
    main.addScreen<frmInvoice>("frmInvoice");
    main.addScreen<frmStockRet>("frmStockRet");
    main.addScreen<frmSaleRet>("frmSaleRet");
    // The document views are one view given each document's description.
    main.addScreen("frmStockInVw", &purchaseView);
    main.addScreen("frmPRView", &purchaseReturnView);
    main.addScreen("frmInvVw", &invoiceView);
    main.addScreen("frmSaleRetVw", &saleReturnView);
    main.addScreen<frmBank>("frmBank");
    main.addScreen<frmExpenses>("frmExpenses");
    main.addScreen<frmCBook>("frmCBook");
    main.addScreen<frmDataSetting>("frmDataSetting");
    main.addScreen<frmDataClear>("frmDataClear");
    main.addScreen<frmStockCard>("frmStockCard");
    main.addScreen<frmSearch>("frmSearch");
    main.addCommand("rptPresentStock", [&main] { showPresentStock(main.state(), &main); });
    main.addCommand("rptPStockCatComp", [&main] { showCategoryStock(main.state(), &main); });
    // The customer and supplier accounts are one screen given the party kind.
    for (const auto &[name, kind] : {std::pair{"frmCustAcc", PartySide::Customer},
                                     std::pair{"frmSuppAcc", PartySide::Supplier}})
        main.addScreen(name, [kind = kind](AppState &state, ScreenHost &host) -> QWidget * {
            return new PartyAccounts(state, host, kind);
        });
    // So are the purchase and sale reports, given their side.
    for (const auto side : {TradeSide::Purchase, TradeSide::Sale})
        main.addScreen(tradeSide(side).name, [side](AppState &state, ScreenHost &) -> QWidget * {
            return new TradeReportScreen(state, side);
        });
}

} // namespace celvano
