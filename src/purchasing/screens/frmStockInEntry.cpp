// The entry row of the purchase screen: look-ups, prices, IMEI boxes, storing,
// editing and deleting lines, and the keyboard flow between the boxes.
#include "purchasing/screens/frmStockIn.h"

#include "foundation/Amounts.h"
#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/PartyHeader.h"
#include "foundation/screens/PopupList.h"
#include "masterdata/Lookups.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace celvano {

bool frmStockIn::isHandset() const
{
    // Depends on the order of the two list entries: index 0 is the handset and any other index
    // counts as an accessory.
    return m_itemType->currentIndex() == 0;
}

int frmStockIn::imeiBoxCount() const
{
    // Keeps a setting outside the four boxes usable: 0 gives one box, 2 stays 2 and 9 gives four.
    return std::clamp(m_state.MaxImei, 1, 4);
}

void frmStockIn::newHandsetCode()
{
    // Replaces the name as well as the code, so a caller that wants another name must set it after
    // this call.
    m_itemCode->setText(NewItemCode(m_db, 20, "Devices"));
    m_itemName->setText("Mobile Device");
}

PurchaseEntry frmStockIn::entry() const
{
    PurchaseEntry e;
    // Everything is copied as typed, without checks. The line number comes from the screen, so a
    // line brought back for editing keeps the number it was stored under.
    e.sno = int(readNumber(m_sno->text()));
    e.code = m_itemCode->text();
    e.itemType = isHandset() ? MobileDevice : Accessory;
    e.itemName = m_itemName->text();
    e.categoryText = m_category->currentText();
    e.companyCode = m_companyCode->text();
    e.companyName = m_companyName->text();
    e.modelCode = m_modelCode->text();
    e.modelName = m_modelName->text();
    e.quantity = m_qty->text();
    e.cost = m_cost->text();
    e.sale = m_sale->text();
    for (int i = 0; i < 4; ++i)
        e.imei[size_t(i)] = m_imei[size_t(i)]->text();
    return e;
}

void frmStockIn::fillKeyFlow()
{
    // The box number is captured by value, so each handler keeps its own. Enter checks an IMEI and
    // moves on, plus stores the line with the IMEIs typed so far, left goes back one box, and up
    // abandons the entry and resets the row.
    for (int box = 0; box < 4; ++box) {
        QLineEdit *imei = m_imei[size_t(box)];
        m_keys.enter(imei, [this, box] { imeiEnter(box); });
        m_keys.typed(imei, "+", [this, box] { imeiPlus(box); });
        if (box > 0)
            m_keys.left(imei, m_imei[size_t(box - 1)]);
        m_keys.upDoes(imei, [this] { resetEntryRow(); });
    }
    m_keys.enter(m_code, [this] { partyLookup(); });
    m_keys.enterTo(m_itemType, m_itemName);
    m_keys.enter(m_itemCode, [this] { codeLookup(); });
    m_keys.enter(m_itemName, [this] { itemNameEnter(); });
    m_keys.enterTo(m_category, m_companyCode);
    m_keys.enter(m_companyCode, [this] { companyLookup(); });
    m_keys.enter(m_modelCode, [this] { modelLookup(); });
    m_keys.enterTo(m_qty, m_cost);
    m_keys.enter(m_cost, [this] { costEnter(); });
    m_keys.enter(m_sale, [this] { salePriceEnter(); });
    m_keys.enter(m_payment, [this] { postPayment(); });
    m_keys.left(m_itemType, m_itemCode);
    m_keys.left(m_itemName, m_itemType, true);
    m_keys.left(m_category, m_itemName);
    m_keys.left(m_companyCode, m_category);
    m_keys.left(m_modelCode, m_companyCode);
    m_keys.left(m_cost, m_modelCode);
    m_keys.left(m_sale, m_cost);
    m_keys.up(m_itemName, m_contact);
    m_keys.up(m_companyCode, m_contact);
}

void frmStockIn::itemTypeChanged(int index)
{
    if (index == 0) {
        // A handset gets a fresh code at once; an accessory starts empty with the cursor on the
        // code, because an existing item may be looked up there.
        newHandsetCode();
    } else {
        m_itemCode->clear();
        m_itemName->clear();
        m_itemCode->setFocus();
    }
    releaseItemLocks();
}

