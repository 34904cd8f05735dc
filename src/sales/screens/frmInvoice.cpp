/*
 * Runs the sale invoice screen from the customer to the printed voucher. Saving gathers the header
 * from the screen, has it checked and saves it; the amount received is posted afterwards as a step
 * of its own. A save state of 2 means the invoice on the screen is saved, which decides whether
 * the header is locked again, which number goes to the receipt printer and whether the screen is
 * cleared when called up again. A walk-in customer pays in full with the save, so the next scan
 * can start a new invoice at once.
 */
#include "sales/screens/frmInvoice.h"

#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/screens/EntryRow.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/PartyButtons.h"
#include "foundation/screens/PartyHeader.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenHost.h"
#include "foundation/screens/TotalsBand.h"
#include "masterdata/Lookups.h"
#include "sales/CashDrawer.h"
#include "sales/InvoicePosting.h"
#include "sales/InvoicePrint.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace celvano {

using entry::amount;

namespace {
// S.No., code, product, company code, company, model code, model, Qty, Cost, Sale,
// IME1 to IME4, Net, item type.
const std::vector<std::pair<int, int>> lineTwips = {
    {1, 560}, {2, 700},  {3, 2280},  {4, 0},     {5, 2820}, {6, 0},  {7, 2715},  {8, 870},
    {9, 0},   {10, 990}, {11, 2100}, {12, 2100}, {13, 0},   {14, 0}, {15, 1310}, {16, 0}};
} // namespace

// The balance lookup holds its own copy of the database pointer, because the base class is still
// being constructed here and its members cannot be used yet.
frmInvoice::frmInvoice(AppState &state, ScreenHost &main)
    : PickingScreen(state, main, invoiceKind(),
                    {"frmInvoice",
                     "Invoice",
                     "SALE INVOICE",
                     {"Customer:", "Inv.No:", "lblInvNo", "Label14", "Balance", "lblTime", 1245,
                      2460, [db = state.db](qint64 cid) { return customerBalance(*db, cid); }},
                     false,
                     "Invoice View",
                     "frmInvVw",
                     "Do you want to save this Invoice?",
                     SaleSection,
                     Heading::Sale,
                     {"Items:", "lblItems", false, "RECEIVED:", 130},
                     lineTwips,
                     {1, 8},
                     {10, 15}},
                    "S.Price", "Net")
{
    m_report = m_party->addButton("Report", "cmdReport", 0, 4);
    m_accounts = m_party->addButton("Accounts", "cmdAccounts", 1, 4);
    // Must come before the key flow and the connections below: it sets m_sale, which both of them
    // use.
    buildEntryRow();
    finishPicking();
    fillKeyFlow();

    connect(m_qty, &QLineEdit::textChanged, this, &frmInvoice::balancesChanged);
    connect(m_sale, &QLineEdit::textChanged, this, &frmInvoice::balancesChanged);
    // textEdited reports typing only, so an amount set by the program does not recalculate;
    // quantity and price use textChanged and also react when a picked device fills them.
    connect(m_payment, &QLineEdit::textEdited, this, &frmInvoice::balancesChanged);
    connect(m_save, &QPushButton::clicked, this, &frmInvoice::save);
    connect(m_print, &QPushButton::clicked, this, &frmInvoice::print);
    // F7 opens the cash drawer on a receipt printer that has one.
    auto *drawerKey = new QShortcut(QKeySequence(Qt::Key_F7), this, nullptr, nullptr,
                                    Qt::WidgetWithChildrenShortcut);
    connect(drawerKey, &QShortcut::activated, this, &frmInvoice::openDrawerByKey);
    connectPartyButtons(this, m_main, PartySide::Customer, m_code, m_report, m_accounts,
                        &m_printHeading);
}

void frmInvoice::buildEntryRow()
{
    // The price box belongs to the shared entry row; m_sale is a second name for it, not another
    // box.
    m_sale = m_row->price;
    m_costHint = entry::caption(m_entry, "C : 0", "Label15");
    m_entry->place(m_costHint, 2, 9);
    m_layout->addWidget(m_entry);
    screen::quantityBox(m_qty);
    screen::amountBox(m_sale);
    m_escapeItemsTo = m_search;
    m_noSelectOnEntry = m_name;
}

void frmInvoice::applyOwnRights()
{
    m_report->setEnabled(m_state.rights(CustomerAccounts).reports);
}

void frmInvoice::clearEntry()
{
    m_costHint->setText("C : 0");
    // storeLine builds its line from m_picked, so an item left here could be stored again under
    // the next quantity and price.
    m_picked = {};
    m_oldQty = 0;
}

void frmInvoice::balancesChanged()
{
    // Quantity 2 at a price of 1500 gives a line amount of 3000.
    m_row->amount->setText(amount(readNumber(m_qty->text()) * readNumber(m_sale->text())));
    // A walk-in customer pays the whole bill.
    m_totals->showBalance(m_party->previousBalance(), m_party->walkIn());
}

Rows frmInvoice::findParties(const QString &typed)
{
    return findCustomers(m_db, typed);
}

// Only a walk-in customer chosen from the list goes to the name box, where the buyer's name can be
// typed; in all other cases the search box is next.
void frmInvoice::partyTaken(bool fromList)
{
    (fromList && m_party->walkIn() ? m_name : m_search)->setFocus();
}

