/*
 * Runs the flow that document-entry screens share, from an empty form through entry, saving,
 * settlement and printing. The lines being entered live in scratch storage in the database under
 * m_state.CompN, and refreshGrid reads them back for the grid and totals, so changes are written
 * there first. m_saveState decides whether a payment can be posted and whether Clear and Close ask
 * first. The code here sets it to 0 or 2 and only tests for 1, so a derived screen has to set 1
 * when it has unsaved lines.
 */
#include "foundation/screens/DocumentScreen.h"

#include "foundation/ReportRequest.h"

#include "foundation/Routines.h"
#include "foundation/report/ReportHeading.h"
#include "foundation/report/ReportLayout.h"
#include "foundation/screens/EntryRow.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/PopupList.h"
#include "foundation/screens/ReportPreview.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenFit.h"
#include "foundation/screens/ScreenHost.h"
#include "foundation/screens/ScreenKeys.h"
#include "foundation/screens/TotalsBand.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace celvano {

// Builds only down to the entry row. The rest waits for finishBuilding, because ClearAll calls
// virtual methods, which would not reach the derived screen's overrides from this constructor.
// `kind` is kept by reference and must outlive the screen, and state.db must not be null.
DocumentScreen::DocumentScreen(AppState &state, ScreenHost &main, const DocumentKind &kind,
                               Look look)
    : m_state(state), m_main(main), m_db(*state.db), m_kind(kind), m_look(std::move(look))
{
    setObjectName(m_look.objectName);
    setWindowTitle(m_look.windowTitle);
    m_frame = entry::titledFrame(this, m_look.title);
    // The cast is unchecked, so the frame has to come with a QVBoxLayout.
    m_layout = static_cast<QVBoxLayout *>(m_frame->layout());
    m_party = new PartyHeader(m_look.party, m_frame);
    std::tie(m_code, m_name, m_address, m_cnic, m_contact) = m_party->boxes();
    m_layout->addWidget(m_party);
    m_entry = new EntryRow(m_frame);
    m_sno = m_entry->sno();
}

// Reads m_noSelectOnEntry and, through ClearAll, m_qty, so the derived constructor sets those
// before calling. The item code and search boxes must be among `boxes` for their focus handling in
// eventFilter to run.
void DocumentScreen::finishBuilding(std::initializer_list<QWidget *> boxes)
{
    using namespace entry;
    m_grid = new QTableView(m_frame);
    m_grid->setObjectName("MSM");
    m_grid->setMinimumHeight(150);
    m_layout->addWidget(m_grid, 1);
    m_popup = new PopupList(m_frame);
    m_popup->setObjectName("MSS");
    lineNotes(m_frame, m_layout);

    const Totals &t = m_look.totals;
    m_totals = t.costSum
                   ? new TotalsBand(t.countCaption, t.countLabel, {"lblCostSum", "lblSaleSum"},
                                    t.paymentCaption, t.paymentWidth, m_frame)
                   : new TotalsBand(t.countCaption, t.countLabel, {"lblSaleSum"}, t.paymentCaption,
                                    t.paymentWidth, m_frame);
    m_payment = m_totals->payment();
    m_save = button(m_totals, "Save", "cmdSave");
    m_print = button(m_totals, "Print", "cmdPrint");
    m_clear = button(m_totals, "Clear", "cmdClear");
    m_view = button(m_totals, m_look.viewCaption, "cmdView");
    m_close = button(m_totals, "Close", "cmdClose");
    m_totals->addButtons({m_save, m_print, m_clear, m_view, m_close});
    screen::keepInView(this, m_totals);

    screen::applyConventions(this);
    screen::stepKeys(this, {m_save, m_print, m_clear, m_close});
    if (m_payment)
        screen::homeLeadsTo(this, m_payment);
    std::vector<QWidget *> watched{m_code, m_name, m_address, m_cnic, m_contact, m_grid};
    if (m_payment)
        watched.push_back(m_payment);
    watched.insert(watched.end(), boxes.begin(), boxes.end());
    // The grid is watched for its keys too, but the cast leaves it out of the select-on-entry
    // rule.
    for (QWidget *w : watched) {
        w->installEventFilter(this);
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && edit != m_noSelectOnEntry)
            screen::selectWhenEntered(edit);
    }

    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { editGridLine(index.row()); });
    connect(m_popup, &PopupList::chosen, this, &DocumentScreen::popupChosen);
    connect(m_popup, &PopupList::escaped, this, [this] {
        m_popup->close();
        (m_popupParties || !m_escapeItemsTo ? m_code : m_escapeItemsTo)->setFocus();
    });
    connect(m_clear, &QPushButton::clicked, this, &DocumentScreen::clearClicked);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_view, &QPushButton::clicked, this, [this] { m_main.openScreen(m_look.viewScreen); });
    // Comes last because it uses the grid, the pick list, the totals band and the buttons created
    // above.
    ClearAll();
    screen::focusWhenShown(this, m_code);
}

