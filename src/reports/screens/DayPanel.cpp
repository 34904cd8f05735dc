/*
 * Shows the day's trade at a glance: boxes of figures, the models sold most and a bar chart of
 * recent sales, with a button for the day report. The constructor builds the widgets empty and
 * files the value labels by name; refresh() then reads the figures together and display() puts
 * them into labels and chart. A commit marks the figures stale and starts a timer, whose end
 * refreshes a visible panel, while a hidden one catches up when it is shown.
 */
#include "reports/screens/DayPanel.h"

#include "foundation/AppState.h"
#include "foundation/CommitNotices.h"
#include "foundation/Database.h"
#include "foundation/Display.h"
#include "foundation/report/ReportLayout.h"
#include "foundation/screens/Icons.h"
#include "foundation/screens/MessageBox.h"
#include "foundation/screens/ReportPreview.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include <algorithm>

namespace celvano {

namespace {

// After a commit the panel waits this long, so that a burst of postings (a document's
// save, its receipt) reads the figures once.
constexpr int QuietMs = 600;

// A fixed locale gives the same separators and English day and month names whatever the computer
// is set to.
const QLocale English(QLocale::English);

// The panel's three boxes of figures, and the figures of each, top down.
const std::pair<const char *, const char *> Tiles[] = {
    {"tileSales", "Sales today"}, {"tileCash", "Cash today"}, {"tileOwed", "Owed and in hand"}};
// The tile must repeat a name from Tiles, and the name must be the one display() writes to. A
// figure whose tile matches no box gets no label, and display() would not find it.
struct FigureBox
{
    const char *tile, *name, *caption;
};
const FigureBox Figures[] = {
    {"tileSales", "lblSalesTotal", "Total"},
    {"tileSales", "lblInvoices", "Invoices"},
    {"tileSales", "lblHandsets", "Handsets"},
    {"tileSales", "lblProfit", "Profit"},
    {"tileSales", "lblReturns", "Returned"},
    {"tileCash", "lblCashIn", "In"},
    {"tileCash", "lblCashOut", "Out"},
    {"tileCash", "lblCashNet", "Net"},
    {"tileOwed", "lblCustomersOwe", "Customers owe"},
    {"tileOwed", "lblSuppliersOwed", "Owed to suppliers"},
    {"tileOwed", "lblStockHandsets", "Handsets in stock"},
    {"tileOwed", "lblStockAccessories", "Accessories in stock"},
    {"tileOwed", "lblStockCost", "Stock at cost"},
};

// Minus zero passes the test as equal to zero and is replaced by plain zero, so it does not show
// as "-0". Other values are rounded and grouped: 1234.6 gives "1,235".
QString whole(double value)
{
    return English.toString(value == 0 ? 0.0 : value, 'f', 0);
}

} // namespace

// The labels and the chart that display() writes to must exist before the commit notice is
// subscribed at the end, since a notice leads to refresh(). No figures are read here.
DayPanel::DayPanel(AppState &state, QWidget *parent) : QFrame(parent), m_state(state)
{
    setObjectName("fraDay");
    setStyleSheet("#fraDay { background: white; border: 1px solid #d5dde6; border-radius: 9px; }"
                  "QLabel { color: #1d2a38; }"
                  "QLabel[role=\"title\"] { font-weight: 700; color: #0f3d63; }"
                  "QLabel[role=\"caption\"] { color: #5a6b7c; }"
                  "QLabel[role=\"value\"] { font-weight: 700; }"
                  "#tileSales QLabel[role=\"value\"] { color: #0f3d63; }"
                  "#lblDay { font-size: 11pt; font-weight: 700; color: #0f3d63; }");

    m_dayLabel = new QLabel(this);
    m_dayLabel->setObjectName("lblDay");
    m_report = new QToolButton(this);
    m_report->setObjectName("cmdDaySummary");
    m_report->setText(QStringLiteral("Day Report"));
    // Reached by Tab like the other buttons: a shortcut here would reach over every
    // screen of the main window.
    m_report->setToolTip(QStringLiteral("The day-end report of today"));
    m_report->setIcon(glyphIcon(Glyph::Report));
    m_report->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_report->setFocusPolicy(Qt::StrongFocus);
    connect(m_report, &QToolButton::clicked, this, &DayPanel::printDayReport);
    auto *top = new QHBoxLayout;
    top->addWidget(m_dayLabel, 1);
    top->addWidget(m_report);

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    for (const auto &[name, title] : Tiles) {
        QWidget *box = tile(QString::fromLatin1(title), name);
        for (const FigureBox &f : Figures)
            if (qstrcmp(f.tile, name) == 0)
                figure(f.name, QString::fromLatin1(f.caption), box);
        // The figures stay at the top when a neighbour has more rows.
        auto *grid = static_cast<QGridLayout *>(box->layout());
        // rowCount() is one past the last figure, so an empty row takes the spare height: the
        // sales box fills rows 0 to 5 and row 6 stretches.
        grid->setRowStretch(grid->rowCount(), 1);
        tiles->addWidget(box, 1);
    }

    auto *modelsTitle = new QLabel(QStringLiteral("Sold most this month"), this);
    modelsTitle->setProperty("role", "title");
    m_models = new QLabel(this);
    m_models->setObjectName("lblTopModels");
    m_models->setTextFormat(Qt::RichText);
    m_models->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addLayout(tiles);
    layout->addWidget(modelsTitle);
    layout->addWidget(m_models);
    layout->addWidget(makeChart(), 1);

    // Starting a running timer begins the wait again, so commits at 0 and 400 ms lead to one read
    // at about 1000 ms.
    m_later.setSingleShot(true);
    m_later.setInterval(QuietMs);
    connect(&m_later, &QTimer::timeout, this, [this] {
        // A hidden panel skips the read; m_stale stays set for showEvent().
        if (isVisible())
            refresh();
    });
    // The callback only marks and schedules; the read comes later from the event loop, not inside
    // the commit's own call.
    m_notice = commitNotices::subscribe(*m_state.db, [this] {
        m_stale = true;
        m_later.start();
    });
}

// The callback holds a pointer to this panel, so the subscription must end with it, or a later
// commit would call into a destroyed object.
DayPanel::~DayPanel()
{
    commitNotices::unsubscribe(m_notice);
}

// Makes a box with its title in row 0, for figure() to fill from row 1. The name is used by two
// style rules: the one here, which colours the box but not the labels in it, and the panel's rule
// for the values of tileSales.
QWidget *DayPanel::tile(const QString &title, const char *name)
{
    auto *box = new QFrame(this);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("#%1 { background: #f3f7fb; border-radius: 7px; }")
                           .arg(QString::fromLatin1(name)));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(10, 6, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    auto *heading = new QLabel(title, box);
    heading->setProperty("role", "title");
    grid->addWidget(heading, 0, 0, 1, 2);
    return box;
}

// After the title rowCount() is 1, so the first figure lands in row 1 and each further one below
// it. The cast relies on the box coming from tile(), which gives it a grid. The box owns the
// label; m_values only points to it.
void DayPanel::figure(const char *name, const QString &caption, QWidget *tile)
{
    auto *grid = static_cast<QGridLayout *>(tile->layout());
    const int row = grid->rowCount();
    auto *label = new QLabel(caption, tile);
    label->setProperty("role", "caption");
    auto *value = new QLabel(tile);
    value->setObjectName(name);
    value->setProperty("role", "value");
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    m_values[QString::fromLatin1(name)] = value;
}

QChartView *DayPanel::makeChart()
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 14, 0)); // room for the last day's label
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setTitle(QStringLiteral("Sales of the last %1 days").arg(SalesPlotDays));
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(QColor("#0f3d63"));

    // Kept for showChart() to refill. The series owns it, the chart owns the series and the view
    // owns the chart, so none of them is deleted by hand.
    m_bars = new QBarSet(QStringLiteral("Sales"));
    m_bars->setColor(QColor("#2f6db5"));
    m_bars->setBorderColor(QColor("#2f6db5"));
    auto *series = new QBarSeries;
    series->setBarWidth(0.8);
    series->append(m_bars);
    chart->addSeries(series);
    // The days run along a value axis, so that only a few of them need a label.
    auto *days = new QCategoryAxis;
    days->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Bar i is centred on i, so half a unit more at each end shows the first and last bars in
    // full: 30 days would run from -0.5 to 29.5.
    days->setRange(-0.5, SalesPlotDays - 0.5);
    QFont small = days->labelsFont();
    small.setPointSizeF(7.5);
    days->setLabelsFont(small);
    days->setGridLineVisible(false);
    chart->addAxis(days, Qt::AlignBottom);
    series->attachAxis(days);
    auto *amounts = new QValueAxis;
    amounts->setLabelsFont(small);
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    // Five ticks make four steps. showChart() reads the count from the axis, so a change here
    // needs none there.
    amounts->setTickCount(5);
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(amounts);

    // The day and its total under the mouse.
    connect(series, &QBarSeries::hovered, this, [this](bool over, int index) {
        // The signal also comes when the mouse leaves a bar, with over false. The index is checked
        // against the figures kept by display(), which the bars were drawn from.
        if (!over || index < 0 || index >= int(m_figures.lastDays.size())) {
            QToolTip::hideText();
            return;
        }
        const DaySalesTotal &d = m_figures.lastDays[size_t(index)];
        // The total comes from the figures and not from the bar, whose value may be in thousands.
        QToolTip::showText(QCursor::pos(),
                           English.toString(d.day, QStringLiteral("ddd ")) + dateText(d.day) +
                               QStringLiteral(": ") + English.toString(d.total, 'f', 2),
                           m_chart);
    });

    m_chart = new QChartView(chart, this);
    m_chart->setObjectName("chartSales");
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setFrameShape(QFrame::NoFrame);
    m_chart->setBackgroundBrush(Qt::white);
    m_chart->setMinimumHeight(170);
    m_chart->setFocusPolicy(Qt::NoFocus);
    return m_chart;
}