void frmStockIn::codeLookup()
{
    // A handset's code is drawn and not looked up, so Enter here only replaces it with a new one.
    if (isHandset()) {
        newHandsetCode();
        m_itemType->setFocus();
        return;
    }
    m_itemName->clear();
    const QString t = m_itemCode->text().trimmed();
    if (t.isEmpty())
        return;
    // A code box takes the item of that code, or of a name beginning with the text; the
    // list offers every item whose name holds it.
    const Rows rows = findItems(m_db, t);
    // The search returns more than the code box accepts, so the hits are counted apart from the
    // rows. With five rows of which one is a hit, that item is taken at once; with two hits the
    // list opens with all five rows.
    const auto hits =
        std::count_if(rows.begin(), rows.end(), [&](const Row &row) { return isCodeHit(row, t); });
    if (hits == 1) {
        takeItem(*std::find_if(rows.begin(), rows.end(),
                               [&](const Row &row) { return isCodeHit(row, t); }),
                 true, true);
        m_itemName->setFocus();
    } else if (hits == 0) {
        // Even when some rows hold the text, no hit means a new item: the typed code stays and its
        // name is asked for.
        releaseItemLocks();
        m_popup->close();
        m_itemName->setFocus();
    } else {
        listItems(rows, true);
    }
}

void frmStockIn::itemNameEnter()
{
    // The prices are cleared before the search, so a new name does not keep those of the item
    // before. takeItem fills them again when an item is found.
    m_cost->setText("0");
    m_sale->setText("0");
    const QString t = m_itemName->text().trimmed();
    // A handset's name is not searched for; it only has to be filled in.
    if (isHandset()) {
        if (!t.isEmpty()) {
            m_category->setFocus();
            return;
        }
        if (m_itemCode->text().isEmpty())
            m_itemCode->setText(NewItemCode(m_db, 20, "Devices"));
        showWarning(this, "Enter Mobile name please.", "Name?");
        m_itemName->setFocus();
        return;
    }
    if (t.isEmpty()) {
        // An accessory without a name gets a newly drawn code, which replaces one that was typed.
        m_itemCode->setText(NewItemCode(m_db, 20, "Devices"));
        showWarning(this, "Enter accessory name please.", "Name?");
        m_itemName->setFocus();
        return;
    }
    const Rows rows = findItems(m_db, t);
    // Unlike the code box, a single row is taken here however its name matched. Locks already set
    // by a code hit are passed on and kept.
    if (rows.size() == 1) {
        takeItem(rows.front(), false, m_codesLocked);
        m_qty->setFocus();
    } else if (rows.empty()) {
        m_popup->close();
        m_category->setFocus();
    } else {
        listItems(rows, false);
    }
}

void frmStockIn::listItems(const Rows &rows, bool widths)
{
    // The same popup also lists suppliers; the flag marks its present rows as items and must be
    // set before a row can be chosen.
    m_popupParties = false;
    m_popup->setGeometry(10, 200, 1000, 240);
    m_popup->open(rows);
    if (!widths)
        return;
    // Code, name, company, model, cost, sale, IME1 to IME4, category.
    const int twips[] = {1200, 2000, 800, 800, 1000, 1000, 0, 800, 0, 0, 0};
    // The grid's data columns count from 1, hence the shift. A width of 0 keeps a column out of
    // sight while its value can still be read by takeItem.
    for (int c = 0; c < 11; ++c)
        setColumnWidthTwips(m_popup, c + 1, twips[c]);
}

void frmStockIn::takeItem(const Row &row, bool disableCategory, bool lockCodes)
{
    // The codes must be in their boxes before the two look-ups below, which read them from there
    // to fill in the names.
    m_itemCode->setText(toText(row.value(ItemCode)));
    m_itemName->setText(toText(row.value(ItemName)));
    m_companyCode->setText(toText(row.value(ItemCompany)));
    m_modelCode->setText(toText(row.value(ItemModel)));
    m_cost->setText(toText(row.value(ItemCost)));
    m_sale->setText(toText(row.value(ItemSale)));
    for (int i = 0; i < 4; ++i)
        m_imei[size_t(i)]->setText(toText(row.value(ItemImei1 + i)));
    // The list item of the item's category, found by its leading number.
    const qint64 category = toWhole(row.value(ItemCategory));
    // If no entry carries the item's category, the one chosen before stays.
    for (int i = 0; i < m_category->count(); ++i)
        if (qint64(readNumber(m_category->itemText(i))) == category)
            m_category->setCurrentIndex(i);
    m_category->setEnabled(!disableCategory);
    // The company goes first because the model search is limited to the company code. Passing
    // false keeps the cursor in place and stops either look-up from opening a list over the row
    // being filled.
    companyLookup(false);
    modelLookup(false);
    // The quantity is set to 0 and opened for typing, since the stored item says nothing about how
    // many are being bought.
    m_qty->setText("0");
    m_qty->setReadOnly(false);
    m_codesLocked = lockCodes;
    m_companyCode->setReadOnly(lockCodes);
    m_modelCode->setReadOnly(lockCodes);
    m_popup->close();
}

