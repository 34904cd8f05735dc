/*
 * Builds the bank screen's four tabs, wires their controls and handles the bank records; the
 * methods for entries and the statement are defined in frmBankEntries.cpp. The constructor sets
 * the kind of both entry pages, builds the widgets, then clears the boxes and fills the grids, an
 * order the later steps rely on. Turning to a tab goes through tabChanged, which reads its lists
 * again, calls ClearAll and sets the focus. Changes go to m_accounts, and a refusal comes back as
 * a Check that refuse shows before moving to the box it names. The deposit and withdrawal tabs
 * share one chosen bank, m_bank, while each EntryPage records which entry it holds.
 */
#include "accounts/screens/frmBank.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Display.h"
#include "foundation/Settings.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/GridExport.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ReportPreview.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenFit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace celvano {

using namespace entry;

namespace {

// The values are positions in the tab widget, so they must follow the order of the addTab calls in
// buildScreen. DepositTab and WithdrawalTab must also stay neighbours, since tabChanged subtracts
// DepositTab to find the page: 1 gives m_pages[0], 2 gives m_pages[1].
enum Tab { BankTab = 0, DepositTab = 1, WithdrawalTab = 2, ReportTab = 3 };

// The names of the deposit and withdrawal tabs' controls.
struct EntryNames
{
    // Apart from numberCaption, which is text on the screen, these become object names. refuse
    // finds a box by such a name, so renaming one here can cut the link to the refusals that carry
    // it.
    const char *banks, *number, *numberCaption, *date, *details, *amount, *grid;
    const char *save, *remove, *clear, *heading, *balance;
};
// The strings are matched to the members of EntryNames by position alone, and as all have one
// type, two swapped ones would still compile.
const EntryNames DepositNames{"Combo1",  "Text5",     "S.No.",    "DTD",
                              "Text6",   "Text7",     "MSD",      "cmdDSave",
                              "cmdDDel", "cmdDClear", "lblDBank", "lblDBalance"};
const EntryNames WithdrawalNames{"Combo2",  "Text10",    "TSNO.",    "DTW",
                                 "Text9",   "Text8",     "MSW",      "cmdWSave",
                                 "cmdWDel", "cmdWClear", "lblWBank", "lblWBalance"};

// Only one row can be selected, which suits the activated handlers: they load a single row by its
// index.
QTableView *listGrid(QWidget *parent, const char *name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->setMinimumHeight(160);
    return grid;
}

// The locale is fixed to English so that the date's text does not follow the computer's regional
// settings.
QDateEdit *dateBox(QWidget *parent, const char *name)
{
    auto *date = new QDateEdit(parent);
    date->setObjectName(name);
    date->setCalendarPopup(true);
    date->setDisplayFormat(DateFormat);
    date->setLocale(QLocale(QLocale::English));
    return date;
}

// The entryFrame rule matches by object name, which buildBankPage and buildEntryPage give to their
// frames. The last rule picks out read-only line edits, such as the code and entry number boxes.
const char *const StyleSheet =
    "QFrame#entryFrame { background: #f7f9fb; border: 1px solid #d5dde6; border-radius: 8px; }"
    "QTableView { gridline-color: #d5dde6; selection-background-color: #2f6db5; }"
    "QLineEdit, QComboBox, QDateEdit { padding: 2px 4px; }"
    "QLineEdit[readOnly=\"true\"] { background: #e9eef3; color: #0f3d63; font-weight: 600; }";

} // namespace

