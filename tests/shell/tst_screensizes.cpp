// The document screens on the monitors shops have: at 1024x768 every named box, figure
// and button is on screen or scrolls into view when the clerk goes to it, while the
// totals and buttons never leave the screen; on a wide monitor the lines take the width.
#include "common/ProgramDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollArea>
#include <QTableView>
#include <QTest>

using namespace celvano;
using namespace celvano::test;

namespace {

// Whether the whole of `w` shows: no ancestor up to the main window cuts any of it off.
bool wholeInView(const QWidget *w)
{
    const QWidget *top = w->window();
    const QRect rect(w->mapTo(top, QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (!QRect(p->mapTo(top, QPoint(0, 0)), p->size()).contains(rect))
            return false;
    return top->rect().contains(rect);
}

// Goes to `w` as the clerk does: the focus for a box or button that takes it, the
// scroll bars for a figure.
void goTo(QWidget *w)
{
    if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
        w->clearFocus(); // the view may have moved since it had the focus
        w->setFocus();
    } else {
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p)) {
                area->ensureWidgetVisible(w, 0, 0);
                break;
            }
    }
    QCoreApplication::processEvents();
}

// The named controls a clerk works with: boxes, lists, buttons and the figures (number,
// date, totals), as far as the screen shows them.
QList<QWidget *> namedControls(QWidget *screen)
{
    QList<QWidget *> found;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith("qt_") || !w->isVisibleTo(screen))
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w) ||
            qobject_cast<QComboBox *>(w) ||
            (qobject_cast<QLabel *>(w) && name.startsWith("L", Qt::CaseInsensitive)))
            found << w;
    }
    return found;
}

} // namespace

class tst_screensizes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyBoxReachable_data();
    void everyBoxReachable();
};

void tst_screensizes::everyBoxReachable_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("name");
    // The band that must never scroll away: totals and buttons.
    QTest::addColumn<QStringList>("band");
    const QStringList purchase{"LbNet",   "LbPrev",   "LbGtl",    "LbRec",   "LbNBal",
                               "cmdSave", "cmdPrint", "cmdClear", "cmdView", "cmdClose"};
    const QStringList view{"LbTotal", "cmdShow", "cmdEdit", "cmdPrint", "cmdClose"};
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
        const QByteArray at =
            QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
        QTest::newRow("purchase " + at) << size << "frmStockIn" << purchase;
        QTest::newRow("sale invoice " + at) << size << "frmInvoice" << purchase;
        QTest::newRow("purchase view " + at) << size << "frmStockInVw" << view;
    }
}

void tst_screensizes::everyBoxReachable()
{
    QFETCH(QSize, size);
    QFETCH(QString, name);
    QFETCH(QStringList, band);
    TestBench bench;
    ProgramDriver program(bench.db);
    program.grantEveryRight();
    program.start(size);
    QWidget *screen = program.open(name);
    QVERIFY(screen);
    QVERIFY(QTest::qWaitForWindowExposed(program.main.get()));
    QCoreApplication::processEvents();

    QList<QWidget *> bandWidgets;
    for (const QString &named : band) {
        auto *w = screen->findChild<QWidget *>(named);
        QVERIFY2(w, qPrintable(named));
        bandWidgets << w;
    }
    const auto bandInView = [&] {
        for (QWidget *w : bandWidgets)
            if (!wholeInView(w))
                return w->objectName() + " is out of view";
        return QString();
    };
    QCOMPARE(bandInView(), QString());

    const QList<QWidget *> controls = namedControls(screen);
    QVERIFY(controls.size() > 12);
    for (QWidget *w : controls) {
        if (wholeInView(w))
            continue;
        goTo(w);
        QVERIFY2(wholeInView(w), qPrintable(w->objectName() + " cannot be brought into view"));
        QCOMPARE(bandInView(), QString());
    }

    // The lines take the width of a wide monitor, not a column in its middle.
    auto *grid = screen->findChild<QTableView *>("MSM");
    QVERIFY(grid);
    QVERIFY2(
        grid->width() > program.main->workspace()->width() * 8 / 10,
        qPrintable(
            QString("grid %1 of %2").arg(grid->width()).arg(program.main->workspace()->width())));
}

QTEST_MAIN(tst_screensizes)
#include "tst_screensizes.moc"
