/*
 * Shows the cash entries of a chosen period and of up to five chosen sources in three lists, with
 * a total for each and a net amount. The input boxes themselves hold the state: book() reads them
 * into a fresh CashBook whenever figures or a report are wanted, so no cached copy can fall out of
 * step with the screen. The constructor builds the widgets, connects the date and source boxes to
 * Recompute and then runs it once itself. The reports and the spreadsheet export likewise read the
 * dates at the moment of the click.
 */
#include "accounts/screens/frmCBook.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Display.h"
#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/GridExport.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenLook.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <tuple>

namespace celvano {

namespace {

// Widths in column order. The length of each list matters as well, because fillList uses it as the
// number of the column to align right; a column added to a query needs a width here too.
const std::initializer_list<int> PartyWidths = {600, 555, 1035, 400, 1180, 1570, 3560, 810};
const std::initializer_list<int> ExpenseWidths = {1065, 570, 1755, 5520, 800};

// Fills a list from its query (an empty one empties it) and sets its column widths.
void fillList(Database &db, QTableView *grid, const BoundQuery &query,
              std::initializer_list<int> widths)
{
    if (query.sql.isEmpty()) {
        // The cast yields null for a view whose model is absent or of another class, and then
        // there is nothing to clear.
        if (auto *model = qobject_cast<GridModel *>(grid->model()))
            model->clear();
        return;
    }
    GridModel *model = FillGrid(db, query.sql, grid, query.values);
    // With PartyWidths this is column 8 and with ExpenseWidths column 5, in both cases the last
    // column that is given a width.
    model->setAlignment(int(widths.size()), Qt::AlignRight | Qt::AlignVCenter);
    look::fitColumns(grid, widths);
}

QCheckBox *source(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    // Ticked before anything is connected, so a new screen starts with every source counted and
    // building the boxes runs no query.
    box->setChecked(true);
    return box;
}

} // namespace

// All widgets must exist before the first recompute: book() reads seven input boxes and Recompute
// writes to three grids and four labels, none of them checked for null. The input boxes are
// children of frame, and frame of this window, so Qt deletes them with it.
frmCBook::frmCBook(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("frmCBook"));
    setWindowTitle(QStringLiteral("Cash Book"));
    setWindowIcon(glyphIcon(Glyph::CashBook));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mainFrame"));
    frame->setStyleSheet(look::frameStyle());

    const auto dateBox = [frame](const char *name) {
        auto *box = new QDateEdit(QDate::currentDate(), frame);
        box->setObjectName(QString::fromLatin1(name));
        box->setDisplayFormat(DateFormat);
        box->setCalendarPopup(true);
        return box;
    };
    m_from = dateBox("Dt1");
    m_to = dateBox("Dt2");
    m_purchasePayments = source("chkPurchase", QStringLiteral("Purchase Payments"), frame);
    m_saleRecovery = source("chkSale", QStringLiteral("Sale Recovery"), frame);
    m_purchaseReturn = source("chkPReturn", QStringLiteral("Purchase Return"), frame);
    m_saleReturn = source("chkSReturn", QStringLiteral("Sale Return"), frame);
    m_expenses = source("chkExpenses", QStringLiteral("Expenses"), frame);
    auto *summary = look::button("cmdSummary", QStringLiteral("Summary Report"), frame);
    auto *detail = look::button("cmdDetail", QStringLiteral("Detail Report"), frame);
    auto *close = look::button("cmdClose", QStringLiteral("Close"), frame);

