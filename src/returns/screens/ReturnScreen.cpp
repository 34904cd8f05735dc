/*
 * Runs a return from choosing the party to posting and printing. Entered lines are kept in the
 * database as scratch lines under this computer's CompN, and the grid and totals are read back
 * from there, so refreshGrid has to follow a change to them. m_saveState links the steps: 0 after
 * clearing or loading, 1 while stored lines wait to be saved, 2 once posted; print, clear and
 * close consult it. ClearAll is the common starting point, both for a new return and for
 * editSaved, which then loads a saved one over the empty screen.
 */
#include "returns/screens/ReturnScreen.h"

#include "foundation/Database.h"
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
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace celvano {

using entry::amount;

// The database is taken by reference from the state, so state.db must be set and must outlive the
// screen. buildScreen comes before ClearAll, which writes to the boxes, the grid and the buttons.
ReturnScreen::ReturnScreen(AppState &state, ScreenHost &main, const ReturnKind &kind, Look look)
    : m_state(state), m_db(*state.db), m_main(main), m_kind(kind), m_look(std::move(look))
{
    setObjectName(m_look.objectName);
    setWindowTitle(m_look.windowTitle);
    buildScreen();
    ClearAll();
    screen::focusWhenShown(this, m_code);
}

Check ReturnScreen::checkStoring(const QString &, const QString &)
{
    return std::nullopt;
}

std::pair<QString, bool> ReturnScreen::pickedNote(const ReturnItem &)
{
    return {};
}

// Creates the widgets from top to bottom, then applies the key and digit rules, and connects the
// signals last, so building the screen does not set off the handlers.
void ReturnScreen::buildScreen()
{
    using namespace entry;
    QFrame *frame = titledFrame(this, m_look.title);
    // The cast is unchecked: titledFrame has to give its frame a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(frame->layout());

    m_party = new PartyHeader(m_look.party, frame);
    // The tie depends on the order in which boxes() returns them: code, name, address, CNIC,
    // contact. A changed order would compile and swap the texts.
    std::tie(m_code, m_name, m_address, m_cnic, m_contact) = m_party->boxes();
    layout->addWidget(m_party);

    m_entry = new EntryRow(frame);
    m_sno = m_entry->sno();
    m_search = m_entry->addBox("Search by IME,Code,Name", "Text18", 230);
    m_itemCode = m_entry->addBox("Code", "Text17", 150, true);
    m_companyCode = m_entry->addBox("Company Name", "Text6", 50, true);
    m_companyName = m_entry->addBox("", "Text7", 150, true);
    m_modelCode = m_entry->addBox("Device Model", "Text8", 50, true);
    m_modelName = m_entry->addBox("", "Text9", 150, true);
    m_qty = m_entry->addBox("Qty", "Text19", 60);
    m_price = m_entry->addBox(m_look.priceCaption, "Text16", 90);
    m_net = m_entry->addBox("Amount", "Text20", 90, true);
    m_hidden = box(m_entry, "Text15", 60);
    m_hidden->hide();
    m_imei = m_entry->addImeiBoxes(1);
    for (QLineEdit *imei : m_imei)
        imei->setReadOnly(true);
    m_entry->setEditedBoxes(
        {m_companyCode, m_companyName, m_modelCode, m_modelName, m_qty, m_price});
    layout->addWidget(m_entry);
    // Where a picked item comes from, when the screen has something to say about it.
    m_note = caption(frame, {}, "lblPicked");
    m_note->hide();
    layout->addWidget(m_note);

    m_grid = new QTableView(frame);
    m_grid->setObjectName("MSM");
    m_grid->setMinimumHeight(150);
    layout->addWidget(m_grid, 1);
    // The list is given no place in the layout here, unlike the grid above it.
    m_popup = new PopupList(frame);
    m_popup->setObjectName("MSS");
    lineNotes(frame, layout);

    m_totals = new TotalsBand("TOTAL:", "lblLines", {"lblSaleSum"}, {}, 0, frame);
    m_save = button(m_totals, "Save", "cmdSave");
    m_print = button(m_totals, "Print", "cmdPrint");
    m_clear = button(m_totals, "Clear", "cmdClear");
    m_view = button(m_totals, m_look.viewCaption, "cmdView");
    m_close = button(m_totals, "Close", "cmdClose");
    m_totals->addButtons({m_save, m_print, m_clear, m_view, m_close});
    screen::keepInView(this, m_totals);

    for (QLineEdit *digits : {m_qty, m_price, m_hidden})
        screen::digitsOnly(digits);
    screen::applyConventions(this);
    screen::stepKeys(this, {m_save, m_print, m_clear, m_close});
    // The list's type is spelled out because it mixes line edits with a table view, which the loop
    // could not deduce. Indexes 0 to 3 need addImeiBoxes to have made at least four boxes.
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_code, m_name, m_address, m_cnic, m_contact, m_search, m_itemCode, m_companyCode,
             m_modelCode, m_qty, m_price, m_hidden, m_grid, m_imei[0], m_imei[1], m_imei[2],
             m_imei[3]})
        w->installEventFilter(this);

    // Quantity 2 at price 1500 shows 3000. textChanged also fires when code sets the text, so
    // filling the row from a picked item updates the amount just as typing does.
    const auto lineAmount = [this] {
        m_net->setText(amount(readNumber(m_qty->text()) * readNumber(m_price->text())));
    };
    connect(m_qty, &QLineEdit::textChanged, this, lineAmount);
    connect(m_price, &QLineEdit::textChanged, this, lineAmount);
    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { editGridLine(index.row()); });
    connect(m_popup, &PopupList::chosen, this, &ReturnScreen::popupChosen);
    // Escape leaves the list without a choice and returns to the party code, whichever list was
    // open.
    connect(m_popup, &PopupList::escaped, this, [this] {
        m_popup->close();
        m_code->setFocus();
    });
    connect(m_save, &QPushButton::clicked, this, &ReturnScreen::save);
    connect(m_print, &QPushButton::clicked, this, &ReturnScreen::print);
    connect(m_clear, &QPushButton::clicked, this, &ReturnScreen::clearClicked);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_view, &QPushButton::clicked, this, [this] { m_main.openScreen(m_look.viewScreen); });
}

