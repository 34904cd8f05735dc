#include "purchasing/screens/frmStockIn.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Dialect.h"
#include "foundation/Routines.h"
#include "foundation/Settings.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/PopupList.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenHost.h"
#include "purchasing/PurchasePosting.h"
#include "purchasing/screens/frmStockInVw.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace celvano {

using namespace entry;

frmStockIn::frmStockIn(AppState &state, ScreenHost &main)
    : m_state(state), m_main(main), m_db(*state.db)
{
    setObjectName("frmStockIn");
    setWindowTitle("Purchase");
    buildScreen();
    ClearAll();
    // The list of item types starts on Mobile Device, which draws a handset code.
    m_itemType->setCurrentIndex(0);
    itemTypeChanged(0);
    FillCombo(m_db, "select CTID, CatName from Category order by CatName", m_category, true, false);
    for (int box = 1; box < 4; ++box)
        m_imei[size_t(box)]->setEnabled(false);
}

void frmStockIn::buildScreen()
{
    QFrame *frame = titledFrame(this, "STOCK IN", 1280);
    auto *layout = static_cast<QVBoxLayout *>(frame->layout());

    // Header: the supplier on the left, number, date and balance on the right.
    auto *header = new QGridLayout;
    const PartyBoxes party = partyBlock(frame, header, "Supplier:");
    m_code = party.code;
    m_name = party.name;
    m_address = party.address;
    m_cnic = party.cnic;
    m_contact = party.contact;
    m_rep = button(frame, "Rep", "cmdRep");
    m_acc = button(frame, "Acc", "cmdAcc");
    header->addWidget(m_rep, 0, 4);
    header->addWidget(m_acc, 0, 5);
    m_number = figure(frame, "lblPNo");
    m_date = figure(frame, "lblDate");
    m_balanceCaption = caption(frame, "Balance:", "lblBalanceCaption");
    m_balance = figure(frame, "lblBalance");
    m_supplierType = caption(frame, "-99", "Label13");
    m_supplierType->hide();
    header->addWidget(caption(frame, "P.No:"), 0, 7);
    header->addWidget(m_number, 0, 8);
    header->addWidget(caption(frame, "Date:"), 1, 7);
    header->addWidget(m_date, 1, 8);
    header->addWidget(m_balanceCaption, 2, 7);
    header->addWidget(m_balance, 2, 8);
    header->setColumnStretch(6, 1);
    layout->addLayout(header);

    // The entry row and its IMEI boxes.
    auto *entryGrid = new QGridLayout;
    const QStringList captions{"S.No.",    "Code",         "Item Type", "Item Name",
                               "Category", "Company Name", "",          "Device Model",
                               "",         "Qty",          "Cost Pr",   "S.Price"};
    for (int c = 0; c < captions.size(); ++c)
        entryGrid->addWidget(caption(frame, captions[c]), 0, c);
    m_sno = box(frame, "Text10", 40);
    m_sno->setReadOnly(true);
    m_itemCode = box(frame, "Text17", 120);
    m_itemCode->setReadOnly(true);
    m_itemType = new QComboBox(frame);
    m_itemType->setObjectName("Combo1");
    m_itemType->addItems({"0    Mobile Device", "1    Accessory"});
    m_itemName = box(frame, "Text18", 170);
    m_category = new QComboBox(frame);
    m_category->setObjectName("Combo2");
    m_category->setMinimumWidth(150);
    m_companyCode = box(frame, "Text6", 50);
    m_companyName = box(frame, "Text7", 130);
    m_companyName->setReadOnly(true);
    m_modelCode = box(frame, "Text8", 50);
    m_modelName = box(frame, "Text9", 130);
    m_modelName->setReadOnly(true);
    m_qty = box(frame, "Text19", 50);
    m_cost = box(frame, "Text15", 80);
    m_sale = box(frame, "Text16", 80);
    const QList<QWidget *> row{m_sno,       m_itemCode,    m_itemType,    m_itemName,
                               m_category,  m_companyCode, m_companyName, m_modelCode,
                               m_modelName, m_qty,         m_cost,        m_sale};
    for (int c = 0; c < row.size(); ++c)
        entryGrid->addWidget(row[c], 1, c);
    for (int i = 0; i < 4; ++i) {
        entryGrid->addWidget(caption(frame, QString("IME%1").arg(i + 1)), 2, 3 + 2 * i);
        m_imei[size_t(i)] = box(frame, QString("Text%1").arg(11 + i).toLatin1().constData(), 160);
        m_imei[size_t(i)]->setMaxLength(15);
        if (i > 0)
            m_imei[size_t(i)]->setToolTip("Ctrl + to add");
        entryGrid->addWidget(m_imei[size_t(i)], 3, 3 + 2 * i, 1, 2);
    }
    entryGrid->addWidget(caption(frame, "Amount"), 2, 11);
    m_lineAmount = box(frame, "Text20", 80);
    m_lineAmount->setReadOnly(true);
    entryGrid->addWidget(m_lineAmount, 3, 11);
    layout->addLayout(entryGrid);

    // The lines, with the pick lists laid over them.
    m_grid = new QTableView(frame);
    m_grid->setObjectName("MSM");
    m_grid->setMinimumHeight(150);
    layout->addWidget(m_grid, 1);
    m_popup = new PopupList(frame);
    m_popup->setObjectName("MSS");
    m_smallPopup = new PopupList(frame);
    m_smallPopup->setObjectName("MSSr");
    lineNotes(frame, layout);

    // Totals.
    auto *totals = new QGridLayout;
    m_lineCount = caption(frame, "0", "lblLines");
    m_costSum = caption(frame, "0", "lblCostSum");
    m_saleSum = caption(frame, "0", "lblSaleSum");
    totals->addWidget(caption(frame, "TOTAL:"), 1, 0);
    totals->addWidget(m_lineCount, 1, 1);
    totals->addWidget(m_costSum, 1, 2);
    totals->addWidget(m_saleSum, 1, 3);
    m_total = figure(frame, "LbNet");
    m_prev = figure(frame, "LbPrev");
    m_grandTotal = figure(frame, "LbGtl");
    m_payment = box(frame, "LbRec", 120);
    m_payment->setMaxLength(9);
    m_netBalance = figure(frame, "LbNBal");
    totalsBand(totals, 5,
               {{"TOTAL:", m_total},
                {"Prev. Bal:", m_prev},
                {"G.TOTAL:", m_grandTotal},
                {"Payment:", m_payment},
                {"NET BAL:", m_netBalance}});
    totals->setColumnStretch(4, 1);
    m_save = button(frame, "Save", "cmdSave");
    m_print = button(frame, "Print", "cmdPrint");
    m_clear = button(frame, "Clear", "cmdClear");
    m_view = button(frame, "Purchase View", "cmdView");
    m_close = button(frame, "Close", "cmdClose");
    buttonRow(totals, 2, 10, {m_save, m_print, m_clear, m_view, m_close});
    layout->addLayout(totals);

    // Keyboard rules: the shared ones first, this screen's own filter on top.
    screen::chooseOnly(m_itemType);
    screen::chooseOnly(m_category);
    for (QLineEdit *digits : {m_qty, m_cost, m_sale})
        screen::digitsOnly(digits);
    screen::applyConventions(this);
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_code,     m_name,     m_address,     m_cnic,      m_contact, m_itemCode, m_itemType,
             m_itemName, m_category, m_companyCode, m_modelCode, m_qty,     m_cost,     m_sale,
             m_payment,  m_grid,     m_imei[0],     m_imei[1],   m_imei[2], m_imei[3]})
        w->installEventFilter(this);

    connect(m_itemType, &QComboBox::currentIndexChanged, this, &frmStockIn::itemTypeChanged);
    connect(m_qty, &QLineEdit::textChanged, this, [this] {
        m_lineAmount->setText(amount(readNumber(m_qty->text()) * readNumber(m_cost->text())));
        updateBalances();
    });
    connect(m_cost, &QLineEdit::textChanged, this, [this] {
        m_lineAmount->setText(amount(readNumber(m_qty->text()) * readNumber(m_cost->text())));
        updateBalances();
    });
    for (QLineEdit *imei : m_imei)
        connect(imei, &QLineEdit::textEdited, imei, [imei](const QString &text) {
            if (text != text.toUpper()) {
                const int cursor = imei->cursorPosition();
                imei->setText(text.toUpper());
                imei->setCursorPosition(cursor);
            }
        });
    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { editGridLine(index.row()); });
    connect(m_popup, &PopupList::chosen, this, &frmStockIn::popupChosen);
    connect(m_popup, &PopupList::escaped, this, [this] {
        m_popup->close();
        m_code->setFocus();
    });
    connect(m_smallPopup, &PopupList::chosen, this, &frmStockIn::smallPopupChosen);
    connect(m_smallPopup, &PopupList::escaped, this, [this] {
        m_smallPopup->close();
        (m_smallPopupModels ? m_modelCode : m_companyCode)->setFocus();
    });
    connect(m_save, &QPushButton::clicked, this, &frmStockIn::save);
    connect(m_clear, &QPushButton::clicked, this, &frmStockIn::clearClicked);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_view, &QPushButton::clicked, this, [this] { m_main.openScreen("frmStockInVw"); });
    connect(m_print, &QPushButton::clicked, this, [this] {
        printPurchaseFromScreen(this, m_state, m_saveState,
                                {m_name->text(),
                                 m_address->text(),
                                 m_cnic->text(),
                                 m_contact->text(),
                                 m_number->text(),
                                 m_date->text(),
                                 {}},
                                m_purchaseNo, m_printHeading);
    });
}