    auto *top = new QGridLayout;
    top->addWidget(look::headingLabel(QStringLiteral("Cash Book"), frame), 0, 0, 2, 1);
    top->addWidget(new QLabel(QStringLiteral("From"), frame), 0, 1);
    top->addWidget(m_from, 0, 2);
    top->addWidget(new QLabel(QStringLiteral("To"), frame), 1, 1);
    top->addWidget(m_to, 1, 2);
    top->addWidget(m_purchasePayments, 0, 3);
    top->addWidget(m_purchaseReturn, 1, 3);
    top->addWidget(m_saleRecovery, 0, 4);
    top->addWidget(m_saleReturn, 1, 4);
    top->addWidget(m_expenses, 0, 5);
    top->addWidget(summary, 0, 6);
    top->addWidget(detail, 1, 6);
    top->addWidget(close, 0, 7);
    top->setColumnStretch(0, 1);

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->setSpacing(4);
    layout->addLayout(top);
    // Each list under its caption, with its total on the right and a button that takes
    // the list to a spreadsheet workbook.
    const auto addList = [&](const char *grid, const QString &caption, const char *total,
                             const char *exportName) {
        auto *title = new QLabel(caption, frame);
        title->setStyleSheet(QStringLiteral("font-weight: 700; color: #0f3d63;"));
        auto *view = look::listGrid(grid, frame);
        auto *sum = look::totalLabel(total, frame);
        sum->setText(QStringLiteral("0"));
        auto *totalRow = new QHBoxLayout;
        totalRow->addWidget(title);
        totalRow->addStretch();
        totalRow->addWidget(new QLabel(QStringLiteral("Total:"), frame));
        totalRow->addWidget(sum);
        auto *toExcel = look::button(exportName, QStringLiteral("to Excel"), frame);
        toExcel->setToolTip(QStringLiteral("Write this list to a spreadsheet workbook"));
        totalRow->addWidget(toExcel);
        layout->addLayout(totalRow);
        const QString sheet = caption;
        // This handler outlives the constructor, so it captures view and sheet by value, while
        // addList itself may hold references because it is called only here.
        connect(toExcel, &QPushButton::clicked, this, [this, view, sheet] {
            QString name = sheet;
            // Turns the spaced caption into a plain word: "P U R C H A S E" becomes "PURCHASE",
            // then "P" plus "urchase". For January 2024 the title reads "Cash book Purchase
            // 01-Jan-2024 to 31-Jan-2024".
            name.remove(QLatin1Char(' '));
            name = name.left(1) + name.mid(1).toLower();
            exportGrid(this, view,
                       QStringLiteral("Cash book %1 %2 to %3")
                           .arg(name, m_from->date().toString(QStringLiteral("dd-MMM-yyyy")),
                                m_to->date().toString(QStringLiteral("dd-MMM-yyyy"))));
        });
        layout->addWidget(view, 1);
        return std::pair{view, sum};
    };
    // addList returns the grid and its total label as a pair, and tie stores both members in one
    // step. The order of the three calls is the order of the lists down the window.
    std::tie(m_purchases, m_purchaseTotal) =
        addList("MSP", QStringLiteral("P U R C H A S E"), "lblPurchase", "cmdExcelP");
    std::tie(m_sales, m_saleTotal) =
        addList("MSS", QStringLiteral("S A L E"), "lblSale", "cmdExcelS");
    std::tie(m_spent, m_expenseTotal) =
        addList("MSE", QStringLiteral("E X P E N S E S"), "lblExpenses", "cmdExcelE");
    m_net = look::totalLabel("lblNet", frame);
    m_net->setText(QStringLiteral("0"));
    auto *netRow = new QHBoxLayout;
    netRow->addStretch();
    auto *netCaption = new QLabel(QStringLiteral("Net Amount:"), frame);
    netCaption->setStyleSheet(QStringLiteral("font-weight: 700;"));
    netRow->addWidget(netCaption);
    netRow->addWidget(m_net);
    layout->addLayout(netRow);
    look::placeFrame(frame, 1000, 420);
    screen::applyConventions(this);
    screen::focusWhenShown(this, m_from);

    // Recompute does not deal with errors itself, so the signals and the first fill all go through
    // this wrapper.
    const auto recompute = [this] { runReportingErrors(this, [this] { Recompute(); }); };
    for (QDateEdit *box : {m_from, m_to})
        connect(box, &QDateEdit::dateChanged, this, recompute);
    // Unlike toggled, clicked is not sent when code calls setChecked; such code would have to call
    // Recompute itself.
    for (QCheckBox *box :
         {m_purchasePayments, m_saleRecovery, m_purchaseReturn, m_saleReturn, m_expenses})
        connect(box, &QCheckBox::clicked, this, recompute);
    connect(summary, &QPushButton::clicked, this, &frmCBook::SummaryReport);
    connect(detail, &QPushButton::clicked, this, &frmCBook::DetailReport);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // No box has changed yet, so no signal would fill the lists. Both dates start as today, which
    // makes the first period a single day.
    recompute();
}

frmCBook::~frmCBook() = default;

CashBook frmCBook::book() const
{
    // The values are matched by position, and the five flags are all plain booleans: two of them
    // swapped would still compile but count the wrong source.
    return CashBook(*m_state.db, {m_from->date(), m_to->date()},
                    {m_purchasePayments->isChecked(), m_saleRecovery->isChecked(),
                     m_purchaseReturn->isChecked(), m_saleReturn->isChecked(),
                     m_expenses->isChecked()});
}

void frmCBook::Recompute()
{
    // One CashBook serves the lists and the totals, so they all describe the same period and
    // sources.
    const CashBook cash = book();
    Database &db = *m_state.db;
    fillList(db, m_purchases, cash.purchaseList(), PartyWidths);
    fillList(db, m_sales, cash.saleList(), PartyWidths);
    fillList(db, m_spent, cash.expenseList(), ExpenseWidths);
    const CashBookTotals totals = cash.totals();
    m_purchaseTotal->setText(QString::number(totals.purchase));
    m_saleTotal->setText(QString::number(totals.sale));
    m_expenseTotal->setText(QString::number(totals.expenses));
    m_net->setText(QString::number(totals.net()));
}

void frmCBook::SummaryReport()
{
    runReportingErrors(this, [this] { look::showReport(this, book().summaryReport(), m_state); });
}

void frmCBook::DetailReport()
{
    runReportingErrors(this, [this] {
        // An empty result means there is nothing to print, and the user is told so; the request
        // may be dereferenced only after this check.
        const std::optional<ReportRequest> request = book().detailReport();
        if (!request) {
            showRefusal(this, CashBook::nothingToPrint());
            return;
        }
        look::showReport(this, *request, m_state);
    });
}

} // namespace celvano
