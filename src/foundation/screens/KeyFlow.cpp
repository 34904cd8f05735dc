/*
 * Keeps the key handling of a screen as a list of steps, each made of a box, a trigger and an
 * action. The filling methods append to it through add, and handle walks it in that same order.
 * The first step that fits runs and ends the search, so of two fitting steps the one added earlier
 * wins.
 */
#include "foundation/screens/KeyFlow.h"

#include <QWidget>

namespace celvano {

namespace {
KeyFlow::Action goTo(QWidget *to)
{
    // Only the pointer is captured, so the target box must live as long as the table is used.
    return [to] { to->setFocus(); };
}
} // namespace

void KeyFlow::add(QWidget *from, On on, Action action, const QString &text)
{
    m_steps.push_back({from, on, text, std::move(action)});
}

void KeyFlow::enter(QWidget *from, Action action)
{
    add(from, On::Enter, std::move(action));
}

void KeyFlow::enterTo(QWidget *from, QWidget *to)
{
    add(from, On::Enter, goTo(to));
}

void KeyFlow::enterIgnored(QWidget *from)
{
    // The empty action still counts as a match: handle returns true although nothing runs.
    add(from, On::Enter, [] {});
}

void KeyFlow::left(QWidget *from, QWidget *to, bool atStart)
{
    add(from, atStart ? On::LeftAtStart : On::Left, goTo(to));
}

void KeyFlow::leftDoes(QWidget *from, Action action)
{
    add(from, On::Left, std::move(action));
}

void KeyFlow::up(QWidget *from, QWidget *to)
{
    add(from, On::Up, goTo(to));
}

void KeyFlow::upDoes(QWidget *from, Action action)
{
    add(from, On::Up, std::move(action));
}

void KeyFlow::typed(QWidget *from, const QString &text, Action action)
{
    add(from, On::Text, std::move(action), text);
}

bool KeyFlow::handle(QWidget *box, int key, const QString &text, int cursor) const
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    for (const Step &step : m_steps) {
        if (step.from != box)
            continue;
        // With the caret at 3, Left fits only an On::Left step; at 0 it fits On::LeftAtStart as
        // well.
        const bool matches = (step.on == On::Enter && enter) ||
                             (step.on == On::Left && key == Qt::Key_Left) ||
                             (step.on == On::LeftAtStart && key == Qt::Key_Left && cursor == 0) ||
                             (step.on == On::Up && key == Qt::Key_Up) ||
                             (step.on == On::Text && !text.isEmpty() && text == step.text);
        if (matches) {
            step.action();
            return true;
        }
    }
    return false;
}

} // namespace celvano