void frmStockIn::applyRights()
{
    const Rights &purchase = m_state.rights(PurchaseSection);
    m_save->setEnabled(purchase.save);
    m_print->setEnabled(purchase.reports);
    m_view->setEnabled(purchase.reports && m_main.isAvailable("frmStockInVw"));
    const bool supplierReports = m_state.rights(SupplierAccounts).reports;
    m_rep->setEnabled(supplierReports);
    m_acc->setEnabled(supplierReports);
}

void frmStockIn::ClearAll()
{
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        if (edit != m_sno)
            edit->clear();
    m_qty->setText("1");
    m_payment->setText("0");
    clearPurchaseLines(m_db, m_state.CompN);
    m_nextSNo = 1;
    m_sno->setText("1");
    m_date->setText(QDate::currentDate().toString("dd-MMM-yyyy"));
    m_balance->setText("0");
    m_balanceCaption->setText("Balance:");
    m_editingSaved = false;
    setLineEditing(false);
    m_saveState = 0;
    m_supplierType->setText("-99");
    m_printHeading = SettingsStore(m_db).headingFlag(Heading::Purchase);
    m_purchaseNo = int(NextNo(m_db, "PurchM", "CRD"));
    m_number->setText(QString::number(m_purchaseNo));
    for (QLineEdit *party : {m_code, m_name, m_address, m_cnic, m_contact})
        party->setReadOnly(false);
    m_prevBalance = 0;
    releaseItemLocks();
    m_popup->close();
    m_smallPopup->close();
    refreshGrid();
    applyRights();
}