// Keeps a reference to the state, which must therefore outlive the screen, and dereferences
// state.db at once, so the database must be set before the screen is made.
frmBank::frmBank(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_accounts(*state.db)
{
    setObjectName("frmBank");
    setWindowTitle(QStringLiteral("Bank Ledger"));
    setWindowIcon(glyphIcon(Glyph::Bank));
    setStyleSheet(QString::fromLatin1(StyleSheet));
    // The kinds are set before buildScreen because buildEntryPage chooses the object names and
    // captions by them.
    m_pages[0].kind = BankEntryKind::Deposit;
    m_pages[1].kind = BankEntryKind::Withdrawal;
    buildScreen();
    // ClearAll and the fills write into widgets, so they come after buildScreen. The balances are
    // recalculated before refreshBank and fillBankGrid read the database, so that both show the
    // result.
    runReportingErrors(this, [this] {
        ClearAll();
        m_bank = 1;
        m_accounts.recalcAllBalances();
        refreshBank();
        fillBankGrid();
    });
    screen::focusWhenShown(this, m_name); // work starts at the bank's name
}

frmBank::~frmBank() = default;

// Puts the pages together in the order of the Tab enum and connects the screen-wide controls.
void frmBank::buildScreen()
{
    QFrame *frame = titledFrame(this, QStringLiteral("Bank Section"));
    // The cast is unchecked: it relies on titledFrame giving its frame a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(frame->layout());
    m_tabs = new QTabWidget(frame);
    m_tabs->setObjectName("SSTab1");
    m_tabs->addTab(buildBankPage(), QStringLiteral("Add/ Remove Bank"));
    m_tabs->addTab(buildEntryPage(m_pages[0]), QStringLiteral("Depostite"));
    m_tabs->addTab(buildEntryPage(m_pages[1]), QStringLiteral("Withdrawal"));
    m_tabs->addTab(buildReportPage(), QStringLiteral("Report"));
    layout->addWidget(m_tabs, 1);
    m_exit = button(frame, QStringLiteral("E&xit"), "cmdExit");
    screen::keepInView(this, m_exit, Qt::AlignRight);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    // Connected only after the tabs are added. Adding the first tab to an empty QTabWidget already
    // emits currentChanged, and tabChanged would then run while the report page's controls were
    // still null.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int tab) { runReportingErrors(this, [&] { tabChanged(tab); }); });
    // Ctrl+Tab belongs to the main window (the next screen): the tabs turn with
    // Ctrl+PgDown and Ctrl+PgUp.
    const auto turn = [this](int step) {
        // Adding the count keeps the sum from going negative, and the remainder wraps it round.
        // With four tabs, back from tab 0 is (0 - 1 + 4) % 4 = 3, and forward from tab 3 is (3 + 1
        // + 4) % 4 = 0.
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + m_tabs->count()) %
                                m_tabs->count());
    };
    for (const auto &[keys, step] :
         {std::pair{Qt::CTRL | Qt::Key_PageDown, 1}, std::pair{Qt::CTRL | Qt::Key_PageUp, -1}}) {
        auto *shortcut = new QShortcut(QKeySequence(keys), this);
        // The keys work only while the focus is in this screen or one of its children, so they do
        // not turn these tabs from another screen.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The step is copied into the handler, which runs long after the loop variable is gone.
        connect(shortcut, &QShortcut::activated, this, [turn, step = step] { turn(step); });
    }
    m_tabs->setToolTip(QStringLiteral("Ctrl+PgDown / Ctrl+PgUp: next / previous tab"));
    screen::applyConventions(this);
}

