/*
 * Shows the print service's printers beside the list kept for this counter, and edits that list.
 * The buttons act on the selected row through a PrinterList made for state.db and state.CompN, and
 * fillList() then reads the list back, so the table follows the database and not the click. Making
 * a printer current or removing one also updates the current printer in AppState, from which
 * NextPrinter() steps on. Selecting a row loads its receipt setup into the boxes below, where
 * edits wait for their own save button.
 */
#include "shell/screens/frmPrinter.h"

#include "foundation/AppState.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"
#include "shell/Printers.h"
#include "shell/report/PrintService.h"
#include "shell/screens/frmMDI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace celvano {

namespace {

// The shortcut is set after the caption because setting a button's text in Qt replaces its
// shortcut with the one from the text's "&" letter, or with none.
QPushButton *button(const QString &caption, const char *name, const QString &tip, QKeySequence key,
                    QWidget *parent)
{
    QPushButton *b = entry::button(parent, caption, name);
    b->setToolTip(tip);
    b->setShortcut(key);
    return b;
}

// The list's columns: the hidden row number, SNO, PrinterName, Def, CompN.
enum Column { RowNo, Sno, Name, Def, CompN, Columns };

// Touches AppState only. A caller that wants the caption to follow must call showPrinterCaption()
// itself.
void showCurrent(AppState &state, const CurrentPrinter &printer)
{
    state.CurrentPrinterNo = printer.no;
    state.CurrentPrinterName = printer.name;
}

} // namespace

frmPrinter::frmPrinter(AppState &state, frmMDI &main) : m_state(state), m_main(main)
{
    setObjectName("frmPrinter");
    setWindowTitle(QStringLiteral("Printer"));
    setWindowIcon(glyphIcon(Glyph::Printer));

    auto *frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setStyleSheet("QGroupBox { font-weight: 600; color: #0f3d63; }");

    auto *installedBox = new QGroupBox(QStringLiteral("Installed Printers"), frame);
    m_installed = new QListWidget(installedBox);
    m_installed->setObjectName("List1");
    m_installed->setMinimumSize(260, 260);
    m_noPrinters = new QLabel(QStringLiteral("No printer is installed on this computer, or its"
                                             " print service is not running."),
                              installedBox);
    m_noPrinters->setObjectName("lblNoPrinters");
    m_noPrinters->setWordWrap(true);
    m_noPrinters->setMaximumWidth(260);
    auto *installedLayout = new QVBoxLayout(installedBox);
    installedLayout->addWidget(m_installed);
    installedLayout->addWidget(m_noPrinters);

    auto *add = button(QStringLiteral("Add"), "Command4", QStringLiteral("Move All to Right"),
                       Qt::ALT | Qt::Key_A, frame);
    auto *remove = button(QStringLiteral("Remove"), "Command5", QStringLiteral("Move All to Left"),
                          Qt::ALT | Qt::Key_R, frame);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();

    auto *queueBox = new QGroupBox(QStringLiteral("Printer in Queue"), frame);
    // Columns comes last in the enum, so it equals the number of columns, 5. A new column must go
    // before it.
    m_model = new QStandardItemModel(0, Columns, this);
    m_model->setHorizontalHeaderLabels({{}, "SNO", "PrinterName", "Def", "CompN"});
    m_list = new QTableView(queueBox);
    m_list->setObjectName("MSDP");
    // The model has to be set before the columns are hidden and sized, as the view has no columns
    // until then, and before selectionModel() is connected below, as setModel() gives the view a
    // new selection model.
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // Tab leaves the list for the receipt printer's boxes below it.
    m_list->setTabKeyNavigation(false);
    m_list->setColumnHidden(RowNo, true);
    // 700, 3,000 and 700 twips at 15 twips to the pixel.
    m_list->setColumnWidth(Sno, 47);
    m_list->setColumnWidth(Name, 200);
    m_list->setColumnWidth(Def, 47);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setMinimumSize(420, 260);
    (new QVBoxLayout(queueBox))->addWidget(m_list);

    // The selected printer as a receipt printer: it then takes its pages as ESC/POS.
    m_receiptBox = new QGroupBox(QStringLiteral("Receipt printer"), queueBox);
    m_escPos = new QCheckBox(QStringLiteral("Receipt printer (&ESC/POS)"), m_receiptBox);
    m_escPos->setObjectName("chkEscPos");
    m_paper = new QComboBox(m_receiptBox);
    m_paper->setObjectName("cboPaper");
    // The number beside each caption is the item's data, the paper width in millimetres. That is
    // what is saved and searched for, so the captions can change freely.
    m_paper->addItem(QStringLiteral("80 mm (576 dots)"), 80);
    m_paper->addItem(QStringLiteral("58 mm (384 dots)"), 58);
    m_drawer = new QCheckBox(QStringLiteral("Cash &drawer on this printer"), m_receiptBox);
    m_drawer->setObjectName("chkDrawer");
    m_address = new QLineEdit(m_receiptBox);
    m_address->setObjectName("txtAddress");
    m_address->setPlaceholderText(QStringLiteral("empty: through the print queue"));
    m_address->setToolTip(QStringLiteral("A network printer's address as host:port, for "
                                         "example 192.168.1.50:9100"));
    // Passes no key here: the setText() that follows brings Alt+V through its "&v". The form
    // layout later moves the button into m_receiptBox, so it is disabled together with that box.
    m_saveReceipt = button(QStringLiteral("Save Receipt Setup"), "cmdReceipt",
                           QStringLiteral("Save Receipt Setup (Alt+V)"), {}, frame);
    m_saveReceipt->setText(QStringLiteral("Sa&ve Receipt Setup"));
    auto *receiptForm = new QFormLayout(m_receiptBox);
    receiptForm->addRow(m_escPos);
    auto *paperLabel = new QLabel(QStringLiteral("Paper &width:"), m_receiptBox);
    paperLabel->setBuddy(m_paper);
    receiptForm->addRow(paperLabel, m_paper);
    receiptForm->addRow(m_drawer);
    auto *addressLabel = new QLabel(QStringLiteral("&Network address:"), m_receiptBox);
    addressLabel->setBuddy(m_address);
    receiptForm->addRow(addressLabel, m_address);
    receiptForm->addRow(m_saveReceipt);
    // The layout was made without a variable of its own, so it is fetched back from the box. The
    // cast holds because it was created as a QVBoxLayout above.
    static_cast<QVBoxLayout *>(queueBox->layout())->addWidget(m_receiptBox);

    auto *lists = new QHBoxLayout;
    lists->addWidget(installedBox);
    lists->addLayout(middle);
    lists->addWidget(queueBox, 1);

    auto *setDefault = button(QStringLiteral("Set Selected as Default"), "Command6", {},
                              Qt::ALT | Qt::Key_S, frame);
    auto *close = button(QStringLiteral("Close"), "Command7", {}, Qt::ALT | Qt::Key_C, frame);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(setDefault);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(frame);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &frmPrinter::add);
    connect(remove, &QPushButton::clicked, this, &frmPrinter::remove);
    connect(setDefault, &QPushButton::clicked, this, &frmPrinter::setSelectedAsDefault);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Enter on an installed printer adds it; on a listed one makes it current.
    connect(m_installed, &QListWidget::itemActivated, this, &frmPrinter::add);
    connect(m_list, &QTableView::activated, this, &frmPrinter::setSelectedAsDefault);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmPrinter::showReceiptSetup);
    connect(m_escPos, &QCheckBox::toggled, this, &frmPrinter::enableReceiptBoxes);
    connect(m_saveReceipt, &QPushButton::clicked, this, &frmPrinter::saveReceiptSetup);

    screen::applyConventions(this);
    // Runs after the connections are made, and ends in showReceiptSetup(), which gives the receipt
    // boxes their first contents.
    fillList();
    fillInstalled();
    frame->adjustSize();
    screen::centreFrame(frame);
    screen::focusWhenShown(this, [this] { return m_installed; });
}

