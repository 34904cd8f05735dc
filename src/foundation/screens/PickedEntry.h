#pragma once

#include "foundation/Database.h"
#include "foundation/DocumentEntry.h"

#include <QString>

#include <array>

class QLineEdit;
class QWidget;

namespace celvano {

class EntryRow;
class GridModel;
class KeyFlow;
class PopupList;

// The entry row of a screen whose items are picked from the stock (the invoice and the
// returns): the search box, the item's code, company and model as found, the quantity,
// the price, the line's amount and the IMEIs. The item picked is shown here; the
// screen keeps it as it was read.
class PickedEntry
{
public:
    // Adds the boxes to `row`; the price box is captioned `priceCaption`, the line's
    // amount `amountCaption`.
    PickedEntry(EntryRow *row, const QString &priceCaption, const QString &amountCaption);

    // Left leads back through the boxes, from the start of the search box to
    // `beforeSearch`; Up from the search and company boxes to `above`.
    void fillKeyFlow(KeyFlow &keys, QWidget *beforeSearch, QWidget *above) const;

    // Shows a picked item with the price proposed; a handset's quantity is 1 and
    // fixed. The focus goes to the price (a handset) or the quantity.
    void show(const PickedItem &item, double price) const;
    // Empties the row: quantity and amount 0, the quantity open.
    void clear() const;
    // Brings line `gridRow` of the grid back (columns 1 SNO, 2 RNDT, 3 name, 4 CMP,
    // 5 company, 6 MDID, 7 model, 8 Qty, 9 Cost, 10 Sale, 11 to 14 IME1 to IME4, 15 Net,
    // 16 ITM) and returns its item: its stock in hand read now, its cost and sale price
    // the line's kept-aside Cost. The focus goes to the quantity of a handset, or to the
    // search box of a counted item.
    PickedItem showLine(Database &db, const GridModel &lines, int gridRow) const;
    // The items a search found, in the pick list; the price the screen proposes shows
    // (`atCost`: the item's cost, otherwise its sale price).
    static void list(PopupList *popup, const Rows &rows, bool atCost);

    QLineEdit *search, *code, *companyCode, *companyName, *modelCode, *modelName, *qty, *price,
        *amount;
    std::array<QLineEdit *, 4> imei;
};

} // namespace celvano
