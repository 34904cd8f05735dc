/*
 * Runs the account screen of one side: a party is looked up by code or name, its ledger is listed,
 * and a manual entry is typed or loaded from the list, then saved. fillParty starts a new entry
 * and loadEntry takes up an existing one; m_loaded with m_loadedParty tells save which of the two
 * it has, and m_saved blocks a second save until a party is filled in, an entry is loaded or the
 * screen is cleared. The new balance follows from the previous balance and the two amount boxes
 * whenever an amount changes.
 */
#include "accounts/screens/PartyAccounts.h"

#include "foundation/AppState.h"
#include "foundation/Display.h"
#include "foundation/Routines.h"
#include "foundation/Settings.h"
#include "foundation/report/ReportHeading.h"
#include "foundation/report/ReportLayout.h"
#include "foundation/screens/EntryScreenParts.h"
#include "foundation/screens/GridExport.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/PopupList.h"
#include "foundation/screens/ReportPreview.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenHost.h"
#include "foundation/screens/ScreenKeys.h"
#include "masterdata/Lookups.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace celvano {

using entry::amount;

namespace {
// The ledger shows its dates as the statements print them.
class DayDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        return dateText(value);
    }
};

// A code no party has: the ledger shows its headings only.
constexpr qint64 NoParty = 999124121;

Section sectionOf(PartySide kind)
{
    return kind == PartySide::Customer ? CustomerAccounts : SupplierAccounts;
}

QLabel *valueLabel(QWidget *parent, const char *objectName)
{
    QLabel *label = entry::caption(parent, "", objectName);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumHeight(24);
    return label;
}

// Sets the look only; buildScreen passes the two boxes that take input to screen::amountBox as
// well.
QLineEdit *amountBox(QWidget *parent, const char *objectName, const char *colour)
{
    QLineEdit *box = entry::box(parent, objectName);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(colour));
    QFont font = box->font();
    font.setPointSize(12);
    font.setBold(true);
    box->setFont(font);
    return box;
}
} // namespace

// Shows nothing, and gives no message, when the code belongs to no party. A ReportError is caught
// here to be shown under the title "Report"; other errors are left to runReportingErrors.
void showStatement(QWidget *screen, AppState &state, PartySide kind, qint64 party, bool withHeading,
                   const StatementPeriod &period)
{
    runReportingErrors(screen, [&] {
        const std::optional<ReportRequest> request =
            statementReport(*state.db, kind, party, withHeading, period);
        if (!request)
            return;
        try {
            ShowReport(*request, *state.db, ReportHeading::of(state), screen->window());
        } catch (const ReportError &e) {
            showError(screen, e.what(), "Report");
        }
    });
}

// buildScreen has to come first, as the later calls work on the widgets it creates. ClearAll keeps
// the code box, so that is emptied separately, and the ledger query for NoParty gives the grid its
// columns without rows.
PartyAccounts::PartyAccounts(AppState &state, ScreenHost &main, PartySide kind)
    : m_state(state), m_main(main), m_db(*state.db), m_kind(kind)
{
    const bool customer = kind == PartySide::Customer;
    setObjectName(customer ? "frmCustAcc" : "frmSuppAcc");
    setWindowTitle(customer ? "Customer Accounts" : "Supplier Accounts");
    buildScreen();
    ClearAll();
    m_code->clear();
    refreshLedger(NoParty);
    m_code->setFocus();
}

