/*
 * Keeps expenses and expense heads on three tabs: entry with a running list, search with a report,
 * and the heads themselves. The widgets pass their values to m_book, which stores them or answers
 * with a refusal that showRefusalAt displays and turns into a focus change. m_current and m_saved
 * together decide what Save and Delete do: no m_current means a new expense, m_current alone one
 * being edited, and both one already stored. ClearAll returns to the first state, EditExpense
 * enters the second and a successful SaveExpense the third. All three tabs must be built before
 * ClearAll, which writes to widgets on each.
 */
#include "accounts/screens/frmExpenses.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Display.h"
#include "foundation/Settings.h"
#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace celvano {

namespace {

// These are tab indexes, so they must follow the order of the addTab calls in the constructor.
enum Tab { AddTab = 0, SearchTab = 1, HeadTab = 2 };

// On 17 March 2024 this gives 1 March 2024; the date is worked out at each call, so it follows the
// clock.
QDate firstOfMonth()
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1);
}

QDateEdit *dateBox(const char *name, QWidget *parent)
{
    auto *box = new QDateEdit(QDate::currentDate(), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDisplayFormat(DateFormat);
    box->setCalendarPopup(true);
    return box;
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Gives null when the grid has no model or one of another class; callers test for that before
// reading rows.
GridModel *modelOf(QTableView *grid)
{
    return qobject_cast<GridModel *>(grid->model());
}

// Falls back to the first row when no cell is current. Row 0 exists only in a filled grid, so
// callers check the row count first, and one that must not act on an unchosen row has to test
// currentIndex itself.
int currentRow(QTableView *grid)
{
    return grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
}

} // namespace

frmExpenses::frmExpenses(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_book(*state.db)
{
    setObjectName(QStringLiteral("frmExpenses"));
    setWindowTitle(QStringLiteral("Expenses Details"));
    setWindowIcon(glyphIcon(Glyph::Expenses));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mainFrame"));
    frame->setStyleSheet(look::frameStyle());
    m_tabs = new QTabWidget(frame);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // The build functions return pages without a parent; addTab hands each to the tab widget,
    // which then owns it.
    m_tabs->addTab(buildAddTab(), QStringLiteral("Add Expenses"));
    m_tabs->addTab(buildSearchTab(), QStringLiteral("Search and Report"));
    m_tabs->addTab(buildHeadTab(), QStringLiteral("Expense Head"));
    auto *close = look::button("cmdClose", QStringLiteral("Close"), frame);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->addWidget(look::headingLabel(QStringLiteral("Expense Section"), frame));
    layout->addWidget(m_tabs, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    look::placeFrame(frame, 980, 520);
    // Enter on the expense list loads the chosen expense, as Edit does.
    screen::enterPresses(m_list, m_edit);
    screen::applyConventions(this);
    screen::focusWhenShown(this, m_date);

    // Connected after the tabs are added, because adding the first one already sends
    // currentChanged. From here on each switch reloads the head boxes, so a head saved on the
    // third tab can be chosen on the other two.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this] { runReportingErrors(this, [this] { fillHeadLists(); }); });

    runReportingErrors(this, [this] {
        ClearAll();
        {
            // Setting the date would otherwise send dateChanged and fill the list a second time.
            // The explicit fill below is needed either way: on the first of a month the date does
            // not change and no signal would come.
            const QSignalBlocker quiet(m_listFrom);
            m_listFrom->setDate(firstOfMonth());
        }
        fillExpenseList();
        m_date->setDate(QDate::currentDate());
        m_from->setDate(firstOfMonth());
        m_to->setDate(QDate::currentDate());
        fillHeadLists();
        ClearHead();
    });
}

frmExpenses::~frmExpenses() = default;

QWidget *frmExpenses::buildAddTab()
{
    auto *page = new QWidget;
    m_sno = lineEdit("Text1", page);
    m_sno->setReadOnly(true);
    // A click can still put the cursor in the number, to copy it for example, but Tab passes it
    // by.
    m_sno->setFocusPolicy(Qt::ClickFocus);
    m_date = dateBox("DTP", page);
    m_head = new QComboBox(page);
    m_head->setObjectName(QStringLiteral("Combo3"));
    m_head->setEditable(true);
    // A typed head stays in the edit field without being added to the drop-down; SaveExpense reads
    // the field's text, whether typed or chosen.
    m_head->setInsertPolicy(QComboBox::NoInsert);
    m_details = new QPlainTextEdit(page);
    m_details->setObjectName(QStringLiteral("Text4"));
    // Tab moves on to the next box instead of putting a tab character into the details.
    m_details->setTabChangesFocus(true);
    m_details->setFixedHeight(70);
    m_amount = lineEdit("Text5", page);
    screen::amountBox(m_amount);
    m_save = look::button("cmdSave", QStringLiteral("&Save"), page);
    m_clear = look::button("cmdClear", QStringLiteral("&Clear"), page);
    m_edit = look::button("cmdEdit", QStringLiteral("&Edit"), page);
    m_delete = look::button("cmdDelete", QStringLiteral("&Delete"), page);
    m_print = look::button("cmdPrint", QStringLiteral("&Print"), page);
    m_listFrom = dateBox("DTS", page);
    m_list = look::listGrid("AsGrd", page);
    m_listTotal = look::totalLabel("Label3", page);

    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(8);
    int row = 0;
    // The caption and its box share one row, so the row number goes up only when the box is
    // placed. The order here is the order on the screen.
    for (auto [caption, box] : {std::pair<const char *, QWidget *>{"SNO.", m_sno},
                                {"Date", m_date},
                                {"Exp. Head", m_head},
                                {"Details", m_details},
                                {"Amount", m_amount}}) {
        fields->addWidget(new QLabel(QString::fromLatin1(caption), page), row, 0,
                          Qt::AlignLeft | Qt::AlignTop);
        fields->addWidget(box, row++, 1);
    }
    auto *buttons = new QGridLayout;
    buttons->addWidget(m_save, 0, 0);
    buttons->addWidget(m_clear, 0, 1);
    buttons->addWidget(m_edit, 1, 0);
    buttons->addWidget(m_delete, 1, 1);
    buttons->addWidget(m_print, 2, 0, 1, 2);
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addSpacing(10);
    left->addLayout(buttons);
    left->addStretch();

    auto *fromRow = new QHBoxLayout;
    fromRow->addWidget(new QLabel(QStringLiteral("From Date"), page));
    fromRow->addWidget(m_listFrom);
    fromRow->addStretch();
    fromRow->addWidget(new QLabel(QStringLiteral("Total:"), page));
    fromRow->addWidget(m_listTotal);
    auto *right = new QVBoxLayout;
    right->addLayout(fromRow);
    right->addWidget(m_list, 1);
    right->addWidget(new QLabel(QStringLiteral("Double Click the Entry to edit or Delete."), page));

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(left, 2);
    layout->addSpacing(12);
    layout->addLayout(right, 5);

    connect(m_save, &QPushButton::clicked, this, &frmExpenses::SaveExpense);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        runReportingErrors(this, [this] { ClearAll(); });
        m_date->setFocus();
    });
    // The lambda drops the checked flag that clicked carries. Connected directly, false would
    // convert to row 0 and load the first expense instead of the current one.
    connect(m_edit, &QPushButton::clicked, this, [this] { EditExpense(); });
    connect(m_delete, &QPushButton::clicked, this, &frmExpenses::DeleteExpense);
    // Prints nothing itself: it brings forward the search tab, where the criteria are set and the
    // report is started.
    connect(m_print, &QPushButton::clicked, this, [this] { selectTab(SearchTab); });
    connect(m_listFrom, &QDateEdit::dateChanged, this,
            [this] { runReportingErrors(this, [this] { fillExpenseList(); }); });
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            EditExpense(index.row());
    });
    return page;
}