void frmStockIn::refreshGrid()
{
    m_lines = FillGrid(m_db, purchaseGridQuery(), m_grid, {m_state.CompN});
    const std::pair<int, int> widths[] = {{1, 375},   {2, 525},   {3, 2235},  {4, 1365}, {5, 0},
                                          {6, 1590},  {7, 0},     {8, 1830},  {9, 645},  {10, 900},
                                          {11, 900},  {12, 1500}, {13, 1500}, {14, 0},   {15, 0},
                                          {16, 1365}, {17, 0}};
    // IMEIs are shown whole: wider than their designed 1,500 twips in today's fonts.
    for (const auto &[column, twips] : widths)
        setColumnWidthTwips(m_grid, column, twips);
    setColumnWidthTwips(m_grid, 12, 2100);
    setColumnWidthTwips(m_grid, 13, 2100);
    for (int column : {9, 10, 11, 16})
        m_lines->setAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    const ScratchTotals totals = purchaseTotals(m_db, m_state.CompN);
    m_lineCount->setText(QString::number(totals.lines));
    m_costSum->setText(amount(totals.cost));
    m_saleSum->setText(amount(totals.sale));
    m_totalValue = totals.net;
    m_total->setText(amount(totals.net));
    updateBalances();
}

void frmStockIn::updateBalances()
{
    if (m_editingSaved) {
        m_prev->setText("-");
        m_grandTotal->setText(amount(m_totalValue));
        m_netBalance->setText("-");
        return;
    }
    const double grand = m_totalValue + m_prevBalance;
    m_prev->setText(amount(m_prevBalance));
    m_grandTotal->setText(amount(grand));
    // The walk-in seller is paid in full.
    if (m_supplierType->text() == "1")
        m_payment->setText(amount(m_totalValue));
    m_netBalance->setText(amount(grand - readNumber(m_payment->text())));
}