void frmStockIn::companyLookup(bool moveFocus)
{
    const Rows rows = findCompanies(m_db, m_companyCode->text());
    // One match fills the code and name, none closes the list, and several open it, but only when
    // the user is moving through the boxes. In the last two cases the typed code stays.
    if (rows.size() == 1) {
        m_companyCode->setText(toText(rows[0].value(0)));
        m_companyName->setText(toText(rows[0].value(1)));
        // With the codes locked the model is already known, so the cursor skips it and goes to the
        // quantity.
        if (moveFocus)
            (m_codesLocked ? m_qty : m_modelCode)->setFocus();
    } else if (rows.empty()) {
        m_smallPopup->close();
    } else if (moveFocus) {
        // One popup serves companies and models. The flag is set before it opens, because choosing
        // a row or pressing Escape relies on it to know which boxes are meant.
        m_smallPopupModels = false;
        m_smallPopup->setStyleSheet("QTableView { background: #c0ffff; }");
        m_smallPopup->setGeometry(twipsToPixels(7110, this) / 2, 200, 320, 200);
        m_smallPopup->open(rows);
    }
}

void frmStockIn::modelLookup(bool moveFocus)
{
    // Models are searched within the company whose code stands in the box beside this one.
    const Rows rows =
        findModels(m_db, m_modelCode->text(), qint64(readNumber(m_companyCode->text())));
    if (rows.size() == 1) {
        m_modelCode->setText(toText(rows[0].value(0)));
        m_modelName->setText(toText(rows[0].value(1)));
        // When called from takeItem the work ends with the name; the quantity is set there.
        if (!moveFocus)
            return;
        // A handset is one device with its own IMEIs, so its quantity is fixed at 1 and the cursor
        // goes on to the cost. An accessory needs its quantity typed.
        if (isHandset()) {
            m_qty->setText("1");
            m_qty->setReadOnly(true);
            m_cost->setFocus();
        } else {
            m_qty->setReadOnly(false);
            m_qty->setFocus();
        }
    } else if (rows.empty()) {
        m_smallPopup->close();
    } else if (moveFocus) {
        m_smallPopupModels = true;
        m_smallPopup->setStyleSheet("QTableView { background: #ffffc0; }");
        m_smallPopup->setGeometry(twipsToPixels(9450, this) / 2, 200, 320, 200);
        m_smallPopup->open(rows);
    }
}

void frmStockIn::itemChosen(int index)
{
    // The category stays open for change after a choice from the list, and the code locks stay as
    // they were.
    takeItem(m_popup->row(index), false, m_codesLocked);
    m_qty->setFocus();
}

void frmStockIn::smallPopupChosen(int row)
{
    // A negative index means that no row was chosen, so nothing is copied.
    if (row < 0) {
        m_smallPopup->close();
        m_companyCode->setFocus();
        return;
    }
    if (m_smallPopupModels) {
        m_modelCode->setText(toText(m_smallPopup->value(row, 0)));
        m_modelName->setText(toText(m_smallPopup->value(row, 1)));
    } else {
        m_companyCode->setText(toText(m_smallPopup->value(row, 0)));
        m_companyName->setText(toText(m_smallPopup->value(row, 1)));
    }
    // Repeats the quantity rule of modelLookup, as a choice from the list does not pass through
    // that method.
    if (isHandset()) {
        m_qty->setText("1");
        m_qty->setReadOnly(true);
    } else {
        m_qty->setReadOnly(false);
    }
    m_smallPopup->close();
    // The next box is the one a single match would have led to.
    if (m_smallPopupModels)
        (isHandset() ? m_cost : m_qty)->setFocus();
    else
        (m_codesLocked ? m_qty : m_modelCode)->setFocus();
}

namespace {
// A price the books cannot take is refused at its own box, before the checks that
// compare it with the other price read it.
bool priceRefused(QWidget *screen, QLineEdit *box, const QString &caption)
{
    double value = 0;
    // Only the refusal matters here; the value read is dropped, and callers read the box again for
    // their comparisons.
    const Check refused = readPrice(box->text(), caption, value, box->objectName());
    if (!refused)
        return false;
    showRefusal(screen, *refused);
    box->setFocus();
    box->selectAll();
    return true;
}
} // namespace