void PartyAccounts::buildScreen()
{
    using namespace entry;
    const bool customer = m_kind == PartySide::Customer;
    QFrame *frame = titledFrame(this, customer ? "Customer Ledger" : " Supplier Ledger");
    auto *columns = new QHBoxLayout;
    // The cast is not checked at run time: titledFrame has to return a frame whose layout is a
    // QVBoxLayout.
    static_cast<QVBoxLayout *>(frame->layout())->addLayout(columns, 1);

    auto *panel = new QGridLayout;
    columns->addLayout(panel);
    m_code = box(frame, "Text7", 120);
    m_sno = valueLabel(frame, "Label7");
    m_name = valueLabel(frame, "Label4");
    m_address = valueLabel(frame, "Label5");
    m_address->setWordWrap(true);
    m_prevBalance = valueLabel(frame, "Label6");
    m_details = box(frame, "Text10");
    m_details->setMinimumHeight(2 * m_details->sizeHint().height());
    m_recovery = amountBox(frame, "Text9", "#b9f6ca");
    m_payments = amountBox(frame, "Text11", "#ffcc80");
    m_newBalance = amountBox(frame, "Text12", "#fff59d");
    // The box only shows a result, so it can be neither typed in nor reached by Tab or click.
    m_newBalance->setReadOnly(true);
    m_newBalance->setFocusPolicy(Qt::NoFocus);
    const std::pair<const char *, QWidget *> fields[] = {{"Code", m_code},
                                                         {"S.No", m_sno},
                                                         {"Name", m_name},
                                                         {"Address", m_address},
                                                         {"Prev Bal", m_prevBalance},
                                                         {"Details", m_details},
                                                         {"Recovery", m_recovery},
                                                         {"Payments", m_payments},
                                                         {"New Bal", m_newBalance}};
    int row = 0;
    for (const auto &[text, widget] : fields) {
        panel->addWidget(caption(frame, text), row, 0);
        panel->addWidget(widget, row++, 1, 1, 3);
    }
    m_save = button(frame, "Save", "C1");
    m_clear = button(frame, "Clear", "C2");
    m_report = button(frame, "Report", "Command2");
    m_close = button(frame, "Close", "Command1");
    for (QPushButton *b : {m_save, m_clear, m_report, m_close})
        b->setMinimumWidth(80);
    buttonRow(panel, row++, 4, {m_save, m_clear, m_report, m_close});

    // The statement may be limited to a period.
    m_period = new QCheckBox("Statement for the period", frame);
    m_period->setObjectName("chkPeriod");
    panel->addWidget(m_period, row++, 0, 1, 4);
    m_from = new QDateEdit(QDate::currentDate().addMonths(-1), frame);
    m_to = new QDateEdit(QDate::currentDate(), frame);
    m_from->setObjectName("dtFrom");
    m_to->setObjectName("dtTo");
    for (QDateEdit *d : {m_from, m_to}) {
        d->setDisplayFormat(DateFormat);
        d->setCalendarPopup(true);
        d->setEnabled(false);
        // The two dates can be edited only while the box is ticked, and print reads them only
        // then.
        connect(m_period, &QCheckBox::toggled, d, &QWidget::setEnabled);
    }
    panel->addWidget(caption(frame, "From"), row, 0);
    panel->addWidget(m_from, row, 1);
    panel->addWidget(caption(frame, "To"), row, 2);
    panel->addWidget(m_to, row++, 3);
    // The ledger shown can be taken to a spreadsheet workbook.
    m_export = button(frame, "to Excel", "cmdExcel");
    m_export->setToolTip("Write the ledger shown to a spreadsheet workbook");
    panel->addWidget(m_export, row++, 3);
    panel->setRowStretch(row, 1);
    panel->setColumnMinimumWidth(1, 110);

    m_grid = new QTableView(frame);
    m_grid->setObjectName("MSCD");
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid has one column in front of those of the query, hence the 1 added to each
    // LedgerGridColumn here and below. The delegate belongs to the view, so it stays in place when
    // the ledger is filled again.
    m_grid->setItemDelegateForColumn(1 + LedgerDate, new DayDelegate(m_grid));
    columns->addWidget(m_grid, 1);
    m_popup = new PopupList(frame);
    m_popup->setObjectName("MSH");
    m_popup->setToolTip(customer ? "Select Customer" : "Select Supplier");

    for (QLineEdit *money : {m_recovery, m_payments})
        screen::amountBox(money);
    screen::applyConventions(this);
    screen::stepKeys(this, {m_save, m_report, m_clear, m_close});
    QWidget *const order[] = {m_code,  m_details, m_recovery, m_payments, m_save,
                              m_clear, m_report,  m_close,    m_period,   m_from,
                              m_to,    m_export,  m_grid};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Qt calls the filter installed last first, so this one sees the keys before any filter the
    // calls above may have put on the same widgets.
    for (QWidget *w : std::initializer_list<QWidget *>{m_code, m_recovery, m_payments, m_grid})
        w->installEventFilter(this);

    // textEdited fires for typing only, so setting the code from fillParty does not reopen the
    // list. The amounts use textChanged instead, so the new balance also follows values set by the
    // program.
    connect(m_code, &QLineEdit::textEdited, this, &PartyAccounts::searchWhileTyping);
    connect(m_recovery, &QLineEdit::textChanged, this, &PartyAccounts::updateNewBalance);
    connect(m_payments, &QLineEdit::textChanged, this, &PartyAccounts::updateNewBalance);
    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { loadEntry(index.row()); });
    connect(m_popup, &PopupList::chosen, this, [this](int r) {
        // The row is copied before the list closes, so filling in the party does not depend on
        // what the list still holds.
        const Row party = m_popup->row(r);
        m_popup->close();
        if (!party.isEmpty())
            fillParty(party);
    });
    connect(m_popup, &PopupList::escaped, this, [this] {
        m_popup->close();
        m_code->setFocus();
    });
    connect(m_save, &QPushButton::clicked, this, &PartyAccounts::save);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        ClearAll();
        m_code->setFocus();
    });
    connect(m_report, &QPushButton::clicked, this, &PartyAccounts::print);
    connect(m_export, &QPushButton::clicked, this, [this, customer] {
        exportGrid(this, m_grid,
                   QStringLiteral("%1 ledger %2 %3")
                       .arg(customer ? "Customer" : "Supplier", m_code->text().trimmed(),
                            m_name->text().trimmed()));
    });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void PartyAccounts::applyRights()
{
    const Rights &rights = m_state.rights(sectionOf(m_kind));
    m_save->setEnabled(rights.save);
    m_report->setEnabled(rights.reports);
    m_export->setEnabled(rights.reports);
}

