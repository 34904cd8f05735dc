#pragma once

#include "returns/screens/ReturnScreen.h"

namespace celvano {

// The purchase return screen: items in stock sent back to a supplier at a return
// price, lowering what the shop owes.
class frmStockRet : public ReturnScreen
{
    Q_OBJECT
public:
    frmStockRet(AppState &state, ScreenHost &main);

    // Brings a saved purchase return back onto the screen for correction.
    Q_INVOKABLE void EditPR(int number) { editSaved(number); }

protected:
    Rows searchItems(const QString &text) override;
    Rows findParties(const QString &typed) override;
    Check checkPicked(const PickedItem &item, bool fromList) override;
    Check checkStoring(const PickedItem &item, const QString &quantity) override;
};

} // namespace celvano