// More than a visual reset: it also deletes the scratch lines of this kind for CompN, before
// refreshGrid rereads them. Defaults such as quantity 1 and payment 0 are set after the loop,
// which would otherwise blank them. The number from NextNo is provisional; saveDocument replaces
// it with the one actually saved.
void DocumentScreen::ClearAll()
{
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        if (edit != m_sno)
            edit->clear();
    if (m_qty)
        m_qty->setText("1");
    if (m_payment)
        m_payment->setText("0");
    clearDocumentLines(m_db, m_kind, m_state.CompN);
    m_nextSNo = 1;
    m_sno->setText("1");
    m_editingSaved = false;
    m_lineEditing = false;
    m_saveState = 0;
    m_entry->paintEditing(false);
    m_printHeading = SettingsStore(m_db).headingFlag(m_look.heading);
    m_number = int(NextNo(m_db, m_kind.master, m_kind.number));
    m_party->clear(m_number);
    m_popup->close();
    clearEntry();
    refreshGrid();
    applyRights();
}

void DocumentScreen::applyRights()
{
    const Rights &rights = m_state.rights(m_look.rights);
    m_save->setEnabled(rights.save);
    m_print->setEnabled(rights.reports);
    m_view->setEnabled(rights.reports && m_main.isAvailable(m_look.viewScreen));
    applyOwnRights();
}

// Widths and alignments are applied again after each fill, since m_lines is whatever model
// FillGrid returns. The totals come from the scratch lines in the database, not from the grid's
// cells.
void DocumentScreen::refreshGrid()
{
    m_lines = FillGrid(m_db, scratchGridQuery(m_kind), m_grid, {m_state.CompN});
    for (const auto &[column, twips] : m_look.gridTwips)
        setColumnWidthTwips(m_grid, column, twips);
    for (int column : m_look.gridCentred)
        m_lines->setAlignment(column, Qt::AlignCenter);
    for (int column : m_look.gridRight)
        m_lines->setAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    gridFilled();
    const ScratchTotals totals = scratchTotals(m_db, m_kind, m_state.CompN);
    // The number of sums must match the labels given to the totals band in finishBuilding: two
    // with a cost sum, otherwise one.
    if (m_look.totals.costSum)
        m_totals->showLines(totals.lines, {totals.cost, totals.sale}, totals.net);
    else
        m_totals->showLines(totals.lines, {totals.sale}, totals.net);
    balancesChanged();
}

int DocumentScreen::lineCount() const
{
    return m_lines ? m_lines->rowCount() : 0;
}

// With several matches it returns early, and popupChosen finishes the work once a party is picked.
// With one match or none the balances are refreshed at once.
void DocumentScreen::partyLookup()
{
    switch (m_party->lookedUp(findParties(m_code->text()), *m_popup)) {
    case PartyHeader::Found::One:
        partyTaken(false);
        break;
    case PartyHeader::Found::None:
        break;
    case PartyHeader::Found::Several:
        // Not set back to false here, so a screen that lists items must do so before a choice
        // arrives.
        m_popupParties = true;
        return;
    }
    balancesChanged();
}

void DocumentScreen::popupChosen(int index)
{
    if (index < 0)
        return;
    // The item case leaves closing the list to itemChosen.
    if (!m_popupParties) {
        itemChosen(index);
        return;
    }
    // Copied before the list closes, so the row does not depend on the list's contents afterwards.
    const Row row = m_popup->row(index);
    m_popup->close();
    m_party->take(row, m_look.walkInDefaults);
    balancesChanged();
    partyTaken(true);
}

// Focus events return false so that the boxes still process them; returning true for a key press
// keeps it from the widget. The grid handles Delete, and Enter on a valid line, and leaves other
// keys to the table.
bool DocumentScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_itemCode)
            m_itemCode->setReadOnly(false);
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
    const auto *key = static_cast<QKeyEvent *>(event);
    auto *w = qobject_cast<QWidget *>(watched);
    if (w == m_grid) {
        if (key->key() == Qt::Key_Delete)
            return deleteGridLine(), true;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && m_grid->currentIndex().isValid())
            return editGridLine(m_grid->currentIndex().row()), true;
        return false;
    }
    // The party header gets the key first; the key table sees only what it declines.
    if (m_party->moveFocus(w, key->key(), m_afterParty))
        return true;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    return m_keys.handle(w, key->key(), key->text(), edit ? edit->cursorPosition() : 0);
}

void DocumentScreen::focusBox(const QString &objectName)
{
    if (objectName.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(objectName)) {
        // Enabled first, because a disabled widget cannot take the focus.
        w->setEnabled(true);
        w->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->selectAll();
    }
}