// Clears the entry but leaves the code and the listed ledger. The heading setting and the user's
// rights are read again here, so a change to either takes effect at the next clear.
void PartyAccounts::ClearAll()
{
    // m_newBalance has to come after the two amounts: clearing those triggers updateNewBalance,
    // which writes a figure into it that must then be removed.
    for (QLineEdit *box : {m_details, m_recovery, m_payments, m_newBalance})
        box->clear();
    for (QLabel *label : {m_sno, m_name, m_address, m_prevBalance})
        label->clear();
    m_popup->close();
    m_loaded.reset();
    m_saved = false;
    const Heading heading =
        m_kind == PartySide::Customer ? Heading::CustomerAccounts : Heading::SupplierAccounts;
    m_printHeading = SettingsStore(m_db).headingFlag(heading);
    applyRights();
}

void PartyAccounts::refreshLedger(qint64 party)
{
    m_ledger = FillGrid(m_db, ledgerGridQuery(m_kind), m_grid, {party});
    // One width in twips for each column of ledgerGridQuery, in its order. A width of 0 hides
    // RefNo and Loc, but they stay in the model, where loadEntry reads Loc to recognise a
    // document's row.
    const int widths[] = {600, 1200, 3375, 1110, 975, 1065, 0, 0};
    for (int c = 0; c < 8; ++c) {
        setColumnWidthTwips(m_grid, c + 1, widths[c]);
        m_grid->setColumnHidden(c + 1, widths[c] == 0);
    }
    for (int c : {LedgerDue, LedgerLowers, LedgerBalance})
        m_ledger->setAlignment(c + 1, Qt::AlignRight | Qt::AlignVCenter);
    // The last columns are hidden: the details take the width left, not the balance.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    giveRestTo(m_grid, LedgerDetails + 1);
}

// Setting the text from code does not start the search as typing does, so the look-up is called
// directly.
void PartyAccounts::showParty(qint64 code)
{
    m_code->setText(QString::number(code));
    findParty();
}

// Settles the code box on Enter: one match is filled in at once, several open the list to choose
// from, none empties the party's fields.
void PartyAccounts::findParty()
{
    m_popup->close();
    const Rows rows = findAccountParties(m_db, m_kind, m_code->text());
    if (rows.size() == 1) {
        fillParty(rows.front());
    } else if (rows.size() > 1) {
        // The list is placed in its parent's coordinates, so the lower left corner of the code box
        // is translated to them first.
        m_popup->move(m_code->mapTo(m_popup->parentWidget(), QPoint(0, m_code->height())));
        m_popup->resize(560, 220);
        m_popup->open(rows);
    } else {
        emptyParty();
    }
}

