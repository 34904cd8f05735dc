#include "purchasing/screens/frmStockIn.h"

#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/PartyButtons.h"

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
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenFit.h"
#include "foundation/screens/ScreenHost.h"
#include "foundation/screens/ScreenKeys.h"
#include "foundation/screens/TotalsBand.h"
#include "masterdata/Lookups.h"
#include "purchasing/PurchasePosting.h"
#include "purchasing/screens/PurchaseViews.h"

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

#include <algorithm>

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
    FillCombo(m_db, categoryListQuery(), m_category, true, false);
    for (int box = 1; box < 4; ++box)
        m_imei[size_t(box)]->setEnabled(false);
    screen::focusWhenShown(this, m_code);
}

void frmStockIn::buildScreen()
{
    QFrame *frame = titledFrame(this, "STOCK IN");
    auto *layout = static_cast<QVBoxLayout *>(frame->layout());

    // Header: the supplier on the left, number, date and balance on the right.
    m_party = new PartyHeader({"Supplier:", "P.No:", "lblPNo", "Label13", "Balance:", nullptr, 600,
                               2000, [this](qint64 sid) { return supplierBalance(m_db, sid); }},
                              frame);
    std::tie(m_code, m_name, m_address, m_cnic, m_contact) = m_party->boxes();
    m_rep = m_party->addButton("Rep", "cmdRep", 0, 4);
    m_acc = m_party->addButton("Acc", "cmdAcc", 0, 5);
    layout->addWidget(m_party);

    // The entry row and its IMEI boxes.
    m_entry = new EntryRow(frame);
    m_sno = m_entry->sno();
    m_itemCode = m_entry->addBox("Code", "Text17", 120, true);
    m_itemType = new QComboBox(m_entry);
    m_itemType->setObjectName("Combo1");
    m_itemType->addItems({"0    Mobile Device", "1    Accessory"});
    // The whole "0    Mobile Device" stays readable when the row is tight.
    m_itemType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_itemType->setMinimumWidth(m_itemType->sizeHint().width());
    m_entry->add("Item Type", m_itemType);
    m_itemName = m_entry->addBox("Item Name", "Text18", 170);
    m_category = new QComboBox(m_entry);
    m_category->setObjectName("Combo2");
    m_category->setMinimumWidth(150);
    m_entry->add("Category", m_category);
    m_companyCode = m_entry->addBox("Company Name", "Text6", 50);
    m_companyName = m_entry->addBox("", "Text7", 130, true);
    m_modelCode = m_entry->addBox("Device Model", "Text8", 50);
    m_modelName = m_entry->addBox("", "Text9", 130, true);
    m_qty = m_entry->addBox("Qty", "Text19", 50);
    m_cost = m_entry->addBox("Cost Pr", "Text15", 80);
    m_sale = m_entry->addBox("S.Price", "Text16", 80);
    m_imei = m_entry->addImeiBoxes(3, 160);
    for (int i = 0; i < 4; ++i) {
        m_imei[size_t(i)]->setMaxLength(15);
        if (i > 0)
            m_imei[size_t(i)]->setToolTip("Ctrl + to add");
    }
    m_entry->place(caption(m_entry, "Amount"), 2, 11);
    m_lineAmount = box(m_entry, "Text20", 80);
    m_lineAmount->setReadOnly(true);
    m_entry->place(m_lineAmount, 3, 11);
    m_entry->setEditedBoxes({m_companyCode, m_companyName, m_modelCode, m_modelName, m_cost, m_sale,
                             m_itemCode, m_itemName, m_qty});
    layout->addWidget(m_entry);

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
    m_totals =
        new TotalsBand("TOTAL:", "lblLines", {"lblCostSum", "lblSaleSum"}, "Payment:", 120, frame);
    m_payment = m_totals->payment();
    m_save = button(m_totals, "Save", "cmdSave");
    m_print = button(m_totals, "Print", "cmdPrint");
    m_clear = button(m_totals, "Clear", "cmdClear");
    m_view = button(m_totals, "Purchase View", "cmdView");
    m_close = button(m_totals, "Close", "cmdClose");
    m_totals->addButtons({m_save, m_print, m_clear, m_view, m_close});
    screen::keepInView(this, m_totals);

    // Keyboard rules: the shared ones first, this screen's own filter on top.
    screen::chooseOnly(m_itemType);
    screen::chooseOnly(m_category);
    screen::quantityBox(m_qty);
    for (QLineEdit *money : {m_cost, m_sale})
        screen::amountBox(money);
    screen::applyConventions(this);
    screen::stepKeys(this, {m_save, m_print, m_clear, m_close});
    screen::homeLeadsTo(this, m_payment);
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
    connectPartyButtons(this, m_main, PartySide::Supplier, m_code, m_rep, m_acc, &m_printHeading);
    connect(m_print, &QPushButton::clicked, this, [this] {
        const PartyText party = m_party->text();
        printPurchaseFromScreen(this, m_state, m_saveState,
                                {party.name,
                                 party.address,
                                 party.cnic,
                                 party.contact,
                                 m_party->numberText(),
                                 m_party->dateText(),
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
    m_editingSaved = false;
    setLineEditing(false);
    m_saveState = 0;
    m_printHeading = SettingsStore(m_db).headingFlag(Heading::Purchase);
    m_purchaseNo = int(NextNo(m_db, "PurchM", "CRD"));
    m_party->clear(m_purchaseNo);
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
    // No heading or value is cut short ("SNO", a whole handset code, the category).
    for (int column = 1; column < m_lines->columnCount(); ++column) {
        if (m_grid->isColumnHidden(column))
            continue;
        const int designed = m_grid->columnWidth(column);
        m_grid->resizeColumnToContents(column);
        m_grid->setColumnWidth(column, std::max(designed, m_grid->columnWidth(column)));
    }
    for (int column : {9, 10, 11, 16})
        m_lines->setAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    const ScratchTotals totals = purchaseTotals(m_db, m_state.CompN);
    m_totals->showLines(totals.lines, {totals.cost, totals.sale}, totals.net);
    updateBalances();
}

void frmStockIn::updateBalances()
{
    // The walk-in seller is paid in full.
    m_totals->showBalance(m_party->previousBalance(), m_party->walkIn(), m_editingSaved);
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
    m_entry->paintEditing(editing);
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
    switch (m_party->lookedUp(findSuppliers(m_db, m_code->text()), *m_popup)) {
    case PartyHeader::Found::One:
        if (isHandset())
            newHandsetCode();
        m_itemType->setFocus();
        break;
    case PartyHeader::Found::None:
        break;
    case PartyHeader::Found::Several:
        m_popupSuppliers = true;
        return;
    }
    updateBalances();
}

void frmStockIn::save()
{
    PurchaseHeader header;
    header.supplierCode = m_code->text();
    m_party->copyDetailsTo(header);
    header.number = m_purchaseNo;
    header.date = m_party->date();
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
            m_party->setNumber(saved.number);
            m_party->setBalance(supplierBalance(m_db, saved.supplier), true);
            m_party->lockAll();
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
        m_party->setBalance(supplierBalance(m_db, supplier), true);
        m_totals->showNetBalance(m_party->previousBalance());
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
        m_party->setText({h.supplierCode, h.name, h.address, h.cnic, h.contact});
        m_purchaseNo = number;
        m_party->setNumber(number);
        m_party->setDate(h.date);
        m_party->setBalance(toNumber(loaded.storedBalance), false);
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