void ReturnScreen::applyRights()
{
    const Rights &rights = m_state.rights(m_look.rights);
    m_save->setEnabled(rights.save);
    m_print->setEnabled(rights.reports);
    // View needs the reports right and also a main window that offers the screen, since the click
    // opens it by name.
    m_view->setEnabled(rights.reports && m_main.isAvailable(m_look.viewScreen));
}

// Drops this computer's scratch lines without asking; a question about unsaved work belongs in the
// caller, as in clearClicked.
void ReturnScreen::ClearAll()
{
    // findChildren searches all levels, so the boxes inside the party header and entry row are
    // cleared too. The serial number is spared and set to 1 below.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        if (edit != m_sno)
            edit->clear();
    m_qty->setText("1");
    clearDocumentLines(m_db, m_kind.posting, m_state.CompN);
    m_nextSNo = 1;
    m_sno->setText("1");
    m_editingSaved = false;
    m_saveState = 0;
    emptyEntryRow();
    // Repeated after emptyEntryRow so that a fresh row starts with a quantity of 1, whatever that
    // call left in the box.
    m_qty->setText("1");
    m_printHeading = SettingsStore(m_db).headingFlag(m_look.heading);
    // This number is a proposal; save takes over the one that posting returns.
    m_number = int(NextNo(m_db, m_kind.posting.master, m_kind.posting.number));
    m_party->clear(m_number);
    m_popup->close();
    // Has to follow clearDocumentLines, or the grid and totals would still show the dropped lines.
    refreshGrid();
    applyRights();
}

void ReturnScreen::refreshGrid()
{
    // m_lines is replaced by the new model, and its row count is what save and print use as the
    // number of lines.
    m_lines = FillGrid(m_db, returnGridQuery(m_kind), m_grid, {m_state.CompN});
    // S.No., code, name, company code, company, model code, model, Qty, Cost, Sale,
    // IME1 to IME4, Net, item type; IMEIs wide enough to show them whole.
    const std::pair<int, int> widths[] = {
        {1, 560}, {2, 700},  {3, 2280},  {4, 0},     {5, 2820}, {6, 0},  {7, 2715},  {8, 870},
        {9, 0},   {10, 990}, {11, 2100}, {12, 2100}, {13, 0},   {14, 0}, {15, 1310}, {16, 0}};
    // A twip is 1/1440 inch, so 2100 gives an IMEI column about 1.46 inches. Columns of width 0
    // take no room but keep their place, so the later column numbers still hold.
    for (const auto &[column, twips] : widths)
        setColumnWidthTwips(m_grid, column, twips);
    for (int column : {1, 8})
        m_lines->setAlignment(column, Qt::AlignCenter);
    for (int column : {10, 15})
        m_lines->setAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    // The totals come from the stored scratch lines by a query of their own, not from adding up
    // the grid's cells.
    const ReturnTotals totals = returnTotals(m_db, m_kind, m_state.CompN);
    m_totals->showLines(totals.lines, {totals.sale}, totals.net);
}

void ReturnScreen::partyLookup()
{
    switch (m_party->lookedUp(findParties(m_code->text()), *m_popup)) {
    case PartyHeader::Found::One:
        // A walk-in party's details are typed next; an account party's are settled.
        (m_party->walkIn() ? m_name : m_search)->setFocus();
        break;
    case PartyHeader::Found::None:
        break;
    case PartyHeader::Found::Several:
        // Marks the open list as one of parties; the item search sets the flag back to false
        // before it lists items in the same popup.
        m_popupParties = true;
        break;
    }
}