// The date is taken anew at each read, so a panel left open past midnight shows the old day until
// the next refresh. Stopping the timer drops a read still waiting, which this one makes needless.
void DayPanel::refresh()
{
    m_stale = false;
    m_later.stop();
    try {
        display(readDayFigures(*m_state.db, QDate::currentDate()));
    } catch (const DbError &) {
        // The figures are a convenience: a database that cannot be read now leaves the
        // last ones, read again after the next save.
        m_stale = true;
    }
}

void DayPanel::display(const DayFigures &f)
{
    // Kept for the hover text, which must speak of the same days as the bars drawn below.
    m_figures = f;
    m_dayLabel->setText(English.toString(f.day, QStringLiteral("dddd, ")) + dateText(f.day));
    const auto set = [this](const char *name, const QString &text) {
        m_values.at(QString::fromLatin1(name))->setText(text);
    };
    set("lblSalesTotal", whole(f.sales.total));
    set("lblInvoices", whole(f.sales.invoices));
    set("lblHandsets", whole(f.sales.handsets));
    set("lblProfit", whole(f.sales.profit));
    set("lblCashIn", whole(f.cash.in));
    set("lblCashOut", whole(f.cash.out));
    set("lblCashNet", whole(f.cash.net()));
    set("lblReturns",
        f.returns.returns == 0
            ? QStringLiteral("none")
            : QStringLiteral("%1 (%2)").arg(whole(f.returns.total), whole(f.returns.returns)));
    set("lblCustomersOwe", whole(f.customersOwe));
    set("lblSuppliersOwed", whole(f.suppliersOwed));
    set("lblStockHandsets", whole(f.stock.handsets));
    set("lblStockAccessories", whole(f.stock.accessories));
    set("lblStockCost", whole(f.stock.cost()));

    QString models = QStringLiteral("<table width='100%' cellspacing='0' cellpadding='1'>");
    int rank = 0;
    // Titles are escaped because the label reads rich text, where "&" or "<" would count as
    // markup. The three texts go in through one arg() call, so a title that holds "%3" is not
    // filled in by the next text.
    for (const ModelSold &m : f.topModels)
        models += QStringLiteral("<tr><td>%1. %2</td><td align='right'>%3 sold</td>"
                                 "<td align='right'>%4</td></tr>")
                      .arg(++rank)
                      .arg(m.title().toHtmlEscaped(), whole(m.handsets), whole(m.total));
    if (f.topModels.empty())
        models += QStringLiteral("<tr><td>No handsets sold this month.</td></tr>");
    m_models->setText(models + QStringLiteral("</table>"));
    showChart(f);
}

