#pragma once

#include "reports/DaySummary.h"

#include <QFrame>
#include <QTimer>

#include <map>

class QBarSet;
class QChartView;
class QLabel;
class QToolButton;

namespace celvano {

struct AppState;

// The owner's day at a glance, beside the dashboard's buttons: today's sales, returns
// and cash, what the parties owe, the stock in hand, the month's best-selling models
// and a bar a day for the last thirty days' sales. It reads the figures when asked
// and shortly after each transaction this computer commits (at once if it shows,
// else when it is shown again). "Day Report" prints the day-end report.
class DayPanel : public QFrame
{
    Q_OBJECT
public:
    DayPanel(AppState &state, QWidget *parent = nullptr);
    ~DayPanel() override;

    // Reads today's figures again and shows them.
    void refresh();
    const DayFigures &figures() const { return m_figures; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void figure(const char *name, const QString &caption, QWidget *tile);
    QWidget *tile(const QString &title, const char *name);
    QChartView *makeChart();
    void display(const DayFigures &f);
    void showChart(const DayFigures &f);
    void printDayReport();

    AppState &m_state;
    DayFigures m_figures;
    std::map<QString, QLabel *> m_values;
    QLabel *m_dayLabel = nullptr;
    QLabel *m_models = nullptr;
    QChartView *m_chart = nullptr;
    QBarSet *m_bars = nullptr;
    QToolButton *m_report = nullptr;
    QTimer m_later;
    bool m_stale = false;
    int m_notice = 0;
};

} // namespace celvano