QWidget *frmExpenses::buildSearchTab()
{
    auto *page = new QWidget;
    auto *criteriaBox = new QGroupBox(QStringLiteral("Criteria"), page);
    m_byDate = new QCheckBox(QStringLiteral("Date"), criteriaBox);
    m_byDate->setObjectName(QStringLiteral("Check1"));
    m_fromLabel = new QLabel(QStringLiteral("From"), criteriaBox);
    m_from = dateBox("DT1", criteriaBox);
    m_toLabel = new QLabel(QStringLiteral("To"), criteriaBox);
    m_to = dateBox("DT2", criteriaBox);
    m_byHead = new QCheckBox(QStringLiteral("Head"), criteriaBox);
    m_byHead->setObjectName(QStringLiteral("Check2"));
    m_searchHead = new QComboBox(criteriaBox);
    m_searchHead->setObjectName(QStringLiteral("Combo1"));
    m_searchHead->setMinimumWidth(220);
    screen::chooseOnly(m_searchHead);
    m_showList = look::button("cmdShowList", QStringLiteral("Show &List"), criteriaBox);
    m_report = look::button("cmdReport", QStringLiteral("Report"), criteriaBox);

    auto *criteria = new QGridLayout(criteriaBox);
    criteria->addWidget(m_byDate, 0, 0);
    criteria->addWidget(m_fromLabel, 0, 1);
    criteria->addWidget(m_from, 0, 2);
    criteria->addWidget(m_toLabel, 0, 3);
    criteria->addWidget(m_to, 0, 4);
    criteria->addWidget(m_showList, 0, 6);
    criteria->addWidget(m_byHead, 1, 0);
    criteria->addWidget(m_searchHead, 1, 1, 1, 4);
    criteria->addWidget(m_report, 1, 6);
    criteria->setColumnStretch(5, 1);

    m_found = look::listGrid("MSS", page);
    m_foundTotal = look::totalLabel("Label4", page);
    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(new QLabel(QStringLiteral("Total:"), page));
    totalRow->addWidget(m_foundTotal);
    // The spreadsheet export of a grid belongs beside this total when it comes.

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(criteriaBox);
    layout->addWidget(m_found, 1);
    layout->addLayout(totalRow);

    // The two labels are greyed along with their dates, so the whole period reads as not in use
    // while its box is unticked.
    const auto enableDates = [this](bool on) {
        for (QWidget *w : std::initializer_list<QWidget *>{m_from, m_to, m_fromLabel, m_toLabel})
            w->setEnabled(on);
    };
    // Both check boxes start unticked and toggled has not been sent yet, so the matching disabled
    // state is set by hand.
    enableDates(false);
    m_searchHead->setEnabled(false);
    connect(m_byDate, &QCheckBox::toggled, this, enableDates);
    connect(m_byHead, &QCheckBox::toggled, m_searchHead, &QWidget::setEnabled);
    connect(m_showList, &QPushButton::clicked, this, &frmExpenses::ShowList);
    connect(m_report, &QPushButton::clicked, this, &frmExpenses::PrintReport);
    return page;
}