// Builds the boxes for one bank beside the grid of banks. The boxes are filled by ClearAll for a
// new bank or by LoadBank for a listed one, and SaveBank and DeleteBank read them back.
QWidget *frmBank::buildBankPage()
{
    auto *page = new QWidget;
    page->setObjectName("tabBank");
    auto *frame = new QFrame(page);
    frame->setObjectName("entryFrame");
    frame->setFixedWidth(320);
    auto *fields = new QGridLayout(frame);
    fields->setVerticalSpacing(10);
    m_code = box(frame, "Text1");
    m_code->setReadOnly(true);
    // The Tab key passes over the code, which cannot be typed, but a click still reaches it so
    // that its text can be selected and copied.
    m_code->setFocusPolicy(Qt::ClickFocus);
    m_name = box(frame, "Text2");
    m_accountNo = box(frame, "Text3");
    m_title = box(frame, "Text11");
    // Account titles are often written in Urdu.
    QFont urdu(QStringLiteral("Awami Nastaliq"));
    // Only the typeface differs from the other boxes: the size is taken from the screen's own
    // font.
    urdu.setPointSize(font().pointSize());
    m_title->setFont(urdu);
    m_contact = box(frame, "Text4");
    int row = 0;
    // The pair type is written out so that the widgets share the type QWidget pointer. The row
    // number goes up only with the second addWidget, which puts a caption and its box on the same
    // row.
    for (const auto &[text, widget] : std::initializer_list<std::pair<QString, QWidget *>>{
             {QStringLiteral("Code"), m_code},
             {QStringLiteral("Bank Name"), m_name},
             {QStringLiteral("Account No."), m_accountNo},
             {QStringLiteral("Acc Title"), m_title},
             {QStringLiteral("Contact #"), m_contact}}) {
        fields->addWidget(caption(frame, text), row, 0);
        fields->addWidget(widget, row++, 1);
    }
    m_saveBank = button(frame, QStringLiteral("&Save"), "cmdSave");
    m_clearBank = button(frame, QStringLiteral("&Clear"), "cmdClear");
    m_deleteBank = button(frame, QStringLiteral("&Delete"), "cmdDelete");
    m_bankReport = button(frame, QStringLiteral("&Report"), "cmdReport");
    auto *buttons = new QGridLayout;
    buttons->addWidget(m_saveBank, 0, 0);
    buttons->addWidget(m_clearBank, 0, 1);
    buttons->addWidget(m_deleteBank, 1, 0);
    buttons->addWidget(m_bankReport, 1, 1);
    fields->addLayout(buttons, row++, 0, 1, 2);
    // After five fields and the buttons, row is 6, an empty row. It takes the spare height, so the
    // fields stay together at the top.
    fields->setRowStretch(row, 1);

    m_bankGrid = listGrid(page, "GRDS");
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(frame);
    layout->addWidget(m_bankGrid, 1);

    connect(m_saveBank, &QPushButton::clicked, this, &frmBank::SaveBank);
    connect(m_clearBank, &QPushButton::clicked, this, [this] {
        runReportingErrors(this, [this] { ClearAll(); });
        m_name->setFocus();
    });
    connect(m_deleteBank, &QPushButton::clicked, this, &frmBank::DeleteBank);
    connect(m_bankReport, &QPushButton::clicked, this, &frmBank::PrintBankList);
    // A double-click or Enter on a bank brings it into the boxes.
    connect(m_bankGrid, &QTableView::activated, this,
            [this](const QModelIndex &index) { LoadBank(index.row()); });
    return page;
}

