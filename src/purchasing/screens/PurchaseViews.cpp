/*
 * Sets up the two purchasing list views and carries out the purchase screen's Print. Both views
 * are the same DocumentView class, told apart by the saved document they read and by a block of
 * captions, widths and names. Printing leaves the decision to screenPurchaseVoucher and only shows
 * its outcome.
 */
#include "purchasing/screens/PurchaseViews.h"

#include "foundation/screens/DocumentView.h"
#include "foundation/screens/MessageBox.h"
#include "purchasing/PurchaseReturnPosting.h"

namespace celvano {

// The entry screen and its method are named as text. EditCard is an invokable method of frmStockIn
// that takes the purchase number, so renaming either one means changing the text here too.
QWidget *purchaseView(AppState &state, ScreenHost &main)
{
    // IMEIs are shown whole: wider than their designed 1,500 twips in today's fonts.
    return new DocumentView(state, main, purchaseViewed(),
                            {"frmStockInVw",
                             "Stock in View",
                             "STOCK IN VIEW",
                             "Supplier:",
                             "P.No:",
                             {600, 3000, 2500, 2500, 1900, 1900, 810, 1200, 1400},
                             {1, 8},
                             {9},
                             "Show Purchase",
                             "Edit Invoice",
                             "frmStockIn",
                             "EditCard",
                             PurchaseSection,
                             Heading::Purchase});
}

QWidget *purchaseReturnView(AppState &state, ScreenHost &main)
{
    return new DocumentView(state, main, purchaseReturnViewed(),
                            {"frmPRView",
                             "Purchase Return View",
                             "P.RETURN VIEW",
                             "Supplier:",
                             "PR #",
                             {600, 3000, 3000, 2575, 1900, 1900, 810, 1100, 1000},
                             {1, 7},
                             {8, 9},
                             "Show Purch Return",
                             "Edit PR",
                             "frmStockRet",
                             "EditPR",
                             PurchaseSection,
                             Heading::Purchase});
}

void printPurchaseFromScreen(QWidget *screen, AppState &state, int saveState,
                             const VoucherTexts &texts, int number, bool withHeading)
{
    // The database is read inside the guarded call, so a failing statement is reported on this
    // screen instead of leaving the click handler as an exception.
    runReportingErrors(screen, [&] {
        const ScreenVoucher voucher =
            screenPurchaseVoucher(*state.db, state.CompN, saveState, texts, number, withHeading);
        // When both members are empty the purchase has no lines, and the click ends without a
        // message.
        if (voucher.refusal)
            showRefusal(screen, *voucher.refusal);
        else if (voucher.request)
            showDocumentPrint(screen, state, *voucher.request);
    });
}

} // namespace celvano
