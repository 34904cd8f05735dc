// The entry row of the return screens: the search and pick list, the checks on a
// picked item, storing, editing and deleting lines, and the keyboard flow.
#include "returns/screens/ReturnScreen.h"

#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/screens/EntryRow.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/PopupList.h"
#include "masterdata/Lookups.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace celvano {

using entry::amount;

bool ReturnScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit == m_itemCode)
            m_itemCode->setReadOnly(false);
        if (edit)
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_itemCode)
            m_itemCode->setReadOnly(true);
        if (watched == m_search && m_search->text().isEmpty())
            m_search->setText("Mobile Device");
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    return handleKey(qobject_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event)->key(),
                     edit ? edit->cursorPosition() : 0);
}

bool ReturnScreen::handleKey(QWidget *w, int key, int cursor)
{
    auto go = [](QWidget *target) {
        target->setFocus();
        return true;
    };
    if (w == m_grid) {
        if (key == Qt::Key_Delete)
            return deleteGridLine(), true;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid->currentIndex().isValid())
            return editGridLine(m_grid->currentIndex().row()), true;
        return false;
    }
    if (m_party->moveFocus(w, key, m_search))
        return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (w == m_code)
            return partyLookup(), true;
        if (w == m_search)
            return search(), true;
        if (w == m_itemCode)
            return true;
        if (w == m_qty || w == m_hidden)
            return go(m_price);
        if (w == m_price)
            return storeLine(), true;
        return false;
    }
    if (key == Qt::Key_Left) {
        const std::pair<QWidget *, QWidget *> back[] = {
            {m_companyCode, m_search}, {m_modelCode, m_companyCode}, {m_qty, m_modelCode},
            {m_price, m_qty},          {m_imei[0], m_price},         {m_imei[1], m_imei[0]},
            {m_imei[2], m_imei[1]},    {m_imei[3], m_imei[2]}};
        if (w == m_search && cursor == 0)
            return go(m_code);
        for (const auto &[from, to] : back)
            if (w == from)
                return go(to);
        return false;
    }
    if (key == Qt::Key_Up && (w == m_search || w == m_companyCode))
        return go(m_contact);
    return false;
}

void ReturnScreen::search()
{
    runReportingErrors(this, [&] {
        const Rows rows = searchItems(m_search->text());
        if (rows.size() == 1) {
            // Refused: the next scan replaces the text.
            if (!pick(returnItem(rows.front()), false))
                focusBox("Text18");
            return;
        }
        if (rows.empty()) {
            m_popup->close();
            m_companyCode->setFocus();
            return;
        }
        m_popupParties = false;
        m_popup->setGeometry(10, 200, 1250, 260);
        m_popup->open(rows);
        // Code, name, company code, company, model code, model, IME1 to IME4, quantity,
        // cost, sale, item type: the price the screen proposes shows.
        const bool atCost = m_look.proposesCost;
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
        for (const auto &[column, twips] : widths)
            setColumnWidthTwips(m_popup, column, twips);
        m_popup->model()->setAlignment(11, Qt::AlignCenter);
        m_popup->model()->setAlignment(atCost ? 12 : 13, Qt::AlignRight | Qt::AlignVCenter);
    });
}

// Runs the checks on a picked item and fills the entry row when it is taken.
bool ReturnScreen::pick(const ReturnItem &item, bool fromList)
{
    if (const Check refused = checkPicked(item, fromList)) {
        showRefusal(this, *refused);
        return false;
    }
    const ReturnPick entered = checkAlreadyEntered(m_db, m_kind, item);
    if (entered.outcome == ReturnPick::Refuse) {
        showRefusal(this, entered.message);
        return false;
    }
    if (entered.outcome == ReturnPick::Ask &&
        !askQuestion(this, entered.message.text, entered.message.title, false))
        return false;
    m_itemCode->setText(item.code);
    m_search->setText(item.name);
    m_companyCode->setText(QString::number(item.companyCode));
    m_companyName->setText(item.companyName);
    m_modelCode->setText(QString::number(item.modelCode));
    m_modelName->setText(item.modelName);
    // A purchase return proposes the cost and keeps the sale price aside; a sale
    // return the last sale price, keeping the cost aside.
    const bool atCost = m_look.proposesCost;
    m_price->setText(amount(atCost ? item.cost : item.sale));
    m_hidden->setText(amount(atCost ? item.sale : item.cost));
    for (int i = 0; i < 4; ++i)
        m_imei[size_t(i)]->setText(item.imei[size_t(i)]);
    m_itemType = item.itemType;
    const auto [note, warning] = pickedNote(item);
    showNote(note, warning);
    if (m_qty->text().isEmpty())
        m_qty->setText("0");
    if (item.handset()) {
        m_qty->setText("1");
        m_qty->setReadOnly(true);
        m_price->setFocus();
    } else {
        m_qty->setReadOnly(false);
        m_qty->setFocus();
    }
    return true;
}

void ReturnScreen::showNote(const QString &text, bool warning)
{
    m_note->setText(text);
    m_note->setStyleSheet(warning ? "color: #b3261e; font-weight: bold;" : "color: #0f3d63;");
    m_note->setVisible(!text.isEmpty());
}

