#pragma once

#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

namespace celvano::test {

// A clerk's keyboard: every key pressed is counted, scans are not (a scanner types the
// IMEI and Enter by itself). Real message boxes are shown and answered by the keys
// queued with `inBox`, each counted as a press, so that the count is the whole cost of a
// task and the focus after each box is the program's own doing.
class CountedKeyboard : public QObject
{
public:
    CountedKeyboard();

    // Presses a key (with modifiers) where the keyboard's focus is.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types text where the focus is: one press a character.
    void type(const QString &text);
    // A scan: the IMEI and Enter, not counted.
    void scan(const QString &imei);
    // The key that answers the next message box (Enter, Y, N...).
    void inBox(int key) { m_answers.enqueue(key); }

    int presses = 0;
    QStringList boxes;  // the text of every box answered, in order
    int unanswered = 0; // boxes that came without a queued answer (closed with Escape)

private:
    void answerBox();
    QWidget *target() const;

    QQueue<int> m_answers;
    QTimer m_watch;
};

} // namespace celvano::test