QWidget *frmExpenses::buildHeadTab()
{
    auto *page = new QWidget;
    auto *box = new QGroupBox(QStringLiteral("Expense Heads"), page);
    m_headId = lineEdit("Text2", box);
    m_headId->setReadOnly(true);
    m_headId->setFocusPolicy(Qt::ClickFocus);
    m_headId->setMaximumWidth(90);
    m_headName = lineEdit("Text3", box);
    m_headSave = look::button("cmdHeadSave", QStringLiteral("Save"), box);
    m_headClear = look::button("cmdHeadClear", QStringLiteral("Clear"), box);
    m_heads = look::listGrid("MSExp", box);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Head ID"), box), 0, 0);
    fields->addWidget(m_headId, 0, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel(QStringLiteral("Head Name"), box), 1, 0);
    fields->addWidget(m_headName, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_headSave);
    buttons->addWidget(m_headClear);
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(m_heads, 1);
    layout->addWidget(new QLabel(
        QStringLiteral("Double click to Edit,    Select record and press DEL to delete"), box));
    box->setMaximumWidth(520);
    auto *outer = new QHBoxLayout(page);
    outer->addWidget(box);
    outer->addStretch();

    screen::enterPresses(m_headName, m_headSave);
    connect(m_headSave, &QPushButton::clicked, this, &frmExpenses::SaveHead);
    connect(m_headClear, &QPushButton::clicked, this, &frmExpenses::ClearHead);
    connect(m_heads, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            EditHead(index.row());
    });
    // The keyboard's way to the double click and the deletion the hint names.
    auto *load =
        new QShortcut(QKeySequence(Qt::Key_Return), m_heads, nullptr, nullptr, Qt::WidgetShortcut);
    connect(load, &QShortcut::activated, this, [this] { EditHead(currentRow(m_heads)); });
    // WidgetShortcut limits the key to the moments when the head grid itself has the focus, so
    // Delete in the name box still removes a character. The Return shortcut above is limited in
    // the same way.
    auto *remove =
        new QShortcut(QKeySequence::Delete, m_heads, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &frmExpenses::DeleteHead);
    return page;
}