// Builds one entry tab from the page's kind and stores its widgets in the page. The handlers keep
// a reference to that page, so it must be an element of m_pages, which lives as long as the
// screen; a local or temporary page would leave them dangling.
QWidget *frmBank::buildEntryPage(EntryPage &page)
{
    const EntryNames &names = page.kind == BankEntryKind::Deposit ? DepositNames : WithdrawalNames;
    auto *widget = new QWidget;
    auto *frame = new QFrame(widget);
    frame->setObjectName("entryFrame");
    frame->setFixedWidth(320);
    auto *fields = new QGridLayout(frame);
    fields->setVerticalSpacing(10);
    page.banks = new QComboBox(frame);
    page.banks->setObjectName(names.banks);
    screen::chooseOnly(page.banks);
    page.number = box(frame, names.number);
    page.number->setReadOnly(true);
    // The box starts read-only, but SaveEntry can open it for typing, and then the limit to digits
    // matters.
    screen::digitsOnly(page.number);
    page.date = dateBox(frame, names.date);
    page.details = new QPlainTextEdit(frame);
    page.details->setObjectName(names.details);
    page.details->setTabChangesFocus(true); // Enter is a new line; Tab moves on
    page.details->setFixedHeight(70);
    page.amount = box(frame, names.amount);
    screen::amountBox(page.amount);
    int row = 0;
    for (const auto &[text, w] : std::initializer_list<std::pair<QString, QWidget *>>{
             {QStringLiteral("Bank Name"), page.banks},
             {QString::fromLatin1(names.numberCaption), page.number},
             {QStringLiteral("Date"), page.date},
             {QStringLiteral("Details"), page.details},
             {QStringLiteral("Amount"), page.amount}}) {
        fields->addWidget(caption(frame, text), row, 0, Qt::AlignTop);
        fields->addWidget(w, row++, 1);
    }
    page.save = button(frame, QStringLiteral("Save"), names.save);
    page.remove = button(frame, QStringLiteral("Delete"), names.remove);
    page.clear = button(frame, QStringLiteral("Clear"), names.clear);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {page.save, page.remove, page.clear}) {
        b->setMinimumWidth(80);
        buttons->addWidget(b);
    }
    fields->addLayout(buttons, row++, 0, 1, 2);
    fields->setRowStretch(row, 1);

    page.heading = caption(widget, QString(), names.heading);
    QFont big = page.heading->font();
    big.setPointSize(12);
    big.setBold(true);
    page.heading->setFont(big);
    page.balance = figure(widget, names.balance);
    auto *top = new QHBoxLayout;
    top->addWidget(page.heading, 1);
    top->addWidget(caption(widget, QStringLiteral("Current Balance:")));
    top->addWidget(page.balance);
    page.grid = listGrid(widget, names.grid);
    auto *right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(page.grid, 1);
    auto *layout = new QHBoxLayout(widget);
    layout->addWidget(frame);
    layout->addLayout(right, 1);

    // QComboBox emits activated when the user picks an item, not when code fills the list. That is
    // why fillBankList calls chooseBank itself.
    connect(page.banks, &QComboBox::activated, this,
            [this, &page] { runReportingErrors(this, [&] { chooseBank(page); }); });
    connect(page.save, &QPushButton::clicked, this, [this, &page] { SaveEntry(page); });
    connect(page.remove, &QPushButton::clicked, this, [this, &page] { DeleteEntry(page); });
    // Clear on either entry tab runs the screen-wide ClearAll, so the other entry page and the
    // bank boxes are emptied too. The chosen bank and the lists stay.
    connect(page.clear, &QPushButton::clicked, this, [this, &page] {
        runReportingErrors(this, [this] { ClearAll(); });
        page.details->setFocus();
    });
    connect(page.grid, &QTableView::activated, this,
            [this, &page](const QModelIndex &index) { LoadEntry(page, index.row()); });
    return widget;
}

// Builds the statement's criteria above its grid. criteria() reads these controls afresh whenever
// a list or report is asked for.
QWidget *frmBank::buildReportPage()
{
    auto *page = new QWidget;
    auto *criteria = new QGroupBox(QStringLiteral("Criteria"), page);
    criteria->setObjectName("Frame3");
    auto *grid = new QGridLayout(criteria);
    m_reportBanks = new QComboBox(criteria);
    m_reportBanks->setObjectName("Combo3");
    m_reportBanks->setMinimumWidth(220);
    screen::chooseOnly(m_reportBanks);
    m_from = dateBox(criteria, "Dt1");
    m_to = dateBox(criteria, "Dt2");
    auto *types = new QGroupBox(QStringLiteral("Transaction Type"), criteria);
    auto *typeRow = new QHBoxLayout(types);
    m_all = new QRadioButton(QStringLiteral("All"), types);
    m_all->setObjectName("Option1");
    m_deposits = new QRadioButton(QStringLiteral("Deposite"), types);
    m_deposits->setObjectName("Option2");
    m_withdrawals = new QRadioButton(QStringLiteral("Withdrawal"), types);
    m_withdrawals->setObjectName("Option3");
    // The three buttons share one parent, so Qt lets only one be checked at a time. Starting with
    // one checked means a type is always chosen.
    m_all->setChecked(true);
    for (QRadioButton *r : {m_all, m_deposits, m_withdrawals})
        typeRow->addWidget(r);
    auto *choice = new QHBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *>{caption(criteria, QStringLiteral("Bank")), m_reportBanks,
                                          caption(criteria, QStringLiteral("From Date")), m_from,
                                          caption(criteria, QStringLiteral("To Date")), m_to})
        choice->addWidget(w);
    choice->addStretch();
    m_show = button(criteria, QStringLiteral("Show List"), "cmdShow");
    m_print = button(criteria, QStringLiteral("Report"), "cmdPrint");
    m_export = button(criteria, QStringLiteral("to Excel"), "cmdExcel");
    auto *actions = new QHBoxLayout;
    actions->addWidget(types);
    actions->addStretch();
    for (QPushButton *b : {m_show, m_print, m_export})
        actions->addWidget(b, 0, Qt::AlignBottom);
    grid->addLayout(choice, 0, 0);
    grid->addLayout(actions, 1, 0);
    m_progress = new QProgressBar(page);
    m_progress->setObjectName("PG");
    // Hidden from the start; ExportStatement hands the bar to exportGrid.
    m_progress->setVisible(false);
    m_statement = listGrid(page, "MSR");

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(criteria);
    layout->addWidget(m_progress);
    layout->addWidget(m_statement, 1);

    // Picking a bank lists its statement at once, while a changed date or type waits for the Show
    // List button.
    connect(m_reportBanks, &QComboBox::activated, this, &frmBank::ShowList);
    connect(m_show, &QPushButton::clicked, this, &frmBank::ShowList);
    connect(m_print, &QPushButton::clicked, this, &frmBank::PrintStatement);
    connect(m_export, &QPushButton::clicked, this, &frmBank::ExportStatement);
    return page;
}

