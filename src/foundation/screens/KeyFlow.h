#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace celvano {

// The keyboard flow of a screen's boxes as a table: what Enter does in a box, where
// Left and Up lead from it, and keys of a box's own. A screen fills the table once
// when it builds its boxes; its event filter asks it for every key pressed.
class KeyFlow
{
public:
    using Action = std::function<void()>;

    // Enter (either key) in `from` runs `action`.
    void enter(QWidget *from, Action action);
    // Enter in `from` moves on to `to`.
    void enterTo(QWidget *from, QWidget *to);
    // Enter in `from` is swallowed: the box answers nothing.
    void enterIgnored(QWidget *from);
    // Left in `from` leads back to `to`; with `atStart`, only while the caret stands at
    // the start of the box's text.
    void left(QWidget *from, QWidget *to, bool atStart = false);
    void leftDoes(QWidget *from, Action action);
    // Up in `from` leads to `to` (the box above), or runs `action`.
    void up(QWidget *from, QWidget *to);
    void upDoes(QWidget *from, Action action);
    // The typed character `text` in `from` runs `action` instead of being typed.
    void typed(QWidget *from, const QString &text, Action action);

    // Runs what the table says for the key; returns whether it was taken. `cursor` is
    // the caret's place in a text box (0 otherwise).
    bool handle(QWidget *box, int key, const QString &text, int cursor) const;

private:
    enum class On { Enter, Left, LeftAtStart, Up, Text };
    struct Step
    {
        QWidget *from;
        On on;
        QString text;
        Action action;
    };
    void add(QWidget *from, On on, Action action, const QString &text = {});
    std::vector<Step> m_steps;
};

} // namespace celvano
