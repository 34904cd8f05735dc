/*
 * Keeps the one table from registered names to glyphs. The menus, the toolbar and the screens' own
 * windows look up the same name here, so they show the same picture.
 */
#include "shell/screens/ScreenIcons.h"

#include "foundation/screens/Icons.h"

#include <map>

namespace celvano {

QIcon screenIcon(const QString &name)
{
    // Built on the first call and only read after that. Names may share a glyph: both
    // "frmPurchRep" and "frmSaleRep" give Report.
    static const std::map<QString, Glyph> glyphs{
        {"frmMain", Glyph::Home},
        {"frmInfo", Glyph::Settings},
        {"frmAdmin", Glyph::Administrator},
        {"frmChangePW", Glyph::Administrator},
        {"frmPrinter", Glyph::Printer},
        {"NextPrinter", Glyph::Printer},
        {"frmOptions", Glyph::Settings},
        {"Calculator", Glyph::Calculator},
        {"Exit", Glyph::Exit},
        {"frmAdd", Glyph::MasterData},
        {"frmStockCard", Glyph::Database},
        {"frmStockIn", Glyph::Purchase},
        {"frmStockRet", Glyph::PurchaseReturn},
        {"frmInvoice", Glyph::Sale},
        {"frmSaleRet", Glyph::SaleReturn},
        {"frmStockInVw", Glyph::PurchaseView},
        {"frmPRView", Glyph::PurchaseReturnView},
        {"frmInvVw", Glyph::SaleView},
        {"frmSaleRetVw", Glyph::SaleReturnView},
        {"frmCustAcc", Glyph::Customer},
        {"frmSuppAcc", Glyph::Supplier},
        {"frmBank", Glyph::Bank},
        {"frmExpenses", Glyph::Expenses},
        {"frmCBook", Glyph::CashBook},
        {"frmPurchRep", Glyph::Report},
        {"frmSaleRep", Glyph::Report},
        {"frmSearch", Glyph::Search},
        {"rptPresentStock", Glyph::Report},
        {"rptPStockCatComp", Glyph::Report},
        {"frmDataSetting", Glyph::Database},
        {"frmDataClear", Glyph::Database},
        {"DataUpdate", Glyph::Database},
        {"WebSite", Glyph::Web},
        {"Tutorial", Glyph::Web},
    };
    // The match is exact, including case. A name without an entry, such as "About" or "frmLogin",
    // gives a null icon, and frmMDI tests for that before it sets a window's icon.
    const auto it = glyphs.find(name);
    return it == glyphs.end() ? QIcon() : glyphIcon(it->second);
}

} // namespace celvano