void ReturnScreen::popupChosen(int index)
{
    if (index < 0)
        return;
    const Row row = m_popup->row(index);
    if (m_popupParties) {
        m_popup->close();
        m_party->take(row, false);
        (m_party->walkIn() ? m_name : m_search)->setFocus();
        return;
    }
    const ReturnItem item = returnItem(row);
    if (pick(item, true)) {
        m_popup->close();
        (item.handset() ? m_price : m_qty)->setFocus();
    } else {
        m_popup->setFocus();
    }
}

void ReturnScreen::storeLine()
{
    // The completeness checks of every entry row, in their order.
    const std::pair<QLineEdit *, Refusal> required[] = {
        {m_companyCode, {"Complete the entry please.", "Incomplete", MessageIcon::Error, "Text6"}},
        {m_companyName, {"Complete the entry please.", "Incomplete", MessageIcon::Error, "Text7"}},
        {m_modelCode, {"Complete the entry please.", "Incomplete", MessageIcon::Error, "Text8"}},
        {m_modelName, {"Complete the entry please.", "Incomplete", MessageIcon::Error, "Text9"}},
        {m_price, {"Complete the entry please.", "Incomplete", MessageIcon::Error, "Text16"}},
        {m_search, {"Enter Item Name Please.", "Name", MessageIcon::Error, "Text18"}},
        {m_itemCode, {"Enter Itemcode Please.", "Code", MessageIcon::Error, "Text17"}}};
    Check refused;
    for (const auto &[box, refusal] : required)
        if (!refused && box->text().trimmed().isEmpty())
            refused = refusal;
    if (!refused && readNumber(m_qty->text()) == 0)
        refused = Refusal{"Enter Quantity Please.", "Quantity", MessageIcon::Error, "Text19"};
    if (!refused)
        refused = checkStoring(m_itemCode->text(), m_qty->text());
    if (!refused && readNumber(m_price->text()) == 0)
        refused = Refusal{"Enter Sale price, please.", "Sale", MessageIcon::Error, "Text16"};
    if (refused) {
        showRefusal(this, *refused);
        focusBox(refused->focus);
        return;
    }
    runReportingErrors(this, [&] {
        try {
            m_nextSNo = storeDeviceLine(m_db, m_kind.posting, m_state.CompN,
                                        {int(readNumber(m_sno->text())), m_itemCode->text(),
                                         m_qty->text(), m_price->text()});
        } catch (const RefusedError &e) {
            showRefusal(this, e.refusal);
            focusBox(e.refusal.focus);
            return;
        }
        m_sno->setText(QString::number(m_nextSNo));
        emptyEntryRow();
        m_saveState = 1;
        refreshGrid();
        m_search->setFocus();
    });
}

void ReturnScreen::emptyEntryRow()
{
    for (QLineEdit *edit :
         {m_search, m_itemCode, m_companyCode, m_companyName, m_modelCode, m_modelName, m_price,
          m_hidden, m_imei[0], m_imei[1], m_imei[2], m_imei[3]})
        edit->clear();
    m_qty->setText("0");
    m_qty->setReadOnly(false);
    m_net->setText("0");
    m_itemType = 0;
    m_lineEditing = false;
    m_entry->paintEditing(false);
    showNote({}, false);
}

void ReturnScreen::editGridLine(int gridRow)
{
    if (!m_lines || gridRow < 0 || gridRow >= m_lines->rowCount() ||
        m_lines->value(gridRow, 1).isNull())
        return;
    // Grid columns: 1 SNO, 2 RNDT, 3 product, 4 CMP, 5 company, 6 MDID, 7 model, 8 Qty,
    // 9 Cost, 10 Sale, 11-14 IME1-4, 15 Net, 16 ITM.
    auto cell = [&](int column) { return toText(m_lines->value(gridRow, column)); };
    m_sno->setText(cell(1));
    m_itemCode->setText(cell(2));
    m_search->setText(cell(3));
    m_companyCode->setText(cell(4));
    m_companyName->setText(cell(5));
    m_modelCode->setText(cell(6));
    m_modelName->setText(cell(7));
    m_qty->setText(cell(8));
    m_hidden->setText(cell(9));
    m_price->setText(cell(10));
    for (int i = 0; i < 4; ++i)
        m_imei[size_t(i)]->setText(cell(11 + i));
    m_net->setText(cell(15));
    // A line stored on this screen carries no item type: the device row knows it.
    m_itemType = m_lines->value(gridRow, 16).isNull() ? itemTypeOf(m_db, cell(2))
                                                      : int(toWhole(m_lines->value(gridRow, 16)));
    m_lineEditing = true;
    m_entry->paintEditing(true);
    m_qty->setReadOnly(m_itemType == 0);
    if (m_itemType != 0) {
        m_search->setReadOnly(false);
        m_search->setFocus();
    } else {
        m_qty->setFocus();
    }
}

void ReturnScreen::deleteGridLine()
{
    const int sno = entry::lineToDelete(this, m_grid, m_lines);
    if (sno == 0)
        return;
    runReportingErrors(this, [&] {
        deleteReturnLine(m_db, m_kind, m_state.CompN, sno);
        m_nextSNo = nextReturnSNo(m_db, m_kind, m_state.CompN);
        m_sno->setText(QString::number(m_nextSNo));
        refreshGrid();
    });
}

} // namespace celvano
