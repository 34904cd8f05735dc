// The day's figures on the dashboard: shown only to a user who may print the sale
// reports, filled when the dashboard loads and again after a save on this computer,
// and the day-end report from its button.
#include "common/ProgramDriver.h"
#include "common/ShopFixture.h"
#include "foundation/screens/ReportPreview.h"
#include "reports/screens/DayPanel.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QValueAxis>

using namespace celvano;
using namespace celvano::test;

namespace {

struct Shop : TestBench, ProgramDriver
{
    Shop() : ProgramDriver(db)
    {
        buyStock(db);
        addSana(db);
    }
    // Sells the handset with this IMEI to Sana now, as the invoice screen saves it.
    void sellToday(const QString &imei, const QString &price)
    {
        sell(db, state.CompN, imei, "1", price);
        saveSanaInvoice(db, state.CompN, QDateTime::currentDateTime());
    }
    QWidget *dashboard()
    {
        start({1366, 768});
        return main->openScreen("frmMain");
    }
    QString text(const char *label)
    {
        auto *l = dashboard()->findChild<QLabel *>(QLatin1String(label));
        return l ? l->text() : QStringLiteral("(no %1)").arg(QLatin1String(label));
    }
    // Today's sales by bare SQL, as the panel shows an amount.
    QString todaysSales()
    {
        const double total = toNumber(db.scalar("select sum(l.Net) from Invoice l inner join InvM"
                                                " m on m.InvNo = l.InvNo where m.Dat = ?",
                                                {QDate::currentDate()}));
        return QLocale(QLocale::English).toString(total, 'f', 0);
    }
};

} // namespace

class tst_daypanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void onlyWithTheSaleReportsRight_data();
    void onlyWithTheSaleReportsRight();
    void filledOnLoadAndAfterEachSave();
    void plotStepsAreWhole_data();
    void plotStepsAreWhole();
    void dayReportFromTheKeyboard();
};

void tst_daypanel::onlyWithTheSaleReportsRight_data()
{
    QTest::addColumn<QList<int>>("reports"); // sections with the Reports right
    QTest::addColumn<bool>("shown");
    QTest::newRow("every section") << QList<int>{1, 2, 3, 4, 5, 6, 7} << true;
    QTest::newRow("sale section only") << QList<int>{3} << true;
    QTest::newRow("every section but sale") << QList<int>{1, 2, 4, 5, 6, 7} << false;
    QTest::newRow("none") << QList<int>{} << false;
}

void tst_daypanel::onlyWithTheSaleReportsRight()
{
    QFETCH(QList<int>, reports);
    QFETCH(bool, shown);
    Shop shop;
    shop.grantEveryRight();
    shop.sellToday("356938035643809", "1450");
    for (int s = 1; s <= 7; ++s)
        shop.state.SectionRights[s] = {true, true, true, reports.contains(s)};
    QWidget *dashboard = shop.dashboard();
    QVERIFY(dashboard);
    QCOMPARE(bool(dashboard->findChild<DayPanel *>()), shown);
    QCOMPARE(bool(dashboard->findChild<QChartView *>()), shown);
    // No label of the dashboard carries the day's money without the right.
    bool moneyShown = false;
    for (QLabel *label : dashboard->findChildren<QLabel *>())
        moneyShown = moneyShown || label->text().contains(QLatin1String("1,450"));
    QCOMPARE(moneyShown, shown);
    // The buttons are there either way.
    QVERIFY(dashboard->findChild<QToolButton *>("cmdInvoice"));
}

void tst_daypanel::filledOnLoadAndAfterEachSave()
{
    Shop shop;
    shop.grantEveryRight();
    shop.sellToday("356938035643809", "1450");
    QWidget *dashboard = shop.dashboard();
    auto *panel = dashboard->findChild<DayPanel *>();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(shop.text("lblInvoices"), QStringLiteral("1"));
    QCOMPARE(shop.text("lblSalesTotal"), shop.todaysSales());
    QCOMPARE(shop.text("lblStockHandsets"), QStringLiteral("1"));
    QCOMPARE(shop.text("lblStockCost"), QStringLiteral("320")); // a handset and ten chargers
    QCOMPARE(shop.text("lblReturns"), QStringLiteral("none"));
    QCOMPARE(shop.text("lblCustomersOwe"), QStringLiteral("1,450"));

    // A save on this computer shows in the figures and in today's bar of the plot.
    shop.sellToday("356938035643817", "1600");
    QTRY_COMPARE(shop.text("lblInvoices"), QStringLiteral("2"));
    QCOMPARE(shop.text("lblSalesTotal"), shop.todaysSales());
    QCOMPARE(shop.text("lblSalesTotal"), QStringLiteral("3,050"));
    QCOMPARE(shop.text("lblStockHandsets"), QStringLiteral("0"));
    QCOMPARE(shop.text("lblStockCost"), QStringLiteral("200"));
    auto *view = dashboard->findChild<QChartView *>("chartSales");
    QVERIFY(view);
    auto *series = qobject_cast<QBarSeries *>(view->chart()->series().value(0));
    QVERIFY(series);
    QBarSet *bars = series->barSets().value(0);
    QVERIFY(bars);
    QCOMPARE(bars->count(), 30);
    QCOMPARE(bars->at(29), 3050.0);
    QCOMPARE(bars->at(28), 0.0);
    // The mouse over today's bar names the day and its total.
    Q_EMIT series->hovered(true, 29, bars);
    QTRY_COMPARE(QToolTip::text(),
                 QLocale(QLocale::English).toString(QDate::currentDate(), "ddd dd-MMM-yyyy") +
                     ": 3,050.00");
}

void tst_daypanel::plotStepsAreWhole_data()
{
    QTest::addColumn<QString>("price"); // empty: nothing sold
    QTest::addColumn<double>("top");    // the amounts axis, in four whole steps
    QTest::newRow("nothing sold") << "" << 4.0;
    QTest::newRow("1,450") << "1450" << 2000.0;
}

// No two labels of the amounts axis read alike (with nothing sold they read 0 0 1 1 1).
void tst_daypanel::plotStepsAreWhole()
{
    QFETCH(QString, price);
    QFETCH(double, top);
    Shop shop;
    shop.grantEveryRight();
    if (!price.isEmpty())
        shop.sellToday("356938035643809", price);
    auto *view = shop.dashboard()->findChild<QChartView *>("chartSales");
    QVERIFY(view);
    auto *amounts = qobject_cast<QValueAxis *>(view->chart()->axes(Qt::Vertical).value(0));
    QVERIFY(amounts);
    QCOMPARE(amounts->min(), 0.0);
    QCOMPARE(amounts->max(), top);
    QCOMPARE(amounts->tickCount(), 5);
}

void tst_daypanel::dayReportFromTheKeyboard()
{
    Shop shop;
    shop.grantEveryRight();
    shop.sellToday("356938035643809", "1450");
    QWidget *dashboard = shop.dashboard();
    auto *button = dashboard->findChild<QToolButton *>("cmdDaySummary");
    QVERIFY(button);
    QVERIFY(tabTo(button));
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_COMPARE(shop.main->findChildren<ReportPreview *>().size(), 1);
    QCOMPARE(shop.boxes.count(), 0);
}

QTEST_MAIN(tst_daypanel)
#include "tst_daypanel.moc"