void frmExpenses::selectTab(int tab)
{
    // With three tabs only 0 to 2 are accepted; any other number leaves the present tab in front.
    if (tab >= 0 && tab < m_tabs->count())
        m_tabs->setCurrentIndex(tab);
}

void frmExpenses::ClearAll()
{
    // Only a proposal: the save takes the number again.
    m_sno->setText(QString::number(m_book.nextNumber()));
    // Without a current expense the next Save adds a new one and Delete does nothing. The date and
    // the chosen head are left as they stand.
    m_current.reset();
    m_saved = false;
    m_details->clear();
    m_amount->clear();
    m_headName->clear();
    // A cleared head tab proposes the next head, so that its Save adds one.
    m_headId->setText(QString::number(m_book.nextHeadNumber()));
    m_foundTotal->setText(QStringLiteral("0.00"));
    // Read here and kept for PrintReport, so a changed setting takes effect at the next ClearAll.
    m_printHeading = SettingsStore(*m_state.db).headingFlag(Heading::Other);
    // The rights are applied on every clear, not just once. Disabling a button does not stop a
    // double click or a key on a grid, which is why the edit methods and DeleteHead check the
    // rights again.
    const Rights &rights = m_state.rights(ExpensesSection);
    m_save->setEnabled(rights.save);
    m_delete->setEnabled(rights.remove);
    m_edit->setEnabled(rights.edit);
    for (QPushButton *b : {m_print, m_showList, m_report})
        b->setEnabled(rights.reports);
    m_headSave->setEnabled(rights.save);
}

void frmExpenses::fillExpenseList()
{
    // The rows and the total are asked for separately but with the same date, so both cover the
    // same expenses. The total comes from m_book and is not added up from the grid.
    const BoundQuery query = m_book.listQuery(m_listFrom->date());
    GridModel *model = FillGrid(*m_state.db, query.sql, m_list, query.values);
    model->setAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    look::fitColumns(m_list, {800, 1500, 800, 1500, 3000, 1500});
    m_listTotal->setText(m_book.listTotal(m_listFrom->date()));
}

void frmExpenses::showRefusalAt(const Refusal &refusal)
{
    showRefusal(this, refusal);
    // The refusal names its box by object name, "Text5" for the amount for instance, so renaming a
    // widget breaks this link. When no such box is found, the message is all the user gets.
    auto *box = findChild<QWidget *>(refusal.focus);
    if (!box)
        return;
    // A box on another tab brings its tab forward.
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        if (m_tabs->widget(tab)->isAncestorOf(box))
            m_tabs->setCurrentIndex(tab);
    // Comes after the tab switch, so that the cursor lands in a box the user can see. A box
    // outside the tabs gets the focus without any switch.
    box->setFocus();
}