// Only offers matches while the code is being typed; the party and entry on the screen stay until
// one is chosen or Enter is pressed. An empty box closes the list without a query.
void PartyAccounts::searchWhileTyping()
{
    const QString typed = m_code->text().trimmed();
    const Rows rows = typed.isEmpty() ? Rows() : findAccountParties(m_db, m_kind, typed);
    if (rows.empty()) {
        m_popup->close();
        return;
    }
    m_popup->move(m_code->mapTo(m_popup->parentWidget(), QPoint(0, m_code->height())));
    m_popup->resize(560, 220);
    m_popup->open(rows, false);
}

// Begins a new entry for the party: whatever was loaded is dropped and saving is allowed again.
void PartyAccounts::fillParty(const Row &party)
{
    const qint64 code = toWhole(party.value(PartyCode));
    m_code->setText(QString::number(code));
    m_name->setText(toText(party.value(PartyName)));
    m_address->setText(toText(party.value(PartyAddress)));
    m_prevBalance->setText(amount(toNumber(party.value(PartyBalance))));
    m_details->clear();
    m_recovery->setText("0");
    m_payments->setText("0");
    // Called explicitly because a box that already holds "0" sends no textChanged, and the new
    // balance would still be that of the party shown before.
    updateNewBalance();
    m_loaded.reset();
    m_saved = false;
    // Only a proposal: the save takes the number again.
    m_sno->setText(QString::number(nextEntryNumber(m_db, m_kind, code)));
    refreshLedger(code);
    m_details->setFocus();
}

void PartyAccounts::emptyParty()
{
    // The new balance is cleared after the amounts, whose change signals would otherwise fill it
    // again.
    for (QLineEdit *box : {m_recovery, m_payments, m_newBalance, m_details})
        box->clear();
    for (QLabel *label : {m_name, m_address, m_prevBalance})
        label->clear();
}

// Works from the texts on the screen, so the previous balance has to be in its label before this
// runs. The label sends no signal here: whoever changes it has to call this or change an amount
// afterwards.
void PartyAccounts::updateNewBalance()
{
    m_newBalance->setText(
        amount(balanceAfter(m_kind, readNumber(m_prevBalance->text()),
                            readNumber(m_recovery->text()), readNumber(m_payments->text()))));
}