void frmStockIn::setBalance(double balance, bool afterSave)
{
    m_balance->setText(amount(balance));
    m_balanceCaption->setText(afterSave ? "New Balance" : "Balance:");
}

void frmStockIn::lockParty(bool lockFilled)
{
    for (QLineEdit *party : {m_name, m_address, m_cnic, m_contact})
        party->setReadOnly(lockFilled && !party->text().isEmpty());
}

void frmStockIn::setGeneralSupplier()
{
    m_name->setText("General");
    m_address->setText("Local");
    m_cnic->setText("000");
    m_contact->setText("000");
    lockParty(false);
}

void frmStockIn::releaseItemLocks()
{
    m_codesLocked = false;
    m_companyCode->setReadOnly(false);
    m_modelCode->setReadOnly(false);
    m_category->setEnabled(true);
}

void frmStockIn::setLineEditing(bool editing)
{
    m_lineEditing = editing;
    paintEditing({m_companyCode, m_companyName, m_modelCode, m_modelName, m_cost, m_sale,
                  m_itemCode, m_itemName, m_qty},
                 editing);
}

void frmStockIn::focusBox(const QString &objectName)
{
    if (objectName.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(objectName)) {
        w->setEnabled(true);
        w->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->selectAll();
    }
}

void frmStockIn::supplierLookup()
{
    const QString text = m_code->text().trimmed();
    const QVariantList values{qint64(readNumber(text)), text + "%"};
    const QString condition = "SID = ? or " + Dialect::likeNoCase("SName");
    const Rows rows = m_db.rows(
        "select SID, SName, Address, CNIC, Contact, Balance, 1 as PN, Typ from Supplier where " +
            condition + " order by SName",
        values);
    if (rows.size() == 1) {
        QVariantList row;
        for (int c = 0; c < rows[0].count(); ++c)
            row << rows[0].value(c);
        takeSupplierRow(row);
        m_popup->close();
        if (isHandset())
            newHandsetCode();
        m_itemType->setFocus();
        return;
    }
    if (rows.empty()) {
        for (QLineEdit *party : {m_name, m_address, m_cnic, m_contact})
            party->clear();
        m_prevBalance = 0;
        setBalance(0, false);
        m_popup->close();
        updateBalances();
        return;
    }
    m_popup->setGeometry(10, 150, 1250, 260);
    m_popup->open(m_db,
                  "select SID, SName as Name, Address, CNIC, Contact, Balance, 1 as PN, Typ from "
                  "Supplier where " +
                      condition + " order by SName",
                  values);
    const std::pair<int, int> widths[] = {{1, 600},  {2, 2000}, {3, 2000}, {4, 2000},
                                          {5, 2800}, {6, 1680}, {7, 0},    {8, 500}};
    for (const auto &[column, twips] : widths)
        setColumnWidthTwips(m_popup, column, twips);
}

// A supplier row: SID, name, address, CNIC, contact, balance, mode, type.
void frmStockIn::takeSupplierRow(const QVariantList &row)
{
    m_code->setText(toText(row.value(0)));
    m_name->setText(toText(row.value(1)));
    m_address->setText(toText(row.value(2)));
    m_cnic->setText(toText(row.value(3)));
    m_contact->setText(toText(row.value(4)));
    const int type = int(toWhole(row.value(7)));
    m_supplierType->setText(QString::number(type));
    if (type == 1) {
        m_prevBalance = 0;
        setGeneralSupplier();
        m_name->selectAll();
    } else {
        m_prevBalance = toNumber(GetValue(m_db, "QSuppAccBal", "Bal", "SID = ?", {row.value(0)}));
        lockParty(true);
    }
    setBalance(m_prevBalance, false);
    updateBalances();
}

