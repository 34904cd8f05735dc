// The entry row of the invoice screen: the stock search and pick list, the checks on
// a picked device, storing, editing and deleting lines, and the keyboard flow.
#include "sales/screens/frmInvoice.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/screens/EntryRow.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/PartyHeader.h"
#include "foundation/screens/PopupList.h"
#include "masterdata/Lookups.h"
#include "sales/ScanAnswer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace celvano {

using entry::amount;

bool frmInvoice::isHandset() const
{
    return m_itemType->text() == "0";
}

InvoiceEntry frmInvoice::entry() const
{
    InvoiceEntry e;
    e.sno = int(readNumber(m_sno->text()));
    e.code = m_itemCode->text();
    e.productName = m_search->text();
    e.companyCode = m_companyCode->text();
    e.companyName = m_companyName->text();
    e.modelCode = m_modelCode->text();
    e.modelName = m_modelName->text();
    e.quantity = m_qty->text();
    e.sale = m_sale->text();
    e.cost = m_cost->text();
    for (int i = 0; i < 4; ++i)
        e.imei[size_t(i)] = m_imei[size_t(i)]->text();
    e.itemType = int(toWhole(m_itemType->text()));
    return e;
}

bool frmInvoice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit == m_itemCode)
            m_itemCode->setReadOnly(false);
        if (edit && edit != m_name)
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

bool frmInvoice::handleKey(QWidget *w, int key, int cursor)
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
            return customerLookup(), true;
        if (w == m_search)
            return stockSearch(), true;
        if (w == m_qty || w == m_cost)
            return go(m_sale);
        if (w == m_sale)
            return storeLine(), true;
        if (w == m_received)
            return postReceipt(), true;
        return false;
    }
    if (key == Qt::Key_Left) {
        if (w == m_search && cursor == 0)
            return go(m_itemCode);
        if (w == m_companyCode)
            return go(m_search);
        if (w == m_modelCode)
            return go(m_companyCode);
        if (w == m_qty)
            return go(m_modelCode);
        if (w == m_sale)
            return go(m_qty);
        if (w == m_imei[0])
            return go(m_sale);
        for (int i = 1; i < 4; ++i)
            if (w == m_imei[size_t(i)])
                return go(m_imei[size_t(i - 1)]);
        return false;
    }
    if (key == Qt::Key_Up) {
        if (w == m_search || w == m_companyCode)
            return go(m_contact);
    }
    return false;
}

void frmInvoice::stockSearch()
{
    if (m_saveState == 2 && !m_search->text().trimmed().isEmpty()) {
        // The saved invoice is in the books: the scan is the next customer's first line.
        const QString scanned = m_search->text();
        startNextInvoice();
        m_search->setText(scanned);
        m_search->setFocus();
    }
    runReportingErrors(this, [&] {
        const Rows rows = findStock(m_db, m_search->text());
        if (rows.size() == 1) {
            pick(stockHit(rows.front()), true);
            return;
        }
        if (rows.empty()) {
            nothingInStock();
            return;
        }
        m_popupCustomers = false;
        m_popup->setGeometry(10, 200, 1250, 260);
        m_popup->open(rows);
        // Code, name, company, model, IME1 to IME4, quantity, cost, sale, item type.
        const std::pair<int, int> widths[] = {{1, 1000}, {2, 2220}, {3, 0},    {4, 2415}, {5, 0},
                                              {6, 2370}, {7, 1845}, {8, 1860}, {9, 0},    {10, 0},
                                              {11, 705}, {12, 0},   {13, 930}, {14, 1000}};
        for (const auto &[column, twips] : widths)
            setColumnWidthTwips(m_popup, column, twips);
        m_popup->model()->setAlignment(11, Qt::AlignCenter);
        m_popup->model()->setAlignment(13, Qt::AlignRight | Qt::AlignVCenter);
    });
}

// A whole IMEI that finds nothing says why, and waits for the next scan to replace it;
// any other text leaves the fields open for typing.
void frmInvoice::nothingInStock()
{
    m_popup->close();
    const Check answer = notInStockAnswer(m_db, m_search->text());
    if (!answer) {
        m_companyCode->setFocus();
        return;
    }
    showRefusal(this, *answer);
    m_search->setFocus();
    m_search->selectAll();
}