// Returning true keeps a handled key from going any further, so Enter in the code box only looks
// up the party and Enter in the grid only loads the entry. Focus events are passed on in either
// case, since the boxes need them too.
bool PartyAccounts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_recovery || watched == m_payments)) {
        auto *box = static_cast<QLineEdit *>(watched);
        // Delayed until the current event is done: a mouse click gives the focus first and then
        // places the cursor, which would drop a selection made at once.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut &&
               (watched == m_recovery || watched == m_payments)) {
        // One entry is either a receipt or a charge, never both.
        if (readNumber(static_cast<QLineEdit *>(watched)->text()) != 0)
            (watched == m_recovery ? m_payments : m_recovery)->setText("0");
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == m_code && enter) {
            findParty();
            return true;
        }
        // Without a pick list open, Escape closes the screen.
        if (watched == m_code && key == Qt::Key_Escape && m_popup->isVisible()) {
            m_popup->close();
            return true;
        }
        // Typing leaves the focus in the code box, so Down is the way from there into the open
        // list.
        if (watched == m_code && key == Qt::Key_Down && m_popup->isVisible()) {
            m_popup->setFocus();
            return true;
        }
        if (watched == m_grid && enter) {
            loadEntry(m_grid->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Puts a manual entry on the screen to be changed. It is read again from the database by its
// number, not taken from the grid, so its key and edit count are current; if it or the party is
// gone, the screen stays as it was.
void PartyAccounts::loadEntry(int gridRow)
{
    if (m_kind == PartySide::Customer &&
        !m_main.checkRights([](const SectionRightsTable &r) { return r[CustomerAccounts].edit; },
                            QStringLiteral("User Rights")))
        return;
    // Enter in a grid without a current row arrives here as row -1 and ends at this test.
    if (!m_ledger || gridRow < 0 || gridRow >= m_ledger->rowCount())
        return;
    if (toWhole(m_ledger->value(gridRow, 1 + LedgerLoc)) != 0) {
        showError(this, "Invoice Record cannot be updated here.", "Invoice Record");
        m_grid->setFocus();
        return;
    }
    runReportingErrors(this, [&] {
        const qint64 party = qint64(readNumber(m_code->text()));
        const std::optional<ManualEntry> e =
            manualEntry(m_db, m_kind, party, toWhole(m_ledger->value(gridRow, 1 + LedgerSno)));
        const std::optional<Row> found = accountParty(m_db, m_kind, party);
        if (!e || !found)
            return;
        m_loaded = e;
        m_loadedParty = party;
        m_saved = false;
        m_sno->setText(QString::number(e->sno));
        m_details->setText(e->details);
        m_recovery->setText(amount(e->recovery));
        m_payments->setText(amount(e->payments));
        // The balance before the entry, as it was when the entry was made.
        m_prevBalance->setText(
            amount(balanceAfter(m_kind, e->balance, -e->recovery, -e->payments)));
        // Set last of the figures, because filling the two amounts above recalculated this box
        // from a previous balance that was not yet the entry's own.
        m_newBalance->setText(amount(e->balance));
        m_name->setText(toText(found->value(PartyName)));
        m_address->setText(toText(found->value(PartyAddress)));
        m_details->setFocus();
    });
}

// Checks run in the order of the fields and stop at the first failure with the focus on the field
// to correct. The write and the refresh that follows it run under runReportingErrors, whose result
// tells whether they went through.
void PartyAccounts::save()
{
    // The entry on the screen is in the ledger already: saving it again would count
    // its money twice.
    if (m_saved) {
        showInformation(this, "Record already saved.", "Save");
        m_clear->setFocus();
        return;
    }
    const std::optional<Row> party =
        m_code->text().trimmed().isEmpty()
            ? std::nullopt
            : accountParty(m_db, m_kind, qint64(readNumber(m_code->text())));
    // An entry is kept only for an account party that exists.
    if (!party) {
        showError(this, "Enter Code Please.", "Code");
        m_code->setFocus();
        return;
    }
    if (m_details->text().trimmed().isEmpty()) {
        showError(this, "Enter Details", "Details");
        m_details->setFocus();
        return;
    }
    // The key and version stay 0 here, which means a new entry; they are filled in below only for
    // a loaded one.
    ManualEntry entry{qint64(readNumber(m_sno->text())), m_details->text().trimmed(),
                      readNumber(m_recovery->text()), readNumber(m_payments->text())};
    if (entry.recovery == 0 && entry.payments == 0) {
        showError(this, "Enter Amount please.", "Amount");
        m_recovery->setFocus();
        return;
    }
    const qint64 code = toWhole(party->value(PartyCode));
    // Only an entry loaded from this party's ledger is changed; anything else is new.
    const bool adding = !(m_loaded && m_loadedParty == code);
    if (!adding) {
        entry.entryId = m_loaded->entryId;
        entry.version = m_loaded->version;
    }
    const bool done = runReportingErrors(this, [&] {
        const SavedEntry saved =
            saveManualEntry(m_db, m_kind, code, entry, QDate::currentDate(), m_state.CurrentUserId);
        m_sno->setText(QString::number(saved.sno));
        // The balances as the ledger has them now: another counter may have taken money
        // from the same party since it was loaded.
        if (adding) {
            // The previous balance is worked back from the stored one: a customer now at 700 after
            // a recovery of 300 gives 700 - (-300) = 1000. This is not done for a changed entry,
            // because saved.balance is the party's balance after all its entries, not the one
            // after this entry.
            m_prevBalance->setText(
                amount(saved.balance - balanceAfter(m_kind, 0, entry.recovery, entry.payments)));
            updateNewBalance();
        }
        m_loaded.reset();
        // Set before the ledger is redrawn: the entry is stored by now, and an error in the redraw
        // must not open the way to saving it twice.
        m_saved = true;
        refreshLedger(code);
        showInformation(this, "Record Saved.", "Save");
        m_clear->setFocus();
    });
    // Refused because another computer changed the entry: the ledger shows it as it is.
    if (!done)
        refreshLedger(code);
}

void PartyAccounts::print()
{
    if (m_code->text().trimmed().isEmpty())
        return;
    StatementPeriod period;
    if (m_period->isChecked())
        period = {m_from->date(), m_to->date()};
    // Without a period both dates are invalid and compare as equal, so the test lets them pass.
    if (period.from > period.to) {
        showError(this, "The period ends before it begins.", "Report");
        m_from->setFocus();
        return;
    }
    // The heading choice is the one ClearAll read last, not the setting at the moment of printing.
    showStatement(this, m_state, m_kind, qint64(readNumber(m_code->text())), m_printHeading,
                  period);
}

} // namespace celvano
