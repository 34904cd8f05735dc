#include "sales/screens/frmInvoice.h"

#include "accounts/screens/PartyAccounts.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/Settings.h"
#include "foundation/screens/EntryRow.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/PartyHeader.h"
#include "foundation/screens/PopupList.h"
#include "foundation/screens/ReportPreview.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenFit.h"
#include "foundation/screens/ScreenHost.h"
#include "foundation/screens/ScreenKeys.h"
#include "foundation/screens/TotalsBand.h"
#include "masterdata/Lookups.h"
#include "sales/CashDrawer.h"
#include "sales/InvoicePosting.h"
#include "sales/InvoicePrint.h"
#include "shell/report/ReceiptPrinter.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace celvano {

using entry::amount;

frmInvoice::frmInvoice(AppState &state, ScreenHost &main)
    : m_state(state), m_main(main), m_db(*state.db)
{
    setObjectName("frmInvoice");
    setWindowTitle("Invoice");
    QFrame *frame = entry::titledFrame(this, "SALE INVOICE");
    buildScreen(frame);
    ClearAll();
}

void frmInvoice::buildScreen(QWidget *frame)
{
    using namespace entry;
    auto *layout = static_cast<QVBoxLayout *>(frame->layout());

    m_party =
        new PartyHeader({"Customer:", "Inv.No:", "lblInvNo", "Label14", "Balance", "lblTime", 1245,
                         2460, [this](qint64 cid) { return customerBalance(m_db, cid); }},
                        frame);
    std::tie(m_code, m_name, m_address, m_cnic, m_contact) = m_party->boxes();
    m_report = m_party->addButton("Report", "cmdReport", 0, 4);
    m_accounts = m_party->addButton("Accounts", "cmdAccounts", 1, 4);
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
    m_sale = m_entry->addBox("S.Price", "Text16", 90);
    m_net = m_entry->addBox("Net", "Text20", 90, true);
    m_cost = box(m_entry, "Text15", 60);
    m_cost->hide();
    m_imei = m_entry->addImeiBoxes(1);
    for (QLineEdit *imei : m_imei)
        imei->setReadOnly(true);
    m_itemType = caption(m_entry, "", "LbItemTyp");
    m_costHint = caption(m_entry, "C : 0", "Label15");
    m_entry->place(m_itemType, 3, 9);
    m_entry->place(m_costHint, 2, 9);
    m_entry->setEditedBoxes(
        {m_companyCode, m_companyName, m_modelCode, m_modelName, m_qty, m_sale});
    layout->addWidget(m_entry);

    m_grid = new QTableView(frame);
    m_grid->setObjectName("MSM");
    m_grid->setMinimumHeight(150);
    layout->addWidget(m_grid, 1);
    m_popup = new PopupList(frame);
    m_popup->setObjectName("MSS");
    lineNotes(frame, layout);

    m_totals = new TotalsBand("Items:", "lblItems", {"lblSaleSum"}, "RECEIVED:", 130, frame);
    m_received = m_totals->payment();
    m_save = button(m_totals, "Save", "cmdSave");
    m_print = button(m_totals, "Print", "cmdPrint");
    m_clear = button(m_totals, "Clear", "cmdClear");
    m_view = button(m_totals, "Invoice View", "cmdView");
    m_close = button(m_totals, "Close", "cmdClose");
    m_totals->addButtons({m_save, m_print, m_clear, m_view, m_close});
    screen::keepInView(this, m_totals);

    screen::quantityBox(m_qty);
    screen::amountBox(m_sale);
    screen::applyConventions(this);
    screen::stepKeys(this, {m_save, m_print, m_clear, m_close});
    screen::homeLeadsTo(this, m_received);
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_code, m_name, m_address, m_cnic, m_contact, m_search, m_itemCode, m_companyCode,
             m_modelCode, m_qty, m_sale, m_cost, m_received, m_grid, m_imei[0], m_imei[1],
             m_imei[2], m_imei[3]})
        w->installEventFilter(this);

    connect(m_qty, &QLineEdit::textChanged, this, &frmInvoice::updateTotals);
    connect(m_sale, &QLineEdit::textChanged, this, &frmInvoice::updateTotals);
    connect(m_received, &QLineEdit::textEdited, this, &frmInvoice::updateTotals);
    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { editGridLine(index.row()); });
    connect(m_popup, &PopupList::chosen, this, &frmInvoice::popupChosen);
    connect(m_popup, &PopupList::escaped, this, [this] {
        m_popup->close();
        (m_popupCustomers ? m_code : m_search)->setFocus();
    });
    connect(m_save, &QPushButton::clicked, this, &frmInvoice::save);
    connect(m_print, &QPushButton::clicked, this, &frmInvoice::print);
    connect(m_clear, &QPushButton::clicked, this, &frmInvoice::clearClicked);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_view, &QPushButton::clicked, this, [this] { m_main.openScreen("frmInvVw"); });
    // F7 opens the cash drawer on a receipt printer that has one.
    auto *drawerKey = new QShortcut(QKeySequence(Qt::Key_F7), this, nullptr, nullptr,
                                    Qt::WidgetWithChildrenShortcut);
    connect(drawerKey, &QShortcut::activated, this, &frmInvoice::openDrawerByKey);
    connectAccountButtons(this, m_state, m_main, PartyKind::Customer, m_code, m_report, m_accounts,
                          &m_printHeading);
}

