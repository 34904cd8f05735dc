/*
 * Fills and reads the entry row for an item picked from the stock. An item reaches the boxes
 * either from a search, through show, or from a stored grid line, through showLine; clear empties
 * them again. Both ways lock the quantity of a handset and open that of other items, and they also
 * decide where the focus goes. The item itself is not kept here: showLine returns it, and the
 * caller must hold on to it.
 */
#include "foundation/screens/PickedEntry.h"

#include "foundation/Routines.h"
#include "foundation/screens/EntryRow.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/KeyFlow.h"
#include "foundation/screens/PopupList.h"

#include <QLineEdit>

namespace celvano {

PickedEntry::PickedEntry(EntryRow *row, const QString &priceCaption, const QString &amountCaption)
{
    search = row->addBox("Search by IME,Code,Name", "Text18", 230);
    code = row->addBox("Code", "Text17", 150, true);
    companyCode = row->addBox("Company Name", "Text6", 50, true);
    companyName = row->addBox("", "Text7", 150, true);
    modelCode = row->addBox("Device Model", "Text8", 50, true);
    modelName = row->addBox("", "Text9", 150, true);
    qty = row->addBox("Qty", "Text19", 60);
    price = row->addBox(priceCaption, "Text16", 90);
    amount = row->addBox(amountCaption, "Text20", 90, true);
    imei = row->addImeiBoxes(1);
    for (QLineEdit *box : imei)
        box->setReadOnly(true);
    row->setEditedBoxes({companyCode, companyName, modelCode, modelName, qty, price});
}

void PickedEntry::fillKeyFlow(KeyFlow &keys, QWidget *beforeSearch, QWidget *above) const
{
    // Left leaves the search box only from the start of its text, so that the caret can still be
    // moved within a typed search.
    keys.left(search, beforeSearch, true);
    // Pairs of a box and the one Left leads to, wherever the caret stands. From imei[0] repeated
    // presses go to the price, quantity, model code, company code and search box.
    const std::pair<QWidget *, QWidget *> back[] = {
        {companyCode, search}, {modelCode, companyCode}, {qty, modelCode},   {price, qty},
        {imei[0], price},      {imei[1], imei[0]},       {imei[2], imei[1]}, {imei[3], imei[2]}};
    for (const auto &[from, to] : back)
        keys.left(from, to);
    keys.up(search, above);
    keys.up(companyCode, above);
}

void PickedEntry::show(const PickedItem &item, double proposed) const
{
    code->setText(item.code);
    search->setText(item.name);
    companyCode->setText(QString::number(item.companyCode));
    companyName->setText(item.companyName);
    modelCode->setText(QString::number(item.modelCode));
    modelName->setText(item.modelName);
    price->setText(entry::amount(proposed));
    for (int i = 0; i < 4; ++i)
        imei[size_t(i)]->setText(item.imei[size_t(i)]);
    // A quantity already typed is kept for a counted item; only an empty box becomes 0. For a
    // handset the block below overwrites either with 1.
    if (qty->text().isEmpty())
        qty->setText("0");
    if (item.handset()) {
        qty->setText("1");
        qty->setReadOnly(true);
        price->setFocus();
    } else {
        qty->setReadOnly(false);
        qty->setFocus();
    }
}

void PickedEntry::clear() const
{
    for (QLineEdit *edit : {search, code, companyCode, companyName, modelCode, modelName, price,
                            imei[0], imei[1], imei[2], imei[3]})
        edit->clear();
    qty->setText("0");
    // The last item shown may have been a handset, which locked the quantity; the next item needs
    // it open.
    qty->setReadOnly(false);
    amount->setText("0");
}

PickedItem PickedEntry::showLine(Database &db, const GridModel &lines, int gridRow) const
{
    auto cell = [&](int column) { return toText(lines.value(gridRow, column)); };
    // The look-up supplies what the line does not hold, and the line's own values are then laid
    // over it. A code that is not found starts from an empty item. The look-up comes before any
    // box is written, so if it throws, the row still shows what it did.
    PickedItem item = itemOfCode(db, cell(2)).value_or(PickedItem{});
    item.code = cell(2);
    item.name = cell(3);
    item.companyCode = toWhole(lines.value(gridRow, 4));
    item.companyName = cell(5);
    item.modelCode = toWhole(lines.value(gridRow, 6));
    item.modelName = cell(7);
    // Both prices of the item come from column 9, while the price box below shows column 10. With
    // 100 in column 9 and 120 in column 10, the item carries 100 as cost and sale and the box
    // shows 120.
    item.cost = item.sale = toNumber(lines.value(gridRow, 9));
    for (int i = 0; i < 4; ++i)
        item.imei[size_t(i)] = cell(11 + i);
    // A line without an item type keeps the type found by the look-up.
    if (!lines.value(gridRow, 16).isNull())
        item.itemType = int(toWhole(lines.value(gridRow, 16)));
    // The boxes take the cell's text for codes, quantity and prices, so they show the line as
    // stored, without new formatting.
    code->setText(item.code);
    search->setText(item.name);
    companyCode->setText(cell(4));
    companyName->setText(item.companyName);
    modelCode->setText(cell(6));
    modelName->setText(item.modelName);
    qty->setText(cell(8));
    price->setText(cell(10));
    for (int i = 0; i < 4; ++i)
        imei[size_t(i)]->setText(item.imei[size_t(i)]);
    amount->setText(cell(15));
    qty->setReadOnly(item.handset());
    if (item.handset()) {
        qty->setFocus();
    } else {
        search->setReadOnly(false);
        search->setFocus();
    }
    return item;
}

void PickedEntry::list(PopupList *popup, const Rows &rows, bool atCost)
{
    popup->setGeometry(10, 200, 1250, 260);
    popup->open(rows);
    // Code, name, company code, company, model code, model, IME1 to IME4, quantity,
    // cost, sale, item type.
    const std::pair<int, int> widths[] = {{1, 1000},
                                          {2, 2220},
                                          {3, 0},
                                          {4, 2415},
                                          {5, 0},
                                          {6, 2370},
                                          {7, 1845},
                                          {8, 1860},
                                          {9, 0},
                                          {10, 0},
                                          {11, 705},
                                          {12, atCost ? 930 : 0},
                                          {13, atCost ? 0 : 930},
                                          {14, 0}};
    // Columns count from 1 here. Just one of the two price columns gets a width: with atCost
    // column 12 has 930 and column 13 has 0, otherwise the other way round.
    for (const auto &[column, twips] : widths)
        setColumnWidthTwips(popup, column, twips);
    popup->model()->setAlignment(11, Qt::AlignCenter);
    // Follows the same choice as the widths, so the price column that shows is the one aligned
    // right.
    popup->model()->setAlignment(atCost ? 12 : 13, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace celvano