// Runs the checks on a picked device and fills the entry row when it is taken.
bool frmInvoice::pick(const StockHit &device, bool anyComputer)
{
    const PickCheck check = checkPickedDevice(m_db, m_state.CompN, device, anyComputer);
    if (check.outcome == PickCheck::Refuse) {
        showRefusal(this, check.message);
        return false;
    }
    if (check.outcome == PickCheck::Ask &&
        !askQuestion(this, check.message.text, check.message.title, false))
        return false;
    m_itemCode->setText(device.code);
    m_search->setText(device.productName);
    m_companyCode->setText(QString::number(device.companyCode));
    m_companyName->setText(device.companyName);
    m_modelCode->setText(QString::number(device.modelCode));
    m_modelName->setText(device.modelName);
    m_cost->setText(amount(device.cost));
    m_sale->setText(amount(device.sale));
    for (int i = 0; i < 4; ++i)
        m_imei[size_t(i)]->setText(device.imei[size_t(i)]);
    m_costHint->setText("C : " + amount(device.cost));
    m_itemType->setText(QString::number(device.itemType));
    if (m_qty->text().isEmpty())
        m_qty->setText("0");
    if (device.itemType == 0) {
        m_qty->setText("1");
        m_qty->setReadOnly(true);
        m_sale->setFocus();
    } else {
        m_qty->setReadOnly(false);
        m_qty->setFocus();
    }
    return true;
}

void frmInvoice::popupChosen(int index)
{
    if (index < 0)
        return;
    const Row row = m_popup->row(index);
    if (m_popupCustomers) {
        m_popup->close();
        m_party->take(row, false);
        updateTotals();
        (m_party->walkIn() ? m_name : m_search)->setFocus();
        return;
    }
    const StockHit device = stockHit(row);
    if (pick(device, false)) {
        m_popup->close();
        (device.itemType == 0 ? m_sale : m_qty)->setFocus();
    } else {
        m_popup->setFocus();
    }
}

void frmInvoice::storeLine()
{
    const InvoiceEntry e = entry();
    if (const Check refused = checkInvoiceEntry(e)) {
        showRefusal(this, *refused);
        if (auto *w = findChild<QWidget *>(refused->focus))
            w->setFocus();
        return;
    }
    runReportingErrors(this, [&] {
        if (const Check refused = checkInHand(m_db, e, m_editingSaved, m_oldQty)) {
            showRefusal(this, *refused);
            m_qty->setFocus();
            return;
        }
        if (const Check refused = checkSalePrice(e)) {
            showRefusal(this, *refused);
            m_sale->setFocus();
            return;
        }
        if (const auto question = lossQuestion(e)) {
            if (!askQuestion(this, *question, "Loss in Item", false)) {
                m_sale->setFocus();
                return;
            }
        }
        m_nextSNo = storeInvoiceLine(m_db, m_state.CompN, e);
        m_sno->setText(QString::number(m_nextSNo));
        emptyEntryRow();
        m_saveState = 1;
        refreshGrid();
        m_search->setFocus();
    });
}

void frmInvoice::emptyEntryRow()
{
    for (QLineEdit *edit :
         {m_search, m_itemCode, m_companyCode, m_companyName, m_modelCode, m_modelName, m_sale,
          m_cost, m_imei[0], m_imei[1], m_imei[2], m_imei[3]})
        edit->clear();
    m_qty->setText("0");
    m_qty->setReadOnly(false);
    m_net->setText("0");
    m_itemType->clear();
    m_lineEditing = false;
    m_oldQty = 0;
    m_entry->paintEditing(false);
}

void frmInvoice::editGridLine(int gridRow)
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
    m_cost->setText(cell(9));
    m_sale->setText(cell(10));
    for (int i = 0; i < 4; ++i)
        m_imei[size_t(i)]->setText(cell(11 + i));
    m_net->setText(cell(15));
    // A line stored on this screen carries no item type: the device row knows it.
    const int type = m_lines->value(gridRow, 16).isNull()
                         ? itemTypeOf(m_db, cell(2))
                         : int(toWhole(m_lines->value(gridRow, 16)));
    m_itemType->setText(QString::number(type));
    m_oldQty = readNumber(cell(8));
    m_lineEditing = true;
    m_entry->paintEditing(true);
    if (type != 0) {
        m_search->setReadOnly(false);
        m_search->setFocus();
    } else {
        m_qty->setFocus();
    }
}

void frmInvoice::deleteGridLine()
{
    const int sno = entry::lineToDelete(this, m_grid, m_lines);
    if (sno == 0)
        return;
    runReportingErrors(this, [&] {
        deleteInvoiceLine(m_db, m_state.CompN, sno);
        refreshGrid();
    });
}

} // namespace celvano