// A number outside the tabs, such as -1 or 4, is ignored. Choosing the tab already shown emits no
// currentChanged, so its boxes are left as they are.
void frmBank::selectTab(int tab)
{
    if (tab >= 0 && tab < m_tabs->count())
        m_tabs->setCurrentIndex(tab);
}

int frmBank::currentTab() const
{
    return m_tabs->currentIndex();
}

// Prepares the tab just opened: first its lists, so that banks added or removed meanwhile show up,
// then ClearAll, then the focus. Text not yet saved on another tab is dropped by the ClearAll.
void frmBank::tabChanged(int tab)
{
    if (tab == DepositTab || tab == WithdrawalTab) {
        EntryPage &page = m_pages[size_t(tab - DepositTab)];
        // Also sets m_bank and fills both entry grids, through chooseBank.
        fillBankList(page);
    } else if (tab == ReportTab) {
        const BoundQuery banks = BankAccounts::bankChoiceQuery();
        FillCombo(*m_state.db, banks.sql, m_reportBanks, true, false, banks.values);
        const QDate today = QDate::currentDate();
        // The period goes back to the current month on each opening: on 17 March it runs from 1
        // March to 17 March. It is set before ShowList, which reads the dates through criteria().
        m_from->setDate(QDate(today.year(), today.month(), 1));
        m_to->setDate(today);
        ShowList();
    }
    ClearAll();
    switch (tab) {
    case BankTab:
        m_name->setFocus();
        break;
    case DepositTab:
    case WithdrawalTab:
        m_pages[size_t(tab - DepositTab)].details->setFocus();
        break;
    default:
        m_reportBanks->setFocus();
        break;
    }
}

// Leaves m_bank, the bank lists and the grids alone, so the bank chosen on an entry tab stays
// chosen. Afterwards neither a bank nor an entry is held, and the next save of either is a new
// one.
void frmBank::ClearAll()
{
    for (QLineEdit *box : {m_code, m_name, m_accountNo, m_title, m_contact})
        box->clear();
    m_bankHeld = false;
    // Both pages are offered the same number, as it does not depend on the kind of entry. It is
    // only a proposal: SaveEntry puts the number that comes back from the save into the box.
    const QString next = QString::number(m_accounts.nextEntryNumber());
    for (EntryPage &page : m_pages) {
        page.details->clear();
        page.amount->clear();
        page.number->setText(next);
        page.number->setReadOnly(true);
        page.date->setDate(QDate::currentDate());
        page.held = false;
        page.heldBank = 0;
        page.version = 0;
    }
    // Must follow the loop at the top, which empties the code box with the others.
    m_code->setText(QString::number(m_accounts.nextBankCode()));
    // Read again at each clearing, so a changed setting reaches the reports without reopening the
    // screen.
    m_printHeading = SettingsStore(*m_state.db).headingFlag(Heading::Other);
    enableByRights();
}

