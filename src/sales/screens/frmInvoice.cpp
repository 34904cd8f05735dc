#include "sales/screens/frmInvoice.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Dialect.h"
#include "foundation/Routines.h"
#include "foundation/Settings.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/PopupList.h"
#include "foundation/screens/ReportPreview.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenHost.h"
#include "sales/InvoicePosting.h"
#include "sales/InvoicePrint.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace celvano {

using entry::amount;

frmInvoice::frmInvoice(AppState &state, ScreenHost &main)
    : m_state(state), m_main(main), m_db(*state.db)
{
    setObjectName("frmInvoice");
    setWindowTitle("Invoice");
    QFrame *frame = entry::titledFrame(this, "SALE INVOICE", 1280);
    buildScreen(frame);
    m_clock = new QTimer(this);
    m_clock->setObjectName("Timer1");
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this,
            [this] { m_time->setText(QTime::currentTime().toString("hh:mm:ss AP")); });
    ClearAll();
    m_time->setText(QTime::currentTime().toString("hh:mm:ss AP"));
}

void frmInvoice::buildScreen(QWidget *frame)
{
    using namespace entry;
    auto *layout = static_cast<QVBoxLayout *>(frame->layout());

    auto *header = new QGridLayout;
    const PartyBoxes party = partyBlock(frame, header, "Customer:");
    m_code = party.code;
    m_name = party.name;
    m_address = party.address;
    m_cnic = party.cnic;
    m_contact = party.contact;
    m_report = button(frame, "Report", "cmdReport");
    m_accounts = button(frame, "Accounts", "cmdAccounts");
    header->addWidget(m_report, 0, 4);
    header->addWidget(m_accounts, 1, 4);
    m_number = figure(frame, "lblInvNo");
    m_date = figure(frame, "lblDate");
    m_time = figure(frame, "lblTime");
    m_balanceCaption = caption(frame, "Balance", "lblBalanceCaption");
    m_balance = figure(frame, "lblBalance");
    m_customerType = caption(frame, "-99", "Label14");
    m_customerType->hide();
    header->addWidget(caption(frame, "Inv.No:"), 0, 7);
    header->addWidget(m_number, 0, 8);
    header->addWidget(caption(frame, "Date:"), 1, 7);
    header->addWidget(m_date, 1, 8);
    header->addWidget(caption(frame, "Time:"), 2, 7);
    header->addWidget(m_time, 2, 8);
    header->addWidget(m_balanceCaption, 3, 7);
    header->addWidget(m_balance, 3, 8);
    header->setColumnStretch(6, 1);
    layout->addLayout(header);

    auto *entryGrid = new QGridLayout;
    const QStringList captions{"S.No.",   "Search by IME,Code,Name",
                               "Code",    "Company Name",
                               "",        "Device Model",
                               "",        "Qty",
                               "S.Price", "Net"};
    for (int c = 0; c < captions.size(); ++c)
        entryGrid->addWidget(caption(frame, captions[c]), 0, c);
    m_sno = box(frame, "Text10", 40);
    m_sno->setReadOnly(true);
    m_search = box(frame, "Text18", 230);
    m_itemCode = box(frame, "Text17", 150);
    m_itemCode->setReadOnly(true);
    m_companyCode = box(frame, "Text6", 50);
    m_companyCode->setReadOnly(true);
    m_companyName = box(frame, "Text7", 150);
    m_companyName->setReadOnly(true);
    m_modelCode = box(frame, "Text8", 50);
    m_modelCode->setReadOnly(true);
    m_modelName = box(frame, "Text9", 150);
    m_modelName->setReadOnly(true);
    m_qty = box(frame, "Text19", 60);
    m_sale = box(frame, "Text16", 90);
    m_net = box(frame, "Text20", 90);
    m_net->setReadOnly(true);
    m_cost = box(frame, "Text15", 60);
    m_cost->hide();
    const QList<QWidget *> row{m_sno,       m_search,    m_itemCode, m_companyCode, m_companyName,
                               m_modelCode, m_modelName, m_qty,      m_sale,        m_net};
    for (int c = 0; c < row.size(); ++c)
        entryGrid->addWidget(row[c], 1, c);
    for (int i = 0; i < 4; ++i) {
        entryGrid->addWidget(caption(frame, QString("IME%1").arg(i + 1)), 2, 1 + 2 * i);
        m_imei[size_t(i)] = box(frame, QString("Text%1").arg(11 + i).toLatin1().constData());
        m_imei[size_t(i)]->setReadOnly(true);
        entryGrid->addWidget(m_imei[size_t(i)], 3, 1 + 2 * i, 1, 2);
    }
    m_itemType = caption(frame, "", "LbItemTyp");
    m_costHint = caption(frame, "C : 0", "Label15");
    entryGrid->addWidget(m_itemType, 3, 9);
    entryGrid->addWidget(m_costHint, 2, 9);
    layout->addLayout(entryGrid);

    m_grid = new QTableView(frame);
    m_grid->setObjectName("MSM");
    m_grid->setMinimumHeight(150);
    layout->addWidget(m_grid, 1);
    m_popup = new PopupList(frame);
    m_popup->setObjectName("MSS");
    lineNotes(frame, layout);

    auto *totals = new QGridLayout;
    m_items = caption(frame, "0", "lblItems");
    m_saleSum = caption(frame, "0", "lblSaleSum");
    totals->addWidget(caption(frame, "Items:"), 1, 0);
    totals->addWidget(m_items, 1, 1);
    totals->addWidget(m_saleSum, 1, 2);
    m_total = figure(frame, "LbNet");
    m_prev = figure(frame, "LbPrev");
    m_grandTotal = figure(frame, "LbGtl");
    m_received = box(frame, "LbRec", 130);
    m_received->setMaxLength(9);
    m_netBalance = figure(frame, "LbNBal");
    totalsBand(totals, 4,
               {{"TOTAL:", m_total},
                {"Prev. Bal:", m_prev},
                {"G.TOTAL:", m_grandTotal},
                {"RECEIVED:", m_received},
                {"NET BAL:", m_netBalance}});
    totals->setColumnStretch(3, 1);
    m_save = button(frame, "Save", "cmdSave");
    m_print = button(frame, "Print", "cmdPrint");
    m_clear = button(frame, "Clear", "cmdClear");
    m_view = button(frame, "Invoice View", "cmdView");
    m_close = button(frame, "Close", "cmdClose");
    buttonRow(totals, 2, 9, {m_save, m_print, m_clear, m_view, m_close});
    layout->addLayout(totals);

    for (QLineEdit *digits : {m_qty, m_sale})
        screen::digitsOnly(digits);
    screen::applyConventions(this);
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
        const bool customers = m_popup->rows() && toWhole(m_popup->value(0, 0)) == 1;
        m_popup->close();
        (customers ? m_code : m_search)->setFocus();
    });
    connect(m_save, &QPushButton::clicked, this, &frmInvoice::save);
    connect(m_print, &QPushButton::clicked, this, &frmInvoice::print);
    connect(m_clear, &QPushButton::clicked, this, &frmInvoice::clearClicked);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_view, &QPushButton::clicked, this, [this] { m_main.openScreen("frmInvVw"); });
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
    m_date->setText(QDate::currentDate().toString("dd-MMM-yyyy"));
    setBalance(0, false);
    m_costHint->setText("C : 0");
    m_clock->start();
    m_customerType->setText("-99");
    m_editingSaved = false;
    m_lineEditing = false;
    m_oldQty = 0;
    m_saveState = 0;
    entry::paintEditing({m_companyCode, m_companyName, m_modelCode, m_modelName, m_qty, m_sale},
                        false);
    m_printHeading = SettingsStore(m_db).headingFlag(Heading::Sale);
    m_invoiceNo = int(NextNo(m_db, "InvM", "InvNo"));
    m_number->setText(QString::number(m_invoiceNo));
    for (QLineEdit *party : {m_code, m_name, m_address, m_cnic, m_contact})
        party->setReadOnly(false);
    m_prevBalance = 0;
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
    m_items->setText(QString::number(totals.lines));
    m_saleSum->setText(amount(totals.sale));
    m_totalValue = totals.net;
    m_total->setText(amount(totals.net));
    updateTotals();
}

