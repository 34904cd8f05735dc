/*
 * Builds the views of saved invoices and of saved sale returns from one view class. Each function
 * joins the description of the document to be read with the captions, the column widths and the
 * entry screen that corrects it. The widths are shared, so changing one alters both views.
 */
#include "sales/screens/SaleViews.h"

#include "foundation/screens/DocumentView.h"
#include "sales/InvoiceView.h"
#include "sales/SaleReturnPosting.h"

namespace celvano {

namespace {
// The columns of both sale views: IMEIs shown whole, wider than designed.
constexpr std::array<int, 9> saleWidths{600, 3000, 3000, 2575, 1900, 1900, 810, 1100, 1000};
} // namespace

QWidget *invoiceView(AppState &state, ScreenHost &main)
{
    // The entry screen and its method are named as text, which the compiler does not check:
    // renaming frmInvoice or its invokable EditInv means changing them here too.
    return new DocumentView(state, main, invoiceViewed(),
                            {"frmInvVw",
                             "Invoice  View",
                             "INVOICE VIEW",
                             "Customer:",
                             "Inv #",
                             saleWidths,
                             {1, 7},
                             {8, 9},
                             "Show Sale Invoice",
                             "Edit Invoice",
                             "frmInvoice",
                             "EditInv",
                             SaleSection,
                             Heading::Sale});
}

QWidget *saleReturnView(AppState &state, ScreenHost &main)
{
    // Laid out exactly as the invoice view; what differs is the document read, the captions and
    // the screen that edits it.
    return new DocumentView(state, main, saleReturnViewed(),
                            {"frmSaleRetVw",
                             "Sale Return View",
                             "S.RETURN VIEW",
                             "Customer",
                             "SR #",
                             saleWidths,
                             {1, 7},
                             {8, 9},
                             "Show Sale Return",
                             "Edit SR",
                             "frmSaleRet",
                             "EditSR",
                             SaleSection,
                             Heading::Sale});
}

} // namespace celvano