void frmInvoice::applyRights()
{
    const Rights &sale = m_state.rights(SaleSection);
    m_save->setEnabled(sale.save);
    m_print->setEnabled(sale.reports);
    m_view->setEnabled(sale.reports && m_main.isAvailable("frmInvVw"));
    m_report->setEnabled(m_state.rights(CustomerAccounts).reports);
}

void frmInvoice::ClearAll()
{
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        if (edit != m_sno)
            edit->clear();
    m_qty->setText("1");
    clearInvoiceLines(m_db, m_state.CompN);
    m_nextSNo = 1;
    m_sno->setText("1");
    m_costHint->setText("C : 0");
    m_editingSaved = false;
    m_lineEditing = false;
    m_oldQty = 0;
    m_saveState = 0;
    m_entry->paintEditing(false);
    m_printHeading = SettingsStore(m_db).headingFlag(Heading::Sale);
    m_invoiceNo = int(NextNo(m_db, "InvM", "InvNo"));
    m_party->clear(m_invoiceNo);
    m_received->setText("0");
    m_popup->close();
    refreshGrid();
    applyRights();
}

void frmInvoice::refreshGrid()
{
    m_lines = FillGrid(m_db, invoiceGridQuery(), m_grid, {m_state.CompN});
    const std::pair<int, int> widths[] = {
        {1, 560}, {2, 700},  {3, 2280},  {4, 0},     {5, 2820}, {6, 0},  {7, 2715},  {8, 870},
        {9, 0},   {10, 990}, {11, 2100}, {12, 2100}, {13, 0},   {14, 0}, {15, 1310}, {16, 0}};
    for (const auto &[column, twips] : widths)
        setColumnWidthTwips(m_grid, column, twips);
    for (int column : {1, 8})
        m_lines->setAlignment(column, Qt::AlignCenter);
    for (int column : {10, 15})
        m_lines->setAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    const InvoiceTotals totals = invoiceTotals(m_db, m_state.CompN);
    m_totals->showLines(totals.lines, {totals.sale}, totals.net);
    updateTotals();
}

void frmInvoice::updateTotals()
{
    m_net->setText(amount(readNumber(m_qty->text()) * readNumber(m_sale->text())));
    // A walk-in customer pays the whole bill.
    m_totals->showBalance(m_party->previousBalance(), m_party->walkIn());
}

void frmInvoice::customerLookup()
{
    switch (m_party->lookedUp(findCustomers(m_db, m_code->text()), *m_popup)) {
    case PartyHeader::Found::One:
        m_search->setFocus();
        break;
    case PartyHeader::Found::None:
        break;
    case PartyHeader::Found::Several:
        m_popupCustomers = true;
        return;
    }
    updateTotals();
}

void frmInvoice::save()
{
    InvoiceHeader header;
    header.customerCode = m_code->text();
    m_party->copyDetailsTo(header);
    header.customerType = m_party->partyType();
    header.number = m_invoiceNo;
    header.date = m_party->date();
    header.prevBalance = m_party->previousBalance();
    header.received = m_received->text();
    header.editingSaved = m_editingSaved;
    header.userId = m_state.CurrentUserId;
    header.compN = m_state.CompN;
    if (m_saveState != 2)
        m_party->lockDetails(true);
    if (const Check refused = checkInvoiceBeforeSave(m_db, header, m_saveState)) {
        showRefusal(this, *refused);
        if (auto *w = findChild<QWidget *>(refused->focus))
            w->setFocus();
        return;
    }
    // Defaults of a walk-in customer's empty details show on the screen too.
    m_address->setText(header.address);
    m_cnic->setText(header.cnic);
    m_contact->setText(header.contact);
    if (!askQuestion(this, "Do you want to save this Invoice?", "Save", false))
        return;
    runReportingErrors(this, [&] {
        try {
            const InvoiceSaved saved = saveInvoice(m_db, header, QDateTime::currentDateTime());
            m_invoiceNo = saved.number;
            m_party->setNumber(saved.number);
            m_party->stopClock();
            m_party->setBalance(customerBalance(m_db, saved.customer), true);
            m_party->lockAll();
            m_saveState = 2;
            drawerOutcome(openCashDrawerForInvoice(CounterPrinter::of(m_state), saved.number));
            showInformation(this, "Record Saved", "Saved");
            // A walk-in customer has paid the whole bill with the save: the next scan
            // starts the next customer's invoice.
            if (m_party->walkIn()) {
                m_search->setFocus();
            } else {
                m_received->setFocus();
                m_received->selectAll();
            }
        } catch (const RefusedError &refused) {
            showRefusal(this, refused.refusal);
        }
    });
}

