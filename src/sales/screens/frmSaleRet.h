#pragma once

#include "returns/screens/ReturnScreen.h"

namespace celvano {

// The sale return screen: devices that a sale took out come back from a customer,
// who then owes their return price less.
class frmSaleRet : public ReturnScreen
{
    Q_OBJECT
public:
    frmSaleRet(AppState &state, ScreenHost &main);

    // Brings a saved sale return back onto the screen for correction.
    Q_INVOKABLE void EditSR(int number) { editSaved(number); }

protected:
    Rows searchItems(const QString &text) override;
    Rows findParties(const QString &typed) override;
    Check checkPicked(const PickedItem &item, bool fromList) override;
    std::pair<QString, bool> pickedNote(const PickedItem &item) override;
};

} // namespace celvano