void frmExpenses::SaveExpense()
{
    // The expense on the screen is stored already: saving it again would count it twice.
    if (m_saved) {
        showInformation(this, QStringLiteral("Record already saved."), QStringLiteral("Expenses"));
        m_clear->setFocus();
        return;
    }
    runReportingErrors(this, [this] {
        ExpenseInput input{m_sno->text().toLongLong(), m_date->date(), m_head->currentText(),
                           m_details->toPlainText(), m_amount->text()};
        // Only an expense chosen with Edit is changed; anything else is a new one.
        if (m_current)
            input.version = m_current->version;
        // A filled Check means the book refused and the screen keeps its contents for correction.
        // The version set above goes with a change, so that m_book can compare it with the stored
        // one.
        if (const Check refusal = m_current ? m_book.change(input) : m_book.add(input)) {
            // One another computer changed meanwhile: the list shows it as it is now.
            if (refusal->focus == m_list->objectName())
                fillExpenseList();
            showRefusalAt(*refusal);
            return;
        }
        // The saved input becomes the current expense, number and version included, as they stand
        // after the call. That lets Delete work straight after a save.
        m_current = input;
        m_saved = true;
        m_sno->setText(QString::number(input.sno));
        fillExpenseList();
        m_clear->setFocus();
    });
}

// Loads one expense for changing. A negative row stands for the current one, as with the Edit
// button, while a double click passes its own row.
void frmExpenses::EditExpense(int row)
{
    const GridModel *model = modelOf(m_list);
    // The double click reaches this method even when the Edit button is disabled, so the right is
    // tested here. An empty list ends here too, as row 0 would not exist.
    if (!m_state.rights(ExpensesSection).edit || !model || model->rowCount() == 0)
        return;
    if (row < 0)
        row = currentRow(m_list);
    runReportingErrors(this, [&] {
        // Loaded as it is stored now, with the edit count the change will carry.
        const std::optional<ExpenseInput> loaded = m_book.expense(toWhole(model->value(row, 1)));
        // The row on the screen can be older than the database. When the expense is gone, the list
        // is refilled and m_current keeps its former value.
        if (!loaded) {
            showError(this,
                      QStringLiteral("This expense was deleted on another computer: it is no "
                                     "longer in the list."),
                      QStringLiteral("Expenses"));
            fillExpenseList();
            return;
        }
        // From now on Save changes this expense instead of adding one. Resetting m_saved matters
        // after an earlier save, which would otherwise make Save answer that the record is already
        // saved.
        m_current = loaded;
        m_saved = false;
        m_sno->setText(QString::number(loaded->sno));
        m_date->setDate(loaded->date);
        m_head->setEditText(loaded->head);
        m_details->setPlainText(loaded->details);
        m_amount->setText(loaded->amount);
        m_date->setFocus();
    });
}

void frmExpenses::DeleteExpense()
{
    // Only a stored expense the screen shows (chosen with Edit, or just saved) is deleted.
    if (!m_current)
        return;
    runReportingErrors(this, [this] {
        if (!askQuestion(this, QStringLiteral("Are you sure to delete this record?"),
                         QStringLiteral("Expenses"), false))
            return;
        // The version loaded with the expense goes along with its number. On a refusal the list is
        // refilled before the message, so the user sees the present rows behind it, and m_current
        // is kept.
        if (const Check refusal = m_book.remove(m_current->sno, m_current->version)) {
            fillExpenseList();
            showRefusalAt(*refusal);
            return;
        }
        // Forgets the deleted expense first, so a second press of Delete finds no m_current and
        // does nothing.
        ClearAll();
        fillExpenseList();
        m_date->setFocus();
    });
}