void frmInvoice::postReceipt()
{
    if (m_saveState == 0)
        return;
    if (m_saveState == 1) {
        showWarning(this, "Save the invoice first and then receive the amount.", "Recovery?");
        return;
    }
    runReportingErrors(this, [&] {
        const int customer = int(readNumber(m_code->text()));
        postInvoiceReceipt(m_db, m_invoiceNo, customer, m_received->text());
        m_party->setBalance(customerBalance(m_db, customer), true);
        if (readNumber(m_received->text()) > 0)
            drawerOutcome(openCashDrawer(CounterPrinter::of(m_state), drawerReason::AmountReceived,
                                         m_invoiceNo));
        // The next customer's scan goes to the search box and starts a new invoice.
        m_search->setFocus();
        showInformation(this, "Recovery Saved.", "Recovery");
    });
}

void frmInvoice::EditInv(int number)
{
    ClearAll();
    runReportingErrors(this, [&] {
        const LoadedInvoice loaded = loadInvoiceForEdit(m_db, number, m_state.CompN);
        if (!loaded.found) {
            refreshGrid();
            return;
        }
        const InvoiceHeader &h = loaded.header;
        m_party->setText({h.customerCode, h.name, h.address, h.cnic, h.contact});
        m_invoiceNo = number;
        m_party->setNumber(number);
        m_party->setDate(h.date);
        m_party->setTime(QTime::fromString(loaded.time, "HH:mm:ss"));
        m_party->setPartyType(h.customerType);
        m_party->setBalance(toNumber(loaded.storedBalance), false);
        m_party->setPreviousBalance(h.prevBalance);
        m_received->setText(amount(loaded.amountReceived));
        m_editingSaved = true;
        refreshGrid();
        m_nextSNo = loaded.nextSNo;
        m_sno->setText(QString::number(m_nextSNo));
        m_saveState = 0;
        m_search->setFocus();
    });
}

void frmInvoice::print()
{
    runReportingErrors(this, [&] {
        const PartyText party = m_party->text();
        const InvoicePrintHeader header{party.name,    party.address,       party.cnic,
                                        party.contact, m_party->dateText(), m_party->timeText()};
        const ScreenInvoicePrint printing = screenInvoicePrint(
            m_db, m_saveState, m_lines ? m_lines->rowCount() : 0, InvoicePrintOptions::of(m_state),
            m_invoiceNo, header, m_printHeading);
        if (printing.refusal) {
            showRefusal(this, *printing.refusal);
            return;
        }
        if (!printing.request)
            return;
        try {
            // A receipt printer takes the invoice at once; the drawer may open with it
            // for an invoice saved on this screen whose cash has not opened it yet.
            if (const auto receipt = printOnReceiptPrinter(
                    CounterPrinter::of(m_state), *printing.request, ReportHeading::of(m_state),
                    m_saveState == 2 ? m_invoiceNo : 0)) {
                if (!receipt->sent)
                    showWarning(this, receipt->message, "Print");
                return;
            }
            ShowReport(*printing.request, m_db, ReportHeading::of(m_state), window());
        } catch (const ReportError &e) {
            showError(this, e.text(), "Report");
        }
    });
}

void frmInvoice::drawerOutcome(const std::optional<ReceiptOutcome> &outcome)
{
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
        const auto outcome = openCashDrawer(CounterPrinter::of(m_state), drawerReason::ByKey);
        if (!outcome)
            showWarning(this,
                        QString("The current printer %1 has no cash drawer marked on the "
                                "Printer screen.")
                            .arg(m_state.CurrentPrinterName),
                        "Cash drawer");
        drawerOutcome(outcome);
    });
}

void frmInvoice::clearClicked()
{
    if (m_saveState == 1 &&
        !askQuestion(this, "This record is not saved. Do you want to clear it?", "Clear", false))
        return;
    ClearAll();
    m_code->setFocus();
}

void frmInvoice::broughtToFront()
{
    if (m_saveState != 2)
        return;
    ClearAll();
    m_code->setFocus();
}

void frmInvoice::startNextInvoice()
{
    const bool walkIn = m_party->walkIn();
    const QString customer = m_code->text();
    ClearAll();
    if (walkIn) {
        m_code->setText(customer);
        customerLookup();
    }
}

void frmInvoice::closeEvent(QCloseEvent *event)
{
    if (m_saveState == 1 &&
        !askQuestion(this, "This record is not saved. Do you want to close it?", "Close", false)) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace celvano
