/*
 * Builds one criteria-and-list screen for either side of the trade from that side's info record,
 * and turns the ticked boxes into criteria for the grid, the totals and the printed report.
 * ClearAll fills the lists and proposes the period and numbers, at opening and again when a kind
 * other than sales with returns is clicked. Show List and Report each read the criteria afresh, so
 * a print follows the boxes as they stand, not the list last shown. The constructor must tick a
 * kind before it calls ClearAll, because the proposed number range depends on it.
 */
#include "reports/screens/TradeReportScreen.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/screens/FirstFocus.h"
#include "foundation/screens/GridExport.h"
#include "foundation/screens/Grids.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ReportPreview.h"
#include "foundation/screens/ScreenConventions.h"
#include "foundation/screens/ScreenLook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace celvano {

namespace {

// Widens the screen's frame with its window, from the least width up to `most`.
class FollowWidth : public QObject
{
public:
    // The filter is a child of the frame and is deleted with it. It watches the frame's parent, so
    // the frame must already have one when this is made.
    FollowWidth(QWidget *frame, int least, int most)
        : QObject(frame), m_frame(frame), m_least(least), m_most(most)
    {
        frame->parentWidget()->installEventFilter(this);
    }

protected:
    // The frame gets its parent's width less 24 pixels, held within the two bounds. With 1000 and
    // 1320, a parent of 1200 gives 1176, one of 900 gives 1000 and one of 1500 gives 1320. Show
    // counts as well as Resize, so the width is set at the first display too.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_frame->setFixedWidth(
                std::clamp(m_frame->parentWidget()->width() - 24, m_least, m_most));
        // False lets the event go on to the parent, which still has to handle its own resizing.
        return false;
    }

private:
    QWidget *m_frame;
    int m_least, m_most;
};

// Narrows the company, model and name columns (grid columns 3 to 5) as far as the
// others need for every column to show without scrolling sideways.
void fitIntoView(QTableView *grid)
{
    int total = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        total += grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
    // The scroll bar's width is set aside even while the bar is hidden, so the columns still fit
    // when a longer list brings it up.
    const int room = grid->viewport()->width() - grid->verticalScrollBar()->sizeHint().width();
    const int texts = grid->columnWidth(3) + grid->columnWidth(4) + grid->columnWidth(5);
    if (total <= room || texts == 0)
        return;
    // The overflow is taken from the three text columns in proportion. With a total of 1100, room
    // for 1000 and texts of 400, keep is 1 - 100/400 = 0.75, so each loses a quarter. None shrinks
    // below half in one call, so a very narrow view can still scroll sideways.
    const double keep = std::max(0.5, 1.0 - double(total - room) / texts);
    for (int c = 3; c <= 5; ++c)
        grid->setColumnWidth(c, int(grid->columnWidth(c) * keep));
}

// Negative zero compares equal to 0 and is swapped for plain zero before formatting; 12.5 becomes
// "12.50".
QString amountText(double value)
{
    return QString::number(value == 0 ? 0.0 : value, 'f', 2); // never "-0.00"
}

} // namespace