void frmStockIn::costEnter()
{
    if (priceRefused(this, m_cost, QStringLiteral("Cost Pr")))
        return;
    // Zero is refused too, which catches the "0" that itemNameEnter puts in the box.
    if (readNumber(m_cost->text()) <= 0) {
        showError(this, "Enter cost price please.", "Cost");
        m_cost->setFocus();
        return;
    }
    m_sale->setFocus();
}

void frmStockIn::salePriceEnter()
{
    // The cost is checked again because this box can be reached, for instance with the mouse,
    // without pressing Enter in the cost box. It comes first so that the comparison below works on
    // two prices that were accepted.
    if (priceRefused(this, m_cost, QStringLiteral("Cost Pr")) ||
        priceRefused(this, m_sale, QStringLiteral("S.Price")))
        return;
    if (readNumber(m_sale->text()) <= 0) {
        showError(this, "Enter Sale price, please.", "Sale");
        m_sale->setFocus();
        return;
    }
    if (m_itemName->text().trimmed().isEmpty()) {
        showError(this, "Enter Item name please.", "Name");
        m_itemName->setFocus();
        return;
    }
    // Equal prices are refused as well: a cost of 100 with a sale price of 100 stops here, while
    // 101 passes.
    if (readNumber(m_cost->text()) >= readNumber(m_sale->text())) {
        showError(this, "Sale price should be greater than Cost price.", "Sale");
        m_sale->setFocus();
        return;
    }
    // A handset still needs its IMEI, so the line is stored from the IMEI boxes; an accessory is
    // complete and is stored now.
    if (isHandset())
        focusBox(m_imei[0]->objectName());
    else
        storeLine();
}

void frmStockIn::imeiEnter(int box)
{
    QLineEdit *imei = m_imei[size_t(box)];
    // An accessory carries no IMEI from this box: the first one is emptied and the line goes
    // through the price checks, which store it when they pass.
    if (!isHandset()) {
        m_imei[0]->clear();
        salePriceEnter();
        return;
    }
    if (!isValidImei(imei->text())) {
        showRefusal(this, invalidImei());
        imei->clear();
        imei->setFocus();
        return;
    }
    // The trimmed text is held here because the checks below run after the cursor may have moved
    // to the next box.
    const QString value = imei->text().trimmed();
    if (!keepImei(box))
        return;
    // With two boxes in use, the first is not the last, as 0 + 1 is below 2, and the second is, so
    // Enter there stores the line.
    const bool last = box + 1 >= imeiBoxCount() || box == 3;
    if (!last) {
        m_imei[size_t(box + 1)]->setEnabled(true);
        m_imei[size_t(box + 1)]->setFocus();
    }
    // The cursor may already be in the next box by now, so a refusal has to bring it back. The
    // stock is checked first and the lines under entry only if that passes; the message shown is
    // the first refusal found.
    if (!m_lineEditing) {
        Check refused = stockCheck(m_db, value);
        if (!refused)
            refused = duplicateCheck(m_db, entry(), box, value);
        if (refused) {
            showRefusal(this, *refused);
            imei->setFocus();
            return;
        }
    }
    if (last)
        storeLine();
}

bool frmStockIn::keepImei(int box)
{
    QLineEdit *imei = m_imei[size_t(box)];
    // A line loaded back carries IMEIs already kept once.
    if (m_lineEditing || !m_state.AskImeiCheckDigit ||
        imeiCheckDigitMatches(imei->text().trimmed()))
        return true;
    if (askQuestion(this, imeiCheckDigitQuestion(), "Check Digit", false))
        return true;
    // The rejected IMEI stays in the box, selected, so that it can be compared with the device or
    // typed over.
    imei->setFocus();
    imei->selectAll();
    return false;
}

void frmStockIn::imeiPlus(int box)
{
    // There is no further box to leave out after the fourth, so plus does the same as Enter.
    if (box == 3) {
        imeiEnter(box);
        return;
    }
    const QString value = m_imei[size_t(box)]->text().trimmed();
    // The check digit is asked about only for a text that is a valid IMEI in the first place.
    if (isValidImei(value) && !keepImei(box))
        return;
    // An empty box has nothing to compare: plus in an empty second box goes straight on to store
    // the line with the first IMEI alone.
    if (!value.isEmpty()) {
        if (const Check refused = duplicateCheck(m_db, entry(), box, value)) {
            showRefusal(this, *refused);
            m_imei[size_t(box)]->setFocus();
            return;
        }
    }
    storeLine();
}

