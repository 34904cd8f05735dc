/*
 * Joins the entry row for picked items to a document screen. The row is either empty for a new
 * line or holds a grid line being edited, and m_picked and m_lineEditing change along with it.
 * Storing a line leads back to the empty state through emptyEntryRow.
 */
#include "foundation/screens/PickingScreen.h"

#include "foundation/Routines.h"
#include "foundation/screens/EntryRow.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"

#include <QLineEdit>

namespace celvano {

PickingScreen::PickingScreen(AppState &state, ScreenHost &main, const DocumentKind &kind, Look look,
                             const QString &priceCaption, const QString &amountCaption)
    : DocumentScreen(state, main, kind, std::move(look))
{
    m_row.emplace(m_entry, priceCaption, amountCaption);
    m_search = m_row->search;
    m_itemCode = m_row->code;
    m_qty = m_row->qty;
    m_afterParty = m_search;
}

void PickingScreen::finishPicking()
{
    finishBuilding({m_search, m_itemCode, m_row->companyCode, m_row->modelCode, m_qty, m_row->price,
                    m_row->imei[0], m_row->imei[1], m_row->imei[2], m_row->imei[3]});
}

void PickingScreen::lineStored(int nextSNo)
{
    m_nextSNo = nextSNo;
    m_sno->setText(QString::number(m_nextSNo));
    emptyEntryRow();
    m_saveState = 1;
    refreshGrid();
    m_search->setFocus();
}

void PickingScreen::emptyEntryRow()
{
    m_row->clear();
    // The item goes together with the boxes, so nothing of the last one is left behind an empty
    // row.
    m_picked = {};
    m_lineEditing = false;
    m_entry->paintEditing(false);
    rowEmptied();
}

void PickingScreen::editGridLine(int gridRow)
{
    // A row with no serial number in column 1 holds no line and is ignored, like a row outside the
    // grid.
    if (!m_lines || gridRow < 0 || gridRow >= m_lines->rowCount() ||
        m_lines->value(gridRow, 1).isNull())
        return;
    runReportingErrors(this, [&] {
        // If this throws, the message is shown and the steps below are skipped, so the screen does
        // not enter editing without a line.
        m_picked = m_row->showLine(m_db, *m_lines, gridRow);
        m_sno->setText(toText(m_lines->value(gridRow, 1)));
        m_lineEditing = true;
        m_entry->paintEditing(true);
        lineBroughtBack();
    });
}

} // namespace celvano