void frmInvoice::save()
{
    InvoiceHeader header;
    header.customerCode = m_code->text();
    m_party->copyDetailsTo(header);
    header.customerType = m_party->partyType();
    header.number = m_number;
    header.date = m_party->date();
    header.prevBalance = m_party->previousBalance();
    header.received = m_payment->text();
    header.editingSaved = m_editingSaved;
    header.userId = m_state.CurrentUserId;
    header.compN = m_state.CompN;
    if (m_saveState != 2)
        m_party->lockDetails(true);
    // Comes before the details are copied back, because the defaults shown below are read from the
    // header after this check. A refusal leaves the boxes as typed and is handed on to
    // saveDocument.
    const Check refusal = checkInvoiceBeforeSave(m_db, header, m_saveState);
    if (!refusal) {
        // Defaults of a walk-in customer's empty details show on the screen too.
        m_address->setText(header.address);
        m_cnic->setText(header.cnic);
        m_contact->setText(header.contact);
    }
    saveDocument(
        refusal,
        [&] {
            // Uses the header by reference, so it has to run before save() returns.
            const InvoiceSaved saved = saveInvoice(m_db, header, QDateTime::currentDateTime());
            return DocumentSaved{saved.number, saved.customer, saved.total};
        },
        [this](const DocumentSaved &saved) {
            m_party->stopClock();
            m_party->lockAll();
            // The invoice is already saved at this point: a drawer that fails to open brings a
            // warning and undoes nothing.
            drawerOutcome(m_main.openCashDrawerForInvoice(saved.number));
            showInformation(this, "Record Saved", "Saved");
            // A walk-in customer has paid the whole bill with the save: the next scan
            // starts the next customer's invoice.
            if (m_party->walkIn()) {
                m_search->setFocus();
            } else {
                // The amount is selected so that typing replaces it; Enter in this box then runs
                // postReceipt.
                m_payment->setFocus();
                m_payment->selectAll();
            }
        });
}

void frmInvoice::postReceipt()
{
    if (!postSettled("invoice", "Recovery?"))
        return;
    // With nothing received the drawer stays shut, though the posting is still confirmed below.
    if (readNumber(m_payment->text()) > 0)
        drawerOutcome(m_main.openCashDrawer(drawerReason::AmountReceived, m_number));
    // The next customer's scan goes to the search box and starts a new invoice.
    m_search->setFocus();
    showInformation(this, "Recovery Saved.", "Recovery");
}

void frmInvoice::EditInv(int number)
{
    // The focus moves only when the invoice was loaded.
    if (loadSaved(number, "QInvoice"))
        m_search->setFocus();
}

void frmInvoice::print()
{
    runReportingErrors(this, [&] {
        const PartyText party = m_party->text();
        const InvoicePrintHeader header{party.name,    party.address,       party.cnic,
                                        party.contact, m_party->dateText(), m_party->timeText()};
        const ScreenInvoicePrint printing =
            screenInvoicePrint(m_db, m_saveState, lineCount(), InvoicePrintOptions::of(m_state),
                               m_number, header, m_printHeading);
        // A receipt printer takes the invoice at once; the drawer may open with it for
        // an invoice saved on this screen whose cash has not opened it yet.
        if (!printing.refusal && printing.request) {
            // An empty result means no receipt printer took the job, and the usual printing below
            // follows. The number goes along only for a saved invoice; otherwise 0 is passed.
            if (const auto receipt =
                    m_main.printReceipt(*printing.request, m_saveState == 2 ? m_number : 0)) {
                // A failed receipt is reported and printing ends here, so the invoice is not sent
                // a second way.
                if (!receipt->sent)
                    showWarning(this, receipt->message, "Print");
                return;
            }
        }
        showPrinting(printing.refusal, printing.request);
    });
}

void frmInvoice::drawerOutcome(const std::optional<ReceiptOutcome> &outcome)
{
    // Silent both when no opening was tried and when it left no message.
    if (outcome && !outcome->message.isEmpty())
        showWarning(this, outcome->message, "Cash drawer");
}

void frmInvoice::openDrawerByKey()
{
    if (!m_state.rights(SaleSection).save) {
        showWarning(this, "Opening the cash drawer needs the Sale section's Save right.",
                    "Cash drawer");
        return;
    }
    runReportingErrors(this, [&] {
        const auto outcome = m_main.openCashDrawer(drawerReason::ByKey);
        if (!outcome)
            showWarning(this,
                        QString("The current printer %1 has no cash drawer marked on the "
                                "Printer screen.")
                            .arg(m_state.CurrentPrinterName),
                        "Cash drawer");
        // Adds nothing after the warning above, since an empty outcome is ignored there; a drawer
        // that was tried and failed is reported here.
        drawerOutcome(outcome);
    });
}

void frmInvoice::broughtToFront()
{
    // An invoice still being entered stays untouched when the screen is called up again.
    if (m_saveState != 2)
        return;
    ClearAll();
    m_code->setFocus();
}

void frmInvoice::startNextInvoice()
{
    // Both values are read before ClearAll resets the screen they come from.
    const bool walkIn = m_party->walkIn();
    const QString customer = m_code->text();
    ClearAll();
    if (walkIn) {
        m_code->setText(customer);
        // Looks the customer up as Enter in the code box does, so the details are filled in again
        // and not just the code.
        partyLookup();
    }
}

} // namespace celvano
