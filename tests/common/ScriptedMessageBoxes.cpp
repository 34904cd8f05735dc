/*
 * Takes the place of the installed message boxes while it lives, recording each message and
 * answering questions from a queue.
 */
#include "common/ScriptedMessageBoxes.h"

namespace celvano::test {

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(installMessageBoxes(this)) {}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    // Puts back what was installed before, so nested objects must go in reverse order of their
    // making.
    installMessageBoxes(m_previous);
}

void ScriptedMessageBoxes::clear()
{
    m_messages.clear();
    m_answers.clear();
    m_unscripted = 0;
}

void ScriptedMessageBoxes::show(QWidget *, MessageIcon icon, const QString &text,
                                const QString &title)
{
    m_messages.append({icon, text, title, false, false, false});
}

bool ScriptedMessageBoxes::ask(QWidget *, MessageIcon icon, const QString &text,
                               const QString &title, bool defaultYes)
{
    bool yes = defaultYes;
    if (m_answers.isEmpty())
        ++m_unscripted;
    else
        yes = m_answers.dequeue();
    // Recorded after the answer is settled, so the entry holds the one returned.
    m_messages.append({icon, text, title, true, defaultYes, yes});
    return yes;
}

} // namespace celvano::test