// The initialisers already dereference state.db, so the database must be set before the screen is
// made. The state is kept by reference and must outlive the screen.
TradeReportScreen::TradeReportScreen(AppState &state, TradeSide side, QWidget *parent)
    : QWidget(parent), m_state(state), m_info(tradeSide(side)), m_report(*state.db, side)
{
    setObjectName(m_info.name);
    setWindowTitle(m_info.caption);
    setWindowIcon(glyphIcon(Glyph::Report));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mainFrame"));
    frame->setStyleSheet(look::frameStyle());
    auto *criteriaBox = new QGroupBox(QStringLiteral("Criteria"), frame);

    auto *kinds = new QButtonGroup(this);
    auto *kindRow = new QVBoxLayout;
    // Button i stands for entry i of the side's kinds, which is how kind() reads it back, so
    // kindNames and kinds must keep the same order and length. Object names count from one: the
    // first button is Option1.
    for (qsizetype i = 0; i < m_info.kindNames.size(); ++i) {
        auto *option = new QRadioButton(m_info.kindNames.at(i), criteriaBox);
        option->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        kinds->addButton(option, int(i));
        kindRow->addWidget(option);
        m_kinds.push_back(option);
    }
    // One kind has to be ticked from the start, because ClearAll below asks for the number range
    // of the ticked kind.
    m_kinds.front()->setChecked(true);

    const auto check = [criteriaBox](const char *name, const QString &caption) {
        auto *box = new QCheckBox(caption, criteriaBox);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    const auto dateBox = [criteriaBox](const char *name) {
        auto *box = new QDateEdit(QDate::currentDate(), criteriaBox);
        box->setObjectName(QString::fromLatin1(name));
        box->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
        box->setCalendarPopup(true);
        return box;
    };
    const auto list = [criteriaBox](const char *name) {
        auto *box = new QComboBox(criteriaBox);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumWidth(200);
        box->setMaximumWidth(260);
        screen::chooseOnly(box);
        return box;
    };
    const auto numberBox = [criteriaBox](const char *name) {
        auto *box = new QLineEdit(criteriaBox);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaximumWidth(90);
        screen::digitsOnly(box);
        return box;
    };
    m_byDate = check("Check1", QStringLiteral("Date"));
    m_from = dateBox("DTP1");
    m_to = dateBox("DTP2");
    m_byCompany = check("Check2", QStringLiteral("Company"));
    m_company = list("Combo1");
    m_byParty = check("Check3", m_info.partyCaption);
    m_party = list("Combo2");
    m_byNumber = check("Check4", m_info.numberCaption);
    m_fromNo = numberBox("Text1");
    m_toNo = numberBox("Text2");
    m_showList = look::button("cmdShowList", QStringLiteral("Show &List"), criteriaBox);
    m_print = look::button("cmdReport", QStringLiteral("&Report"), criteriaBox);
    m_export = look::button("cmdExcel", QStringLiteral("to Excel"), criteriaBox);
    m_export->setToolTip(QStringLiteral("Write the list shown to a spreadsheet workbook"));
    auto *close = look::button("cmdClose", QStringLiteral("&Close"), criteriaBox);

    auto *criteria = new QGridLayout(criteriaBox);
    criteria->setVerticalSpacing(6);
    int row = 0;
    criteria->addLayout(kindRow, row++, 0, 1, 2);
    // Lays out one criterion: the tick box across both columns, then a row for each field beneath
    // it. A null second field leaves out the last row. The row counter is captured by reference,
    // so each call continues below the one before.
    const auto pair = [&](QCheckBox *box, const QString &first, QWidget *a, const QString &second,
                          QWidget *b) {
        criteria->addWidget(box, row++, 0, 1, 2);
        criteria->addWidget(new QLabel(first, criteriaBox), row, 0);
        criteria->addWidget(a, row++, 1);
        if (b) {
            criteria->addWidget(new QLabel(second, criteriaBox), row, 0);
            criteria->addWidget(b, row++, 1);
        }
    };
    pair(m_byDate, QStringLiteral("From"), m_from, QStringLiteral("To"), m_to);
    pair(m_byCompany, QString(), m_company, {}, nullptr);
    pair(m_byParty, QString(), m_party, {}, nullptr);
    pair(m_byNumber, QStringLiteral("From"), m_fromNo, QStringLiteral("To"), m_toNo);
    // This empty row takes all the spare height and keeps the buttons at the bottom of the box.
    criteria->setRowStretch(row++, 1);
    criteria->addWidget(m_showList, row++, 0, 1, 2);
    criteria->addWidget(m_print, row++, 0, 1, 2);
    criteria->addWidget(m_export, row++, 0, 1, 2);
    criteria->addWidget(close, row++, 0, 1, 2);
    criteriaBox->setFixedWidth(270);

    m_grid = look::listGrid("MSF", frame);
    m_grid->setTabKeyNavigation(false); // Tab goes on to the criteria, not from cell to cell
    m_quantity = look::totalLabel("lblQty", frame);
    m_net = look::totalLabel("lblNet", frame);
    m_profit = look::totalLabel("lblProfit", frame);
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    for (auto [caption, label] : {std::pair{"Qty:", m_quantity}, std::pair{"Total:", m_net},
                                  std::pair{"Profit:", m_profit}}) {
        // On the purchase side the profit label is hidden, not left out, because showTotals writes
        // to all three labels on either side.
        if (label == m_profit && side == TradeSide::Purchase) {
            label->hide();
            continue;
        }
        totals->addWidget(new QLabel(QString::fromLatin1(caption), frame));
        totals->addWidget(label);
    }
    auto *right = new QVBoxLayout;
    right->addWidget(look::headingLabel(m_info.caption, frame));
    right->addWidget(m_grid, 1);
    right->addLayout(totals);

    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->addWidget(criteriaBox);
    layout->addLayout(right, 1);
    look::placeFrame(frame, 1000, 520);
    // Installed last, so that the frame has its width before it is centred.
    new FollowWidth(frame, 1000, 1320);
    screen::applyConventions(this);
    screen::focusWhenShown(this, m_kinds.front());

    // A ticked box enables its fields; at opening only the period is ticked.
    const auto follow = [](QCheckBox *box, std::initializer_list<QWidget *> list) {
        // The widgets are copied into a vector because the array behind an initializer_list is
        // gone once the call ends, while this handler runs at every later toggle.
        const auto enable = [fields = std::vector<QWidget *>(list)](bool on) {
            for (QWidget *w : fields)
                w->setEnabled(on);
        };
        connect(box, &QCheckBox::toggled, box, enable);
        // toggled is sent only when the tick changes, so the opening state has to be applied by
        // hand.
        enable(box->isChecked());
    };
    m_byDate->setChecked(true);
    follow(m_byDate, {m_from, m_to});
    follow(m_byCompany, {m_company});
    follow(m_byParty, {m_party});
    follow(m_byNumber, {m_fromNo, m_toNo});

    // Choosing a kind proposes its numbers again; sales with returns keep what is set.
    for (size_t i = 0; i < m_kinds.size(); ++i)
        if (m_info.kinds.at(qsizetype(i)) != TradeKind::SaleAndReturn)
            connect(m_kinds[i], &QRadioButton::clicked, this,
                    [this] { runReportingErrors(this, [this] { ClearAll(); }); });
    connect(m_showList, &QPushButton::clicked, this, &TradeReportScreen::ShowList);
    connect(m_print, &QPushButton::clicked, this, &TradeReportScreen::Report);
    connect(m_export, &QPushButton::clicked, this, [this] {
        exportGrid(this, m_grid,
                   QStringLiteral("%1 %2 to %3")
                       .arg(m_info.caption, m_from->date().toString(QStringLiteral("dd-MMM-yyyy")),
                            m_to->date().toString(QStringLiteral("dd-MMM-yyyy"))));
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    showTotals({});
    // Run under the error reporter, so that a database failure while the lists are filled is
    // reported and does not leave the constructor as an exception.
    runReportingErrors(this, [this] { ClearAll(); });
}

TradeReportScreen::~TradeReportScreen() = default;

// The button group lets only one button be ticked, so the first match is the answer. The first
// kind stands in if none is ticked.
TradeKind TradeReportScreen::kind() const
{
    for (size_t i = 0; i < m_kinds.size(); ++i)
        if (m_kinds[i]->isChecked())
            return m_info.kinds.at(qsizetype(i));
    return m_info.kinds.front();
}

// Resets what the fields hold but leaves the tick boxes and the chosen kind alone. When it runs
// from a click on a kind, that button is already ticked, so kind() gives the new choice.
void TradeReportScreen::ClearAll()
{
    m_fromNo->clear();
    m_toNo->clear();
    Database &db = *m_state.db;
    // The company list is the same for both sides; the party list comes from m_report, which knows
    // its side.
    FillCombo(db, TradeReport::companyListQuery(), m_company, true, false);
    FillCombo(db, m_report.partyListQuery(), m_party, true, false);
    const QDate today = QDate::currentDate();
    // The period runs from the first of the current month to today, so on the first of a month
    // both boxes show the same day.
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(today);
    const NumberRange range = m_report.numberRange(kind());
    m_fromNo->setText(QString::number(range.from));
    m_toNo->setText(QString::number(range.to));
    // The flag is kept until the next ClearAll, so a setting changed in the meantime shows in
    // print only after that.
    m_printHeading = SettingsStore(db).headingFlag(m_info.heading);
    // One right governs all three buttons, the export to Excel included.
    const bool reports = m_state.rights(m_info.rights).reports;
    m_showList->setEnabled(reports);
    m_print->setEnabled(reports);
    m_export->setEnabled(reports);
}

// Fields of a criterion that is not ticked keep the defaults of TradeCriteria. The method is not
// const because it may change a tick box.
TradeCriteria TradeReportScreen::criteria()
{
    // Unticking also sends toggled, which disables the list beside the box, so the screen shows
    // which criteria were really used.
    for (auto [box, list] : {std::pair{m_byCompany, m_company}, std::pair{m_byParty, m_party}})
        if (box->isChecked() && list->count() == 0)
            box->setChecked(false);
    TradeCriteria c;
    c.kind = kind();
    if (m_byDate->isChecked()) {
        c.from = m_from->date();
        c.to = m_to->date();
    }
    if (m_byCompany->isChecked()) {
        // A text without a readable code gives 0 here and raises no error.
        c.company = TradeReport::codeOfListText(m_company->currentText()).value_or(0);
        c.companyText = m_company->currentText();
    }
    if (m_byParty->isChecked()) {
        c.party = TradeReport::codeOfListText(m_party->currentText()).value_or(0);
        c.partyText = m_party->currentText();
    }
    if (m_byNumber->isChecked()) {
        // An empty box reads as 0, which is what toLongLong returns for text it cannot convert.
        c.fromNumber = m_fromNo->text().toLongLong();
        c.toNumber = m_toNo->text().toLongLong();
    }
    return c;
}

// Quantities are rounded to whole numbers and amounts keep two decimals: 3 and 1250.5 show as "3"
// and "1250.50".
void TradeReportScreen::showTotals(const TradeTotals &totals)
{
    m_quantity->setText(QString::number(totals.quantity, 'f', 0));
    m_net->setText(amountText(totals.net));
    m_profit->setText(amountText(totals.profit));
}

// The criteria are taken once and serve both the list and the totals, so the figures below the
// grid describe the same lines. The totals come from m_report and are not added up from the rows
// shown.
void TradeReportScreen::ShowList()
{
    runReportingErrors(this, [this] {
        const TradeCriteria c = criteria();
        const BoundQuery query = m_report.list(c);
        GridModel *model = FillGrid(*m_state.db, query.sql, m_grid, query.values);
        const bool sale = m_info.side == TradeSide::Sale;
        // The sale list has one column more than the purchase list, hence the upper bound of 9
        // against 8 and the extra width below.
        for (int column = 6; column <= (sale ? 9 : 8); ++column)
            model->setAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        if (sale)
            look::fitColumns(m_grid, {1100, 525, 2300, 1800, 2280, 660, 615, 750, 750});
        else
            look::fitColumns(m_grid, {1100, 525, 2300, 1800, 2280, 660, 615, 750});
        // This must follow fitColumns, because it narrows the widths set there; called earlier,
        // its work would be overwritten.
        fitIntoView(m_grid);
        showTotals(m_report.totals(c));
    });
}

// The purchase side leaves the preview and its failures to the shared helper. The sale side opens
// the preview itself, so that it can catch a failure and answer with its own message.
void TradeReportScreen::Report()
{
    const ReportRequest request = m_report.report(criteria(), m_printHeading);
    if (m_info.side == TradeSide::Purchase) {
        look::showReport(this, request, m_state);
        return;
    }
    // The sale report answers any failure with the advice about the paper.
    try {
        ShowReport(request, *m_state.db, ReportHeading::of(m_state), window());
    } catch (const std::exception &) {
        showInformation(this, QStringLiteral("Set Printer page to A4 and then Try."),
                        QStringLiteral("Printer Page Size"));
    }
}

} // namespace celvano