void DayPanel::showChart(const DayFigures &f)
{
    double highest = 0;
    for (const DaySalesTotal &d : f.lastDays)
        highest = std::max(highest, d.total);
    // Large amounts in thousands keep the axis short; the exact total is on hover.
    const bool thousands = highest >= 100000;
    // Bars, title and axis must use the same unit: from 100000 up all three change together, and
    // 250000 is drawn as 250.
    QList<qreal> totals;
    for (const DaySalesTotal &d : f.lastDays)
        totals << (thousands ? d.total / 1000 : d.total);
    m_bars->remove(0, m_bars->count());
    m_bars->append(totals);

    QChart *chart = m_chart->chart();
    chart->setTitle(QStringLiteral("Sales of the last %1 days%2")
                        .arg(SalesPlotDays)
                        .arg(thousands ? QStringLiteral(", in thousands") : QString()));
    auto *days = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
    // The labels come as a copy, so they can be removed from the axis during the loop.
    for (const QString &label : days->categoriesLabels())
        days->remove(label);
    // A label every week, ending with the day itself (appended from the left).
    const int last = int(f.lastDays.size()) - 1;
    // Starting at last % 7 makes the steps of seven end on the last day: with 30 days last is 29
    // and the labels stand at 1, 8, 15, 22 and 29. They must go in rising order, as the axis
    // refuses a value not above the one before.
    for (int i = last % 7; i <= last; i += 7)
        days->append(English.toString(f.lastDays[size_t(i)].day, QStringLiteral("d MMM")), i);
    auto *amounts = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    // Whole, round steps between the ticks (1, 2 or 5 times a power of ten), so that no
    // two labels read alike, however small the sales (none at all among them).
    const int steps = amounts->tickCount() - 1;
    // The least step that holds the highest bar with 8% to spare, and at least 1: 45000 over four
    // steps wants 12150.
    const double wanted = std::max((thousands ? highest / 1000 : highest) * 1.08 / steps, 1.0);
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    // Used when even five times the power is too small: 67.5 has the power 10 and gets 100. For
    // 12150 the power is 10000 and the loop stops at 20000, so the axis ends at 80000. With no
    // sales the step is 1 and the axis ends at 4.
    double step = 10 * power;
    for (const double times : {1.0, 2.0, 5.0})
        if (times * power >= wanted) {
            step = times * power;
            break;
        }
    amounts->setRange(0, step * steps);
}

void DayPanel::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Figures still current are shown again without reading the database.
    if (m_stale)
        refresh();
}

// Has the report made from the database for today and does not use m_figures, so it can be newer
// than the panel. Errors are shown here, unlike in refresh(), since the user pressed a button and
// would otherwise see nothing happen.
void DayPanel::printDayReport()
{
    try {
        ShowReport(daySummaryReport(*m_state.db, QDate::currentDate()), *m_state.db,
                   ReportHeading::of(m_state), window());
    } catch (const DbError &e) {
        showError(this, e.text(), QStringLiteral("Error"));
    } catch (const ReportError &e) {
        showError(this, e.text(), QStringLiteral("Error"));
    }
}

} // namespace celvano