bool DocumentScreen::refused(const Check &check)
{
    if (!check)
        return false;
    showRefusal(this, *check);
    focusBox(check->focus);
    return true;
}

// A RefusedError is caught inside the error wrapper so that it appears as a refusal; it leaves
// number and save state as they were. `after` runs when both are already updated.
void DocumentScreen::saveDocument(const Check &headerRefusal,
                                  const std::function<DocumentSaved()> &post,
                                  const std::function<void(const DocumentSaved &)> &after)
{
    if (refused(headerRefusal))
        return;
    if (!askQuestion(this, m_look.saveQuestion, "Save", false))
        return;
    runReportingErrors(this, [&] {
        try {
            const DocumentSaved saved = post();
            m_number = saved.number;
            m_party->setNumber(saved.number);
            m_party->setBalance(m_look.party.ledgerBalance(saved.party), true);
            m_saveState = 2;
            after(saved);
        } catch (const RefusedError &refusal) {
            showRefusal(this, refusal.refusal);
        }
    });
}

// State 0 returns false silently and state 1 warns. As loadSaved leaves state 0, a reopened
// document takes no payment until it is saved again.
bool DocumentScreen::postSettled(const QString &what, const QString &title)
{
    if (m_saveState == 0)
        return false;
    if (m_saveState == 1) {
        showWarning(this, "Save the " + what + " first and then receive the amount.", title);
        return false;
    }
    return runReportingErrors(this, [&] {
        const int party = int(readNumber(m_code->text()));
        postSettlement(m_db, m_kind, m_number, party, m_payment->text(),
                       m_look.totals.paymentCaption);
        m_party->setBalance(m_look.party.ledgerBalance(party), true);
    });
}

// ClearAll has to run first, since it would wipe the loaded scratch lines and put the next free
// number over this one. `result` is assigned last, so an error on the way returns nothing.
std::optional<LoadedDocument> DocumentScreen::loadSaved(int number, const QString &view)
{
    ClearAll();
    std::optional<LoadedDocument> result;
    runReportingErrors(this, [&] {
        const LoadedDocument loaded =
            loadDocumentForEdit(m_db, m_kind, view, number, m_state.CompN);
        if (!loaded.found) {
            refreshGrid();
            return;
        }
        const DocumentHeader &h = loaded.header;
        m_party->setText({h.partyCode, h.name, h.address, h.cnic, h.contact});
        m_number = number;
        m_party->setNumber(number);
        m_party->setDate(h.date);
        // The format must match the whole text, so "14:05:33.000" is cut to "14:05:33" before
        // parsing.
        if (m_look.party.clockLabel)
            m_party->setTime(QTime::fromString(loaded.time.left(8), "HH:mm:ss"));
        m_party->setPartyType(loaded.partyType);
        m_party->setBalance(toNumber(loaded.storedBalance), false);
        if (!m_kind.masterOpening.isEmpty())
            m_party->setPreviousBalance(loaded.opening);
        if (m_payment)
            m_payment->setText(entry::amount(loaded.settled));
        m_editingSaved = true;
        refreshGrid();
        m_nextSNo = loaded.nextSNo;
        m_sno->setText(QString::number(m_nextSNo));
        m_saveState = 0;
        result = loaded;
    });
    return result;
}

// A refusal takes precedence over a request; with neither, nothing happens.
void DocumentScreen::showPrinting(const Check &refusal, const std::optional<ReportRequest> &request)
{
    if (refusal) {
        showRefusal(this, *refusal);
        return;
    }
    if (!request)
        return;
    try {
        ShowReport(*request, m_db, ReportHeading::of(m_state), window());
    } catch (const ReportError &e) {
        showError(this, e.text(), "Report");
    }
}

void DocumentScreen::deleteGridLine()
{
    const int sno = entry::lineToDelete(this, m_grid, m_lines);
    // Zero means there is no line to delete.
    if (sno == 0)
        return;
    runReportingErrors(this, [&] {
        deleteScratchLine(m_db, m_kind, m_state.CompN, sno);
        // Runs before the refresh, so a screen can adjust its own numbering before gridFilled and
        // balancesChanged are called.
        lineDeleted();
        refreshGrid();
    });
}

// Only state 1 asks; m_askClearYes is passed on as the proposed answer.
void DocumentScreen::clearClicked()
{
    if (m_saveState == 1 && !askQuestion(this, "This record is not saved. Do you want to clear it?",
                                         "Clear", m_askClearYes))
        return;
    ClearAll();
    m_code->setFocus();
}

// Ignoring the event keeps the screen open. Accepting it does not delete the scratch lines; the
// next ClearAll for the same kind and CompN does.
void DocumentScreen::closeEvent(QCloseEvent *event)
{
    if (m_saveState == 1 &&
        !askQuestion(this, "This record is not saved. Do you want to close it?", "Close", false)) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace celvano