void frmInvoice::updateTotals()
{
    m_net->setText(amount(readNumber(m_qty->text()) * readNumber(m_sale->text())));
    const double grand = m_totalValue + m_prevBalance;
    m_prev->setText(amount(m_prevBalance));
    m_grandTotal->setText(amount(grand));
    // A walk-in customer pays the whole bill.
    if (m_customerType->text() == "1" && m_received->text() != amount(m_totalValue))
        m_received->setText(amount(m_totalValue));
    m_netBalance->setText(amount(grand - readNumber(m_received->text())));
}

void frmInvoice::setBalance(double balance, bool afterSave)
{
    m_balance->setText(amount(balance));
    m_balanceCaption->setText(afterSave ? "New Balance" : "Balance");
}

void frmInvoice::lockParty(bool lockFilled)
{
    for (QLineEdit *party : {m_name, m_address, m_cnic, m_contact})
        party->setReadOnly(lockFilled && !party->text().isEmpty());
}

void frmInvoice::customerLookup()
{
    const QString text = m_code->text().trimmed();
    const QVariantList values{qint64(readNumber(text)), text + "%"};
    const QString condition =
        " from Customer where CID = ? or " + Dialect::likeNoCase("CName") + " order by CName";
    const Rows rows = m_db.rows(
        "select 1 as Ty, CID, CName as Name, Address, CNIC, Contact, Balance, Typ" + condition,
        values);
    if (rows.size() == 1) {
        QVariantList row;
        for (int c = 0; c < rows[0].count(); ++c)
            row << rows[0].value(c);
        takeCustomer(row, false);
        m_popup->close();
        m_search->setFocus();
        return;
    }
    if (rows.empty()) {
        for (QLineEdit *party : {m_name, m_address, m_cnic, m_contact})
            party->clear();
        m_prevBalance = 0;
        setBalance(0, false);
        m_popup->close();
        updateTotals();
        return;
    }
    m_popup->setGeometry(10, 150, 1250, 260);
    m_popup->open(m_db,
                  "select 1 as Ty, CID, CName as Name, Address, CNIC, Contact, Balance, Typ" +
                      condition,
                  values);
    const std::pair<int, int> widths[] = {{1, 0},    {2, 1245}, {3, 2460}, {4, 2000},
                                          {5, 2000}, {6, 2800}, {7, 1680}, {8, 500}};
    for (const auto &[column, twips] : widths)
        setColumnWidthTwips(m_popup, column, twips);
}