// An empty or unknown name is ignored, so a refusal without a box leaves the focus alone. The text
// is selected so that the next typing or scan replaces it.
void ReturnScreen::focusBox(const QString &objectName)
{
    if (objectName.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(objectName)) {
        w->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->selectAll();
    }
}

void ReturnScreen::save()
{
    const PartyText party = m_party->text();
    if (m_saveState != 2)
        m_party->lockDetails(true);
    // Without a grid model the line count is 0, so the check also covers a screen that has no
    // lines.
    if (const Check refused = checkReturnBeforeSave(
            m_lines ? m_lines->rowCount() : 0, m_saveState, m_look.partyWord,
            {party.code, party.name, party.address, party.cnic, party.contact})) {
        showRefusal(this, *refused);
        focusBox(refused->focus);
        return;
    }
    if (!askQuestion(this, m_look.saveQuestion, "Save", false))
        return;
    DocumentHeader header;
    header.partyCode = party.code;
    m_party->copyDetailsTo(header);
    header.number = m_number;
    header.date = m_party->date();
    // Tells posting whether the number belongs to a saved return under correction; editSaved sets
    // the flag and ClearAll resets it.
    header.editingSaved = m_editingSaved;
    header.userId = m_state.CurrentUserId;
    header.compN = m_state.CompN;
    runReportingErrors(this, [&] {
        // A refusal by posting is caught here and shown in its own words; other errors pass on to
        // runReportingErrors. Either way the save state stays as it was, so the user can try
        // again.
        try {
            const DocumentSaved saved =
                postDocument(m_db, m_kind.posting, header, QDateTime::currentDateTime());
            // If the screen proposed 41 and posting returns 42, the header and a later print both
            // go by 42.
            m_number = saved.number;
            m_party->setNumber(saved.number);
            m_party->stopClock();
            m_party->setBalance(m_look.party.ledgerBalance(saved.party), true);
            showInformation(this, "Record Saved", "Saved");
            // Reached after posting has succeeded; from here print is allowed, and clearing or
            // closing no longer asks.
            m_saveState = 2;
        } catch (const RefusedError &refused) {
            showRefusal(this, refused.refusal);
        }
    });
}

void ReturnScreen::print()
{
    runReportingErrors(this, [&] {
        const PartyText party = m_party->text();
        // The time is left empty because screenReturnVoucher fills in the stored one.
        const ScreenReturnVoucher printing = screenReturnVoucher(
            m_db, m_kind, m_saveState, m_lines ? m_lines->rowCount() : 0,
            {party.name, party.address, party.cnic, party.contact, m_party->dateText(), {}},
            m_number, m_printHeading);
        if (printing.refusal) {
            showRefusal(this, *printing.refusal);
            return;
        }
        if (!printing.request)
            return;
        try {
            ShowReport(*printing.request, m_db, ReportHeading::of(m_state), window());
        } catch (const ReportError &e) {
            showError(this, e.text(), "Report");
        }
    });
}

void ReturnScreen::editSaved(int number)
{
    // Must come first: it removes old scratch lines and resets the number and the editing flag,
    // which are set again below from the loaded return.
    ClearAll();
    runReportingErrors(this, [&] {
        const LoadedReturn loaded = loadReturnForEdit(m_db, m_kind, number, m_state.CompN);
        // An unknown number leaves the screen as ClearAll made it, ready for a new return.
        if (!loaded.found) {
            refreshGrid();
            return;
        }
        m_party->setText(
            {loaded.partyCode, loaded.name, loaded.address, loaded.cnic, loaded.contact});
        m_number = number;
        m_party->setNumber(number);
        m_party->setDate(loaded.date);
        // The stored text must match HH:mm:ss; any other form gives an invalid QTime.
        m_party->setTime(QTime::fromString(loaded.time, "HH:mm:ss"));
        m_party->setPartyType(loaded.partyType);
        m_party->setBalance(loaded.balance, false);
        m_party->lockDetails(true);
        m_editingSaved = true;
        refreshGrid();
        // Continues the numbering after the loaded lines: if loading returns 4, the next line is
        // entered as 4, not as the 1 set by ClearAll.
        m_nextSNo = loaded.nextSNo;
        m_sno->setText(QString::number(m_nextSNo));
        // A return just loaded counts as unchanged, so it can be printed or closed without a
        // question.
        m_saveState = 0;
        m_search->setFocus();
    });
}

void ReturnScreen::clearClicked()
{
    if (m_saveState == 1 &&
        !askQuestion(this, "This record is not saved. Do you want to clear it?", "Clear", false))
        return;
    ClearAll();
    m_code->setFocus();
}

// The Close button and the window's own close both arrive here. Ignoring the event keeps the
// screen open with its lines.
void ReturnScreen::closeEvent(QCloseEvent *event)
{
    if (m_saveState == 1 &&
        !askQuestion(this, "This record is not saved. Do you want to close it?", "Close", false)) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace celvano