void frmPrinter::fillInstalled()
{
    // Blank names are left out, and the first printer is made current so that Add has something to
    // act on at once. The label replaces guesswork when the list stays empty, so its visibility
    // must be set after the filling.
    m_installed->clear();
    for (const QString &name : printService().installedPrinters())
        if (!name.trimmed().isEmpty())
            m_installed->addItem(name);
    if (m_installed->count() > 0)
        m_installed->setCurrentRow(0);
    m_noPrinters->setVisible(m_installed->count() == 0);
}

void frmPrinter::fillList()
{
    // Read before the rows are removed, since removal loses the current index. With nothing
    // current, row() is -1.
    const int selected = m_list->currentIndex().row();
    m_model->removeRows(0, m_model->rowCount());
    runReportingErrors(this, [this] {
        int rowNo = 0;
        // The five texts follow the order of the Column enum. selectedSno() and
        // setSelectedAsDefault() read the cells back by those positions, so both orders must
        // change together.
        for (const PrinterRow &row : PrinterList(*m_state.db, m_state.CompN).rows()) {
            QList<QStandardItem *> items;
            for (const QString &text :
                 {QString::number(++rowNo), QString::number(row.sno), row.name,
                  row.current ? QStringLiteral("True") : QStringLiteral("False"), m_state.CompN})
                items << new QStandardItem(text);
            m_model->appendRow(items);
        }
    });
    // Keeps the selection near its old place: removing the last of three rows gives clamp(2, 0, 1)
    // = 1, the new last row, and -1 becomes 0. The row count is tested first because an empty list
    // would give std::clamp an upper bound of -1, below its lower one.
    if (m_model->rowCount() > 0)
        m_list->selectRow(std::clamp(selected, 0, m_model->rowCount() - 1));
    // Called directly so that the boxes also match the list when no row could be selected.
    showReceiptSetup();
}