void frmStockIn::storeLine()
{
    // Not const, because storePurchaseLine may change the entry. After a refusal its code and
    // quantity are put back on the screen, so that the boxes show what the next attempt will use,
    // and the cursor goes to the box named by the refusal.
    PurchaseEntry e = entry();
    runReportingErrors(this, [&] {
        const StoreResult result = storePurchaseLine(m_db, m_state.CompN, e);
        if (result.refusal) {
            m_itemCode->setText(e.code);
            m_qty->setText(e.quantity);
            showRefusal(this, *result.refusal);
            focusBox(result.refusal->focus);
            return;
        }
        m_nextSNo = result.nextSNo;
        m_sno->setText(QString::number(m_nextSNo));
        // For a handset the company, model and prices stay, so a batch of the same model needs
        // only the next IMEI. The name is set last, since newHandsetCode overwrites it with its
        // own.
        if (isHandset()) {
            m_qty->setText("1");
            newHandsetCode();
            m_itemName->setText(e.itemName);
        } else {
            // The next accessory is taken to be a different item, so its codes and names are
            // cleared.
            for (QLineEdit *edit :
                 {m_companyCode, m_companyName, m_modelCode, m_modelName, m_itemCode, m_itemName})
                edit->clear();
            m_qty->setText("0");
            m_itemCode->setReadOnly(false);
        }
        for (QLineEdit *imei : m_imei)
            imei->clear();
        m_lineAmount->setText("0");
        setLineEditing(false);
        releaseItemLocks();
        // Marks stored lines that are not yet saved as a purchase; printing is refused in this
        // state.
        m_saveState = 1;
        refreshGrid();
        (isHandset() ? m_imei[0] : m_itemCode)->setFocus();
    });
}

void frmStockIn::resetEntryRow()
{
    for (QLineEdit *edit : {m_companyCode, m_companyName, m_modelCode, m_modelName, m_itemName})
        edit->clear();
    m_qty->setText("0");
    if (isHandset()) {
        newHandsetCode();
        // Cleared once more because newHandsetCode has just filled it in, and the name is to be
        // typed again.
        m_itemName->clear();
        m_itemType->setFocus();
    } else {
        m_itemCode->clear();
        m_itemCode->setReadOnly(false);
        m_itemCode->setFocus();
    }
}

void frmStockIn::editGridLine(int gridRow)
{
    // Leaves the entry row alone when there are no lines yet, the row is out of range or it has no
    // line number.
    if (!m_lines || gridRow < 0 || gridRow >= m_lines->rowCount() ||
        m_lines->value(gridRow, 1).isNull())
        return;
    // Grid columns: 1 SNO, 2 RNDT, 3 PName, 4 CatName, 5 CMP, 6 CName, 7 MDID, 8 MDName,
    // 9 Qty, 10 Cost, 11 Sale, 12-15 IME1-4, 16 Net, 17 ITM.
    auto cell = [&](int column) { return toText(m_lines->value(gridRow, column)); };
    const bool handset = toWhole(m_lines->value(gridRow, 17)) == 0;
    // Signals are held back while the type changes: itemTypeChanged would draw a new code or clear
    // the boxes and move the cursor.
    m_itemType->blockSignals(true);
    m_itemType->setCurrentIndex(handset ? 0 : 1);
    m_itemType->blockSignals(false);
    m_sno->setText(cell(1));
    m_itemCode->setText(cell(2));
    m_itemName->setText(cell(3));
    const int category = m_category->findText(cell(4));
    // A category text that is no longer in the list leaves the present choice as it is.
    if (category >= 0)
        m_category->setCurrentIndex(category);
    m_companyCode->setText(cell(5));
    m_companyName->setText(cell(6));
    m_modelCode->setText(cell(7));
    m_modelName->setText(cell(8));
    m_qty->setText(cell(9));
    m_cost->setText(cell(10));
    m_sale->setText(cell(11));
    for (int i = 0; i < 4; ++i)
        m_imei[size_t(i)]->setText(cell(12 + i));
    // Setting the quantity and cost above has already recomputed this box; the stored amount is
    // written last, so it is the one shown.
    m_lineAmount->setText(cell(16));
    // From here on Enter in an IMEI box treats the line as one already accepted, until storeLine
    // ends the editing.
    setLineEditing(true);
    if (handset) {
        m_cost->setFocus();
    } else {
        m_itemName->setReadOnly(false);
        m_itemName->setFocus();
    }
}

} // namespace celvano
