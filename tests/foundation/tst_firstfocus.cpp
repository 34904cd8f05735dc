// The first focus of every screen: where work starts when it opens, whether the window
// is active at once (offscreen, a test) or its activation comes after the show (a
// workspace subwindow, a window manager).
#include "foundation/screens/FirstFocus.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QVBoxLayout>

using namespace celvano;

namespace {

// A screen of two boxes: the first in the tab order, and the one where work starts.
struct TwoBoxes : QWidget
{
    QLineEdit *first = new QLineEdit(this);
    QLineEdit *start = new QLineEdit(this);
    TwoBoxes()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(first);
        layout->addWidget(start);
        first->setFocus(); // what a screen's building may leave behind
    }
};

} // namespace

class tst_firstfocus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workStartsAtTheTarget_data();
    void workStartsAtTheTarget();
    void onlyTheFirstShowing();
};

void tst_firstfocus::workStartsAtTheTarget_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("chosenAtShow");
    QTest::newRow("own window") << "window" << false;
    QTest::newRow("own window, target chosen at the show") << "window" << true;
    QTest::newRow("workspace subwindow") << "workspace" << false;
    // A window manager activates the window after the show and the focus lands on the
    // first box in the chain.
    QTest::newRow("focus taken after the show") << "late" << false;
}

void tst_firstfocus::workStartsAtTheTarget()
{
    QFETCH(QString, where);
    QFETCH(bool, chosenAtShow);
    QMdiArea workspace;
    auto *screen = new TwoBoxes;
    std::unique_ptr<QWidget> own(where == "workspace" ? nullptr : screen);
    if (chosenAtShow)
        screen::focusWhenShown(screen, [screen]() -> QWidget * { return screen->start; });
    else
        screen::focusWhenShown(screen, screen->start);

    if (where == "workspace") {
        workspace.resize(600, 400);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowActive(&workspace));
        QMdiSubWindow *sub = workspace.addSubWindow(screen);
        sub->show();
        workspace.setActiveSubWindow(sub);
    } else {
        screen->show();
        if (where == "late")
            screen->first->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    QTRY_COMPARE(QApplication::focusWidget(), screen->start);
}

void tst_firstfocus::onlyTheFirstShowing()
{
    TwoBoxes screen;
    screen::focusWhenShown(&screen, screen.start);
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QTRY_COMPARE(QApplication::focusWidget(), screen.start);
    // Hidden and shown again, the screen keeps where the clerk was.
    screen.first->setFocus();
    screen.hide();
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QTest::qWait(20);
    QCOMPARE(screen.focusWidget(), screen.first);
}

QTEST_MAIN(tst_firstfocus)
#include "tst_firstfocus.moc"