// The dates and the head are passed even when their boxes are unticked; the two flags tell m_book
// which of them to apply.
ExpenseCriteria frmExpenses::criteria() const
{
    return {m_byDate->isChecked(), m_from->date(), m_to->date(), m_byHead->isChecked(),
            m_searchHead->currentText()};
}

void frmExpenses::ShowList()
{
    runReportingErrors(this, [this] {
        const BoundQuery query = m_book.searchQuery(criteria());
        GridModel *model = FillGrid(*m_state.db, query.sql, m_found, query.values);
        model->setAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        look::fitColumns(m_found, {600, 1200, 600, 1500, 2000, 1200});
        // Uses the same criteria as the query above, so the total matches the rows listed.
        m_foundTotal->setText(m_book.searchTotal(criteria()));
    });
}

void frmExpenses::PrintReport()
{
    // Built from the criteria as they are now, not from the grid, so Show List need not be pressed
    // first.
    look::showReport(this, m_book.report(criteria(), m_printHeading), m_state);
}

void frmExpenses::fillHeadLists()
{
    FillCombo(*m_state.db, ExpenseBook::headListQuery(), m_head, true, false);
    FillCombo(*m_state.db, ExpenseBook::searchHeadListQuery(), m_searchHead, true, false);
}

void frmExpenses::fillHeadGrid()
{
    // The same query that fills the entry tab's head box; EditHead and DeleteHead rely on its
    // first column being the number and its second the name.
    FillGrid(*m_state.db, ExpenseBook::headListQuery(), m_heads);
    look::fitColumns(m_heads, {1000, 3000});
}

void frmExpenses::SaveHead()
{
    runReportingErrors(this, [this] {
        // One call serves both cases: the read-only number is either the proposed next one, left
        // by a clear, or that of a head loaded with EditHead.
        if (const Check refusal =
                m_book.saveHead(m_headId->text().toLongLong(), m_headName->text())) {
            showRefusalAt(*refusal);
            return;
        }
        fillHeadGrid();
        m_headClear->setFocus();
    });
}

void frmExpenses::ClearHead()
{
    runReportingErrors(this, [this] {
        // Replaces the number of a head that was being edited, so the next Save no longer goes to
        // that head.
        m_headId->setText(QString::number(m_book.nextHeadNumber()));
        m_headName->clear();
        fillHeadGrid();
    });
    m_headName->setFocus();
}

void frmExpenses::EditHead(int row)
{
    const GridModel *model = modelOf(m_heads);
    if (!m_state.rights(ExpensesSection).edit || !model || model->rowCount() == 0)
        return;
    // Taken straight from the grid without asking the database, unlike EditExpense. Columns count
    // from 1 here, while rows count from 0.
    m_headId->setText(toText(model->value(row, 1)));
    m_headName->setText(toText(model->value(row, 2)));
    m_headName->setFocus();
}

void frmExpenses::DeleteHead()
{
    const GridModel *model = modelOf(m_heads);
    // A current row is required because currentRow falls back to row 0: without this test, Delete
    // with nothing chosen would offer to remove the first head.
    if (!m_state.rights(ExpensesSection).remove || !model || model->rowCount() == 0 ||
        !m_heads->currentIndex().isValid())
        return;
    // Read before the question, so the answer applies to the head that was current when Delete was
    // pressed.
    const qint64 code = toWhole(model->value(currentRow(m_heads), 1));
    runReportingErrors(this, [&] {
        if (!askQuestion(this, QStringLiteral("Are you sure to delete this record?"),
                         QStringLiteral("Expenses"), false))
            return;
        if (const Check refusal = m_book.removeHead(code)) {
            showRefusalAt(*refusal);
            return;
        }
        // Refills the grid without the deleted head and proposes a number afresh, in case the
        // deleted one was still in the boxes.
        ClearHead();
    });
}

} // namespace celvano