void frmPrinter::showReceiptSetup()
{
    const int sno = selectedSno();
    // Stays at its defaults when no row is selected, the row is gone or the read fails. The setup
    // is read from the database again because the table's model does not hold it.
    ReceiptSetup setup;
    runReportingErrors(this, [&] {
        for (const PrinterRow &row : PrinterList(*m_state.db, m_state.CompN).rows())
            if (row.sno == sno)
                setup = row.receipt;
    });
    m_escPos->setChecked(setup.escPos);
    // findData() gives -1 for a width that is not offered, and max() turns that into index 0, the
    // 80 mm entry.
    m_paper->setCurrentIndex(std::max(0, m_paper->findData(setup.paperMillimetres)));
    m_drawer->setChecked(setup.drawer);
    m_address->setText(setup.address);
    m_receiptBox->setEnabled(sno != 0);
    // setChecked() emits toggled only when the state changes, so moving between two rows with the
    // same ESC/POS setting would not reach this through the signal.
    enableReceiptBoxes();
}

void frmPrinter::enableReceiptBoxes()
{
    // Only the details depend on the ESC/POS tick. The save button is left alone, so that clearing
    // the tick can be saved too.
    for (QWidget *w : std::initializer_list<QWidget *>{m_paper, m_drawer, m_address})
        w->setEnabled(m_escPos->isChecked());
}

void frmPrinter::saveReceiptSetup()
{
    const int sno = selectedSno();
    if (sno == 0)
        return;
    // The values go by position into ReceiptSetup: ESC/POS, paper width, drawer, address. Disabled
    // boxes are read as well, so their contents are passed on even when ESC/POS is not ticked.
    const ReceiptSetup setup{m_escPos->isChecked(), m_paper->currentData().toInt(),
                             m_drawer->isChecked(), m_address->text().trimmed()};
    runReportingErrors(this, [&] {
        if (const Check refusal = PrinterList(*m_state.db, m_state.CompN).setReceipt(sno, setup)) {
            showRefusal(this, *refusal);
            // The refusal carries the object name of the control to correct, so renaming a control
            // here breaks this lookup. If no child has the name, the focus is not moved.
            if (auto *w = findChild<QWidget *>(refusal->focus))
                w->setFocus();
            return;
        }
        showInformation(this, QStringLiteral("Receipt printer setup saved."),
                        QStringLiteral("Printer"));
        m_list->setFocus();
    });
}

int frmPrinter::selectedSno() const
{
    const QModelIndex index = m_list->currentIndex();
    // A row can be current without being selected, for example after Ctrl+click clears it, so both
    // are checked. Callers take 0 as "do nothing".
    if (!index.isValid() || !m_list->selectionModel()->isRowSelected(index.row()))
        return 0;
    return m_model->item(index.row(), Sno)->text().toInt();
}

void frmPrinter::add()
{
    // As in the other list, the current item counts only while it is highlighted.
    const QListWidgetItem *item = m_installed->currentItem();
    if (!item || !item->isSelected())
        return;
    runReportingErrors(this, [&] {
        if (const Check refusal = PrinterList(*m_state.db, m_state.CompN).add(item->text()))
            showRefusal(this, *refusal);
    });
    fillList();
}

// AppState takes over the printer that PrinterList::remove() returns. If the call throws, the
// assignment is never reached and the state keeps its old printer.
void frmPrinter::remove()
{
    const int sno = selectedSno();
    if (sno == 0)
        return;
    // The caption keeps the removed printer until another is made current.
    runReportingErrors(
        this, [&] { showCurrent(m_state, PrinterList(*m_state.db, m_state.CompN).remove(sno)); });
    fillList();
}

void frmPrinter::setSelectedAsDefault()
{
    const int sno = selectedSno();
    if (sno == 0)
        return;
    const QString name = m_model->item(m_list->currentIndex().row(), Name)->text();
    runReportingErrors(this, [&] {
        // A printer the service no longer knows is still made current here.
        printService().setDefaultDestination(name);
        // The state must be updated before the caption, which takes its text from the name just
        // stored there.
        showCurrent(m_state, PrinterList(*m_state.db, m_state.CompN).makeCurrent(sno));
        m_main.showPrinterCaption(m_state.CurrentPrinterName);
    });
    // Reading the list again moves the "True" in the Def column to the new current printer.
    fillList();
}

// Works without the Printer screen, starting from the number in AppState. It reports no errors
// itself, so an exception from the list or the print service goes to the caller.
void NextPrinter(AppState &state, frmMDI &main)
{
    const CurrentPrinter printer = PrinterList(*state.db, state.CompN).next(state.CurrentPrinterNo);
    showCurrent(state, printer);
    // A printer named "0" is not handed to the print service, though AppState and the caption
    // still take it.
    if (printer.name != QLatin1String("0"))
        printService().setDefaultDestination(printer.name);
    main.showPrinterCaption(printer.name);
}

} // namespace celvano
