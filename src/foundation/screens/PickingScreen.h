#pragma once

#include "foundation/screens/DocumentScreen.h"
#include "foundation/screens/PickedEntry.h"

#include <optional>

namespace celvano {

// A document screen whose items are picked from the stock (the invoice and the returns):
// its entry row is a PickedEntry, and the item picked is kept as it was read, to be
// stored with the quantity and price typed.
class PickingScreen : public DocumentScreen
{
    Q_OBJECT
protected:
    PickingScreen(AppState &state, ScreenHost &main, const DocumentKind &kind, Look look,
                  const QString &priceCaption, const QString &amountCaption);

    // Once the screen added what it shows besides the row: the grid, the totals and the
    // keys (see DocumentScreen::finishBuilding).
    void finishPicking();
    // A line was stored: its number taken, the row emptied, the lines shown again, and
    // the search box ready for the next scan.
    void lineStored(int nextSNo);
    void emptyEntryRow();
    void editGridLine(int gridRow) override;
    // What a screen empties besides the row, and does when a line is brought back.
    virtual void rowEmptied() {}
    virtual void lineBroughtBack() {}

    std::optional<PickedEntry> m_row;
    PickedItem m_picked; // the item on the entry row, as it was read when picked
};

} // namespace celvano