// The edit right has no button of its own: LoadBank and LoadEntry check it when a row is
// activated. The Clear and Exit buttons are not tied to a right.
void frmBank::enableByRights()
{
    const Rights &rights = m_state.rights(BankSection);
    m_saveBank->setEnabled(rights.save);
    m_deleteBank->setEnabled(rights.remove);
    for (EntryPage &page : m_pages) {
        page.save->setEnabled(rights.save);
        page.remove->setEnabled(rights.remove);
    }
    // The export is a report of the statement: it goes with the report buttons.
    for (QPushButton *b : {m_bankReport, m_show, m_print, m_export})
        b->setEnabled(rights.reports);
}

// Shows the refusal, then looks up the box by the object name it carries; if none is found, the
// focus stays where it was.
void frmBank::refuse(const Refusal &refusal)
{
    showRefusal(this, refusal);
    if (QWidget *box = findChild<QWidget *>(refusal.focus)) {
        // The tab is turned before the focus is set, since a box on a hidden tab cannot take it.
        // On the bank tab itself this changes nothing and the typed text stays; coming from
        // another tab, tabChanged runs and clears the boxes.
        if (box == m_name)
            m_tabs->setCurrentIndex(BankTab);
        box->setFocus();
    }
}

// ---- Banks ---------------------------------------------------------------------------

void frmBank::SaveBank()
{
    runReportingErrors(this, [this] {
        // An empty or non-numeric code reads as 0. After a successful save bank.code is written
        // back to the box, so the screen shows the code the bank was stored under. A refusal
        // leaves the boxes and m_bankHeld as they were, ready to be corrected.
        BankRecord bank{m_code->text().trimmed().toLongLong(), m_name->text(), m_accountNo->text(),
                        m_title->text(), m_contact->text()};
        if (const Check refused =
                m_accounts.saveBank(bank, m_bankHeld ? NumberUse::Held : NumberUse::Proposed)) {
            refuse(*refused);
            return;
        }
        // The code stays: saving again writes the same bank.
        m_code->setText(QString::number(bank.code));
        m_bankHeld = true;
        fillBankGrid();
    });
}

// Copies the row from the grid without reading the database, unlike LoadEntry. Nothing happens on
// an empty grid or without the edit right. The bank chosen on the entry tabs is not affected.
void frmBank::LoadBank(int row)
{
    const auto *model = qobject_cast<GridModel *>(m_bankGrid->model());
    if (!model || model->rowCount() == 0 || !m_state.rights(BankSection).edit)
        return;
    // Data columns count from 1, in the order bankGridQuery selects them; a change to that query
    // must be followed here.
    const auto cell = [&](int column) { return toText(model->value(row, column)); };
    m_code->setText(cell(1));
    m_name->setText(cell(2));
    m_accountNo->setText(cell(3));
    m_title->setText(cell(4));
    m_contact->setText(cell(5));
    // Makes the next SaveBank pass NumberUse::Held, so that it changes this bank and does not add
    // one under a proposed code.
    m_bankHeld = true;
    m_name->setFocus();
}

void frmBank::DeleteBank()
{
    runReportingErrors(this, [this] {
        if (const Check refused = m_accounts.removeBank(m_code->text().trimmed().toLongLong())) {
            refuse(*refused);
            return;
        }
        // ClearAll also proposes a new code and resets m_bankHeld, so the deleted bank's code and
        // text do not stay behind for the next save.
        fillBankGrid();
        ClearAll();
        m_name->setFocus();
    });
}

// A ReportError is caught inside and shown under the title "Report"; any other exception passes on
// to runReportingErrors.
void frmBank::PrintBankList()
{
    runReportingErrors(this, [this] {
        try {
            ShowReport(BankAccounts::bankListReport(m_printHeading), *m_state.db,
                       ReportHeading::of(m_state), this);
        } catch (const ReportError &e) {
            showError(this, e.text(), QStringLiteral("Report"));
        }
    });
}

} // namespace celvano