// A customer row: mode, CID, name, address, CNIC, contact, balance, type.
void frmInvoice::takeCustomer(const QVariantList &row, bool fromList)
{
    m_code->setText(toText(row.value(1)));
    m_name->setText(toText(row.value(2)));
    m_address->setText(toText(row.value(3)));
    m_cnic->setText(toText(row.value(4)));
    m_contact->setText(toText(row.value(5)));
    const int type = int(toWhole(row.value(7)));
    m_customerType->setText(QString::number(type));
    if (type == 1) {
        m_prevBalance = 0;
        // A walk-in buyer: the details are typed over the defaults (or into empty
        // boxes when picked from the list).
        const QStringList defaults{"General", "Local", "000", "000"};
        const QList<QLineEdit *> party{m_name, m_address, m_cnic, m_contact};
        for (int i = 0; i < party.size(); ++i)
            party[i]->setText(fromList ? QString() : defaults[i]);
        lockParty(false);
        m_name->selectAll();
    } else {
        m_prevBalance = toNumber(GetValue(m_db, "QCustAccBal", "Bal", "CID = ?", {row.value(1)}));
        lockParty(true);
    }
    setBalance(m_prevBalance, false);
    updateTotals();
}

void frmInvoice::save()
{
    InvoiceHeader header;
    header.customerCode = m_code->text();
    header.name = m_name->text();
    header.address = m_address->text();
    header.cnic = m_cnic->text();
    header.contact = m_contact->text();
    header.customerType = int(toWhole(m_customerType->text()));
    header.number = m_invoiceNo;
    header.date = QDate::fromString(m_date->text(), "dd-MMM-yyyy");
    header.prevBalance = m_prevBalance;
    header.received = m_received->text();
    header.editingSaved = m_editingSaved;
    header.userId = m_state.CurrentUserId;
    header.compN = m_state.CompN;
    if (m_saveState != 2)
        lockParty(true);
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
            m_number->setText(QString::number(saved.number));
            m_clock->stop();
            setBalance(toNumber(GetValue(m_db, "QCustAccBal", "Bal", "CID = ?", {saved.customer})),
                       true);
            for (QLineEdit *party : {m_code, m_name, m_address, m_cnic, m_contact})
                party->setReadOnly(true);
            showInformation(this, "Record Saved", "Saved");
            m_saveState = 2;
            m_received->setFocus();
            m_received->selectAll();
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
        setBalance(toNumber(GetValue(m_db, "QCustAccBal", "Bal", "CID = ?", {customer})), true);
        m_code->setFocus();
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
        m_code->setText(h.customerCode);
        m_name->setText(h.name);
        m_address->setText(h.address);
        m_cnic->setText(h.cnic);
        m_contact->setText(h.contact);
        m_invoiceNo = number;
        m_number->setText(QString::number(number));
        m_date->setText(h.date.toString("dd-MMM-yyyy"));
        m_clock->stop();
        m_time->setText(QTime::fromString(loaded.time, "HH:mm:ss").toString("hh:mm:ss AP"));
        m_customerType->setText(QString::number(h.customerType));
        setBalance(toNumber(loaded.storedBalance), false);
        m_prevBalance = h.prevBalance;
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
        const InvoicePrintHeader header{m_name->text(),    m_address->text(), m_cnic->text(),
                                        m_contact->text(), m_date->text(),    m_time->text()};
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
            ShowReport(*printing.request, m_db, ReportHeading::of(m_state), window());
        } catch (const ReportError &e) {
            showError(this, e.text(), "Report");
        }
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