void frmStockIn::save()
{
    PurchaseHeader header;
    header.supplierCode = m_code->text();
    header.name = m_name->text();
    header.address = m_address->text();
    header.cnic = m_cnic->text();
    header.contact = m_contact->text();
    header.number = m_purchaseNo;
    header.date = QDate::fromString(m_date->text(), "dd-MMM-yyyy");
    header.payment = m_payment->text();
    header.editingSaved = m_editingSaved;
    header.userId = m_state.CurrentUserId;
    header.compN = m_state.CompN;
    if (m_saveState != 2) {
        for (QLineEdit *party : {m_address, m_cnic, m_contact})
            party->setReadOnly(!party->text().isEmpty());
    }
    if (const Check refused = checkPurchaseBeforeSave(m_db, header, m_saveState)) {
        showRefusal(this, *refused);
        focusBox(refused->focus);
        return;
    }
    if (!askQuestion(this, "Do you want to save this purchase?", "Save", false))
        return;
    runReportingErrors(this, [&] {
        try {
            const PurchaseSaved saved = savePurchase(m_db, header, QDateTime::currentDateTime());
            m_purchaseNo = saved.number;
            m_number->setText(QString::number(saved.number));
            setBalance(toNumber(GetValue(m_db, "QSuppAccBal", "Bal", "SID = ?", {saved.supplier})),
                       true);
            for (QLineEdit *party : {m_code, m_name, m_address, m_cnic, m_contact})
                party->setReadOnly(true);
            m_saveState = 2;
            setLineEditing(false);
            m_payment->setFocus();
            m_payment->selectAll();
        } catch (const RefusedError &refused) {
            showRefusal(this, refused.refusal);
        }
    });
}

void frmStockIn::postPayment()
{
    if (m_saveState == 0)
        return;
    if (m_saveState == 1) {
        showWarning(this, "Save the purchase first and then receive the amount.", "Payment?");
        return;
    }
    runReportingErrors(this, [&] {
        const int supplier = int(readNumber(m_code->text()));
        postPurchasePayment(m_db, m_purchaseNo, supplier, m_payment->text());
        setBalance(toNumber(GetValue(m_db, "QSuppAccBal", "Bal", "SID = ?", {supplier})), true);
        m_netBalance->setText(amount(m_totalValue + m_prevBalance - readNumber(m_payment->text())));
        m_code->setFocus();
    });
}

void frmStockIn::EditCard(int number)
{
    ClearAll();
    m_editingSaved = true;
    runReportingErrors(this, [&] {
        const LoadedPurchase loaded = loadPurchaseForEdit(m_db, number, m_state.CompN);
        if (!loaded.found) {
            m_editingSaved = false;
            refreshGrid();
            return;
        }
        const PurchaseHeader &h = loaded.header;
        m_code->setText(h.supplierCode);
        m_name->setText(h.name);
        m_address->setText(h.address);
        m_cnic->setText(h.cnic);
        m_contact->setText(h.contact);
        m_purchaseNo = number;
        m_number->setText(QString::number(number));
        m_date->setText(h.date.toString("dd-MMM-yyyy"));
        setBalance(toNumber(loaded.storedBalance), false);
        m_payment->setText(amount(loaded.amountPaid));
        refreshGrid();
        m_nextSNo = loaded.nextSNo;
        m_sno->setText(QString::number(m_nextSNo));
        m_saveState = 0;
        m_itemCode->setFocus();
    });
}

void frmStockIn::clearClicked()
{
    if (m_saveState == 1 &&
        !askQuestion(this, "This record is not saved. Do you want to clear it?", "Clear", true))
        return;
    ClearAll();
    m_code->setFocus();
}

void frmStockIn::closeEvent(QCloseEvent *event)
{
    if (m_saveState == 1 &&
        !askQuestion(this, "This record is not saved. Do you want to close it?", "Close", false)) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace celvano
