#include "common/CountedKeyboard.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace celvano::test {

namespace {
// Long enough for a button's animated click (100 ms) to land, for the message boxes it
// opens to be answered, and for the events that follow the last one (the window
// activated again) to be handled.
void settle()
{
    QTest::qWait(150);
    for (int n = 0; n < 100 && QApplication::activeModalWidget(); ++n)
        QTest::qWait(20);
    QTest::qWait(30);
}
} // namespace

CountedKeyboard::CountedKeyboard()
{
    m_watch.setInterval(20);
    connect(&m_watch, &QTimer::timeout, this, &CountedKeyboard::answerBox);
    m_watch.start();
}

QWidget *CountedKeyboard::target() const
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

void CountedKeyboard::press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *to = target();
    QVERIFY2(to, "no window has the keyboard");
    ++presses;
    QTest::keyClick(to, Qt::Key(key), modifiers);
    settle();
}

void CountedKeyboard::type(const QString &text)
{
    QCoreApplication::processEvents(); // a box selects its text when entered
    QWidget *to = target();
    QVERIFY2(to, "no window has the keyboard");
    presses += int(text.size());
    QTest::keyClicks(to, text);
}

void CountedKeyboard::scan(const QString &imei)
{
    QCoreApplication::processEvents();
    QWidget *to = target();
    QVERIFY2(to, "no window has the keyboard for the scan");
    QTest::keyClicks(to, imei);
    QTest::keyClick(to, Qt::Key_Return);
    settle();
}

void CountedKeyboard::answerBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("answered").toBool())
        return;
    box->setProperty("answered", true);
    boxes << box->text();
    if (m_answers.isEmpty()) {
        ++unanswered;
        QTest::keyClick(box, Qt::Key_Escape);
        return;
    }
    ++presses;
    QTest::keyClick(box, Qt::Key(m_answers.dequeue()));
}

} // namespace celvano::test
