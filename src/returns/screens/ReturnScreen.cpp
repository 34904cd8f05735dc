#include "returns/screens/ReturnScreen.h"

#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/screens/EntryRow.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace celvano {

namespace {
DocumentScreen::Look screenLook(const ReturnScreen::Look &look)
{
    // S.No., code, name, company code, company, model code, model, Qty, Cost, Sale,
    // IME1 to IME4, Net, item type; IMEIs wide enough to show them whole.
    return {look.objectName,
            look.windowTitle,
            look.title,
            look.party,
            false,
            look.viewCaption,
            look.viewScreen,
            look.saveQuestion,
            look.rights,
            look.heading,
            {"TOTAL:", "lblLines", false, {}, 0},
            {{1, 560},
             {2, 700},
             {3, 2280},
             {4, 0},
             {5, 2820},
             {6, 0},
             {7, 2715},
             {8, 870},
             {9, 0},
             {10, 990},
             {11, 2100},
             {12, 2100},
             {13, 0},
             {14, 0},
             {15, 1310},
             {16, 0}},
            {1, 8},
            {10, 15}};
}
} // namespace

ReturnScreen::ReturnScreen(AppState &state, ScreenHost &main, const ReturnKind &kind,
                           const Look &look)
    : PickingScreen(state, main, kind.posting, screenLook(look), look.priceCaption, "Amount"),
      m_return(kind), m_partyWord(look.partyWord), m_proposesCost(look.proposesCost)
{
    buildEntryRow();
    finishPicking();
    fillKeyFlow();
    connect(m_save, &QPushButton::clicked, this, &ReturnScreen::save);
    connect(m_print, &QPushButton::clicked, this, &ReturnScreen::print);
}

Check ReturnScreen::checkStoring(const PickedItem &, const QString &)
{
    return std::nullopt;
}

std::pair<QString, bool> ReturnScreen::pickedNote(const PickedItem &)
{
    return {};
}

void ReturnScreen::buildEntryRow()
{
    using namespace entry;
    m_price = m_row->price;
    m_layout->addWidget(m_entry);
    // Where a picked item comes from, when the screen has something to say about it.
    m_note = caption(m_frame, {}, "lblPicked");
    m_note->hide();
    m_layout->addWidget(m_note);
    for (QLineEdit *digits : {m_qty, m_price})
        screen::digitsOnly(digits);

    const auto lineAmount = [this] {
        m_row->amount->setText(amount(readNumber(m_qty->text()) * readNumber(m_price->text())));
    };
    connect(m_qty, &QLineEdit::textChanged, this, lineAmount);
    connect(m_price, &QLineEdit::textChanged, this, lineAmount);
}

void ReturnScreen::clearEntry()
{
    emptyEntryRow();
    m_qty->setText("1");
}

void ReturnScreen::lineDeleted()
{
    m_nextSNo = nextScratchSNo(m_db, m_kind, m_state.CompN);
    m_sno->setText(QString::number(m_nextSNo));
}

void ReturnScreen::partyTaken(bool)
{
    // A walk-in party's details are typed next; an account party's are settled.
    (m_party->walkIn() ? m_name : m_search)->setFocus();
}

void ReturnScreen::save()
{
    const PartyText party = m_party->text();
    if (m_saveState != 2)
        m_party->lockDetails(true);
    DocumentHeader header;
    header.partyCode = party.code;
    m_party->copyDetailsTo(header);
    header.number = m_number;
    header.date = m_party->date();
    header.editingSaved = m_editingSaved;
    header.userId = m_state.CurrentUserId;
    header.compN = m_state.CompN;
    HeaderText text{party.code, party.name, party.address, party.cnic, party.contact};
    saveDocument(
        checkHeaderBeforeSave(lineCount(), m_saveState, m_partyWord, text),
        [&] { return postDocument(m_db, m_kind, header, QDateTime::currentDateTime()); },
        [this](const DocumentSaved &) {
            m_party->stopClock();
            showInformation(this, "Record Saved", "Saved");
        });
}

void ReturnScreen::print()
{
    runReportingErrors(this, [&] {
        const PartyText party = m_party->text();
        const ScreenReturnVoucher printing = screenReturnVoucher(
            m_db, m_return, m_saveState, lineCount(),
            {party.name, party.address, party.cnic, party.contact, m_party->dateText(), {}},
            m_number, m_printHeading);
        showPrinting(printing.refusal, printing.request);
    });
}

void ReturnScreen::editSaved(int number)
{
    if (!loadSaved(number, m_return.view))
        return;
    m_party->lockDetails(true);
    m_search->setFocus();
}

} // namespace celvano
