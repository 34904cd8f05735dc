// The deposit, withdrawal and statement tabs of the bank screen.
#include "accounts/screens/frmBank.h"

#include "foundation/Amounts.h"
#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Routines.h"
#include "foundation/screens/GridExport.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ReportPreview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace celvano {

namespace {

// The first width goes to column 1, so column 0 keeps its own. A twip is 1/1440 inch: 600 makes a
// column about 0.42 inch wide.
void setWidths(QTableView *grid, std::initializer_list<int> twips)
{
    int column = 1;
    for (int width : twips)
        setColumnWidthTwips(grid, column++, width);
}

// Column numbers count as in setWidths, so the first data column is 1.
void alignAmounts(GridModel *model, std::initializer_list<int> columns)
{
    for (int column : columns)
        model->setAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

// Runs after changes to entries as well as to banks. LoadBank reads columns 1 to 5 of this grid by
// number, so the order of the query's columns matters there too.
void frmBank::fillBankGrid()
{
    const BoundQuery query = BankAccounts::bankGridQuery();
    GridModel *model = FillGrid(*m_state.db, query.sql, m_bankGrid, query.values);
    setWidths(m_bankGrid, {600, 2500, 1700, 1700, 1700, 1200});
    model->setAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
}

// Filling the list does not emit activated, so chooseBank is called here to bring m_bank, the
// headings and the grids into line with the item now shown.
void frmBank::fillBankList(EntryPage &page)
{
    const BoundQuery banks = BankAccounts::bankChoiceQuery();
    FillCombo(*m_state.db, banks.sql, page.banks, true, false, banks.values);
    chooseBank(page);
}

// The bank's code is taken out of the item's text by bankCodeOf, so the text of the list must keep
// the form that function reads.
void frmBank::chooseBank(EntryPage &page)
{
    // An empty list leaves bank 1, which saving then finds missing.
    m_bank = page.banks->count() > 0 ? bankCodeOf(page.banks->currentText()) : 1;
    // Both pages get the heading because they share m_bank, whichever page's list was used.
    for (EntryPage &each : m_pages)
        each.heading->setText(page.banks->currentText());
    refreshBank();
}

// Fills both entry grids for m_bank, each with its own kind, and shows one balance on both, since
// a deposit or a withdrawal moves the same figure.
void frmBank::refreshBank()
{
    const QString balance = m_accounts.currentBalanceText(m_bank);
    for (EntryPage &page : m_pages) {
        const BoundQuery query =
            BankAccounts::entriesQuery(m_state.db->dialect(), m_bank, page.kind);
        GridModel *model = FillGrid(*m_state.db, query.sql, page.grid, query.values);
        setWidths(page.grid, {800, 1500, 3800, 1500, 1500});
        alignAmounts(model, {4, 5});
        page.balance->setText(balance);
    }
}

// With an entry of bank 3 loaded and bank 5 then chosen, this gives false. Choosing bank 3 again
// on the same tab makes it true once more, because chooseBank leaves held and heldBank alone.
bool frmBank::holdsEntry(const EntryPage &page) const
{
    // An entry loaded before another bank was chosen is not one of this bank's: saving
    // adds the boxes to the bank chosen now.
    return page.held && page.heldBank == m_bank;
}

// The boxes keep their text and the page keeps its old version, so the entry has to be loaded
// again before a change carries the current edit count. The refusal is taken by value because its
// focus is replaced by the grid.
void frmBank::refuseChangedMeanwhile(EntryPage &page, Refusal refusal)
{
    refreshBank();
    fillBankGrid();
    refusal.focus = page.grid->objectName();
    refuse(refusal);
}

// Reads the amount first, then saves the boxes as a new entry or as a change to the held one, and
// finally takes over the number and version that come back.
void frmBank::SaveEntry(EntryPage &page)
{
    runReportingErrors(this, [&] {
        double amount = 0;
        if (const Check refused = readAmount(page.amount->text(), QStringLiteral("Amount"), amount,
                                             page.amount->objectName())) {
            refuse(*refused);
            return;
        }
        // Worked out once, so that the version and the NumberUse below agree: a held entry goes
        // with its edit count, a new one with 0.
        const bool held = holdsEntry(page);
        BankEntry entry{page.kind,
                        page.number->text().trimmed().toLongLong(),
                        m_bank,
                        page.date->date(),
                        page.details->toPlainText(),
                        amount,
                        held ? page.version : 0};
        if (const Check refused =
                m_accounts.saveEntry(entry, held ? NumberUse::Held : NumberUse::Proposed)) {
            // One another computer changed or deleted meanwhile: the list shows it as it is.
            if (refused->focus == page.grid->objectName()) {
                refuseChangedMeanwhile(page, *refused);
                return;
            }
            // Without a number the box opens so that one can be typed.
            if (refused->focus == page.number->objectName())
                page.number->setReadOnly(false);
            refuse(*refused);
            return;
        }
        // The number stays: saving again changes the entry just saved.
        page.number->setText(QString::number(entry.number));
        page.number->setReadOnly(true);
        // These three make the saved entry the held one. Without the new version, a second save
        // would carry the edit count from before this one.
        page.held = true;
        page.heldBank = m_bank;
        page.version = entry.version;
        refreshBank();
        fillBankGrid();
        page.details->setFocus();
    });
}

// Needs the edit right and a filled grid, else nothing happens. The row only supplies the entry
// number, from column 1; the other values come from the database.
void frmBank::LoadEntry(EntryPage &page, int row)
{
    const auto *model = qobject_cast<GridModel *>(page.grid->model());
    if (!model || model->rowCount() == 0 || !m_state.rights(BankSection).edit)
        return;
    runReportingErrors(this, [&] {
        // Loaded as it is stored now, with the edit count a change will carry.
        const std::optional<BankEntry> loaded =
            m_accounts.entry(m_bank, toWhole(model->value(row, 1)));
        if (!loaded) {
            showError(this,
                      QStringLiteral("This entry was deleted on another computer: it is no "
                                     "longer in the list."),
                      QStringLiteral("Bank Ledger"));
            refreshBank();
            fillBankGrid();
            return;
        }
        // The date is not brought back: a changed entry keeps its own.
        page.number->setText(QString::number(loaded->number));
        page.details->setPlainText(loaded->details);
        // Writes the shortest plain decimal that reads back as the same number, without grouping
        // or exponent: 1500.50 becomes 1500.5, and ten million becomes 10000000.
        page.amount->setText(
            QLocale::c().toString(loaded->amount, 'f', QLocale::FloatingPointShortest));
        page.number->setReadOnly(true);
        page.held = true;
        page.heldBank = m_bank;
        page.version = loaded->version;
        page.details->setFocus();
    });
}

// The question comes before anything is changed, and the version goes with the request so that
// removeEntry can compare it.
void frmBank::DeleteEntry(EntryPage &page)
{
    // Only an entry the page holds (loaded, or just saved) is deleted, as it was then.
    if (!holdsEntry(page))
        return;
    if (!askQuestion(this, QStringLiteral("Are you sure to delete the Entry?"), QString(), false))
        return;
    runReportingErrors(this, [&] {
        if (const Check refused = m_accounts.removeEntry(
                m_bank, page.number->text().trimmed().toLongLong(), page.version)) {
            // Any refusal of a delete is handled as a change made meanwhile, so the lists are read
            // again before it is shown.
            refuseChangedMeanwhile(page, *refused);
            return;
        }
        // The boxes keep their text. With held off, a second Delete does nothing and a Save passes
        // NumberUse::Proposed.
        page.held = false;
        refreshBank();
        fillBankGrid();
    });
}

// With no banks in the list the code is 0, not the 1 that chooseBank falls back on. The type is
// All unless one of the other two buttons is checked.
StatementCriteria frmBank::criteria() const
{
    StatementCriteria c;
    c.bank = m_reportBanks->count() > 0 ? bankCodeOf(m_reportBanks->currentText()) : 0;
    c.from = m_from->date();
    c.to = m_to->date();
    c.type = m_deposits->isChecked()      ? StatementType::Deposits
             : m_withdrawals->isChecked() ? StatementType::Withdrawals
                                          : StatementType::All;
    return c;
}

void frmBank::ShowList()
{
    runReportingErrors(this, [this] {
        const BoundQuery query = BankAccounts::statementQuery(m_state.db->dialect(), criteria());
        GridModel *model = FillGrid(*m_state.db, query.sql, m_statement, query.values);
        setWidths(m_statement, {800, 1500, 4500, 1500, 1500, 1500});
        const std::vector<SheetAlign> aligns = BankAccounts::statementAlignments();
        // The alignments count from 0 and the grid's data columns from 1, so element 3 sets column
        // 4.
        for (size_t c = 0; c < aligns.size(); ++c)
            if (aligns[c] == SheetAlign::Right)
                alignAmounts(model, {int(c) + 1});
    });
}

// The criteria are read from the controls at this moment, so a date changed since the last Show
// List counts in the report.
void frmBank::PrintStatement()
{
    const QString bankText = m_reportBanks->count() > 0 ? m_reportBanks->currentText() : QString();
    runReportingErrors(this, [&] {
        try {
            ShowReport(m_accounts.statementReport(criteria(), bankText, m_printHeading),
                       *m_state.db, ReportHeading::of(m_state), this);
        } catch (const ReportError &e) {
            showError(this, e.text(), QStringLiteral("Report"));
        }
    });
}

void frmBank::ExportStatement()
{
    const StatementCriteria c = criteria();
    // Takes what follows the first run of five spaces in the item's text: "3     Main" gives
    // "Main". A text without that run gives an empty string, and the title then says "Bank".
    QString bank = m_reportBanks->currentText().section(QStringLiteral("     "), 1).trimmed();
    if (bank.isEmpty())
        bank = QStringLiteral("Bank");
    // Formatted with the English locale below, so the month in the title is spelled alike on every
    // computer, as in 05-Mar-2024.
    const QString day = QStringLiteral("dd-MMM-yyyy");
    const QLocale english(QLocale::English);
    exportGrid(this, m_statement,
               QStringLiteral("%1 statement %2 to %3")
                   .arg(bank, english.toString(c.from, day), english.toString(c.to, day)),
               m_progress);
}

} // namespace celvano
