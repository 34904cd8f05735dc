#pragma once

#include "foundation/screens/MessageBox.h"

#include <QList>
#include <QQueue>

namespace celvano::test {

// Message boxes for tests: nothing is shown; every message is recorded and questions
// take the answers queued with `answer()`. Installed for as long as the object lives.
class ScriptedMessageBoxes : public MessageBoxes
{
public:
    struct Message
    {
        MessageIcon icon = MessageIcon::NoIcon;
        QString text;
        QString title;
        bool question = false;
        bool defaultYes = false; // questions only
        bool answer = false;     // questions only: true for Yes
    };

    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes &) = delete;
    ScriptedMessageBoxes &operator=(const ScriptedMessageBoxes &) = delete;

    // The answer to the next question asked (first queued, first used).
    void answer(bool yes) { m_answers.enqueue(yes); }

    const QList<Message> &messages() const { return m_messages; }
    int count() const { return int(m_messages.size()); }
    // The last message; an empty one when there is none.
    Message last() const { return m_messages.isEmpty() ? Message{} : m_messages.last(); }
    // Questions asked with no answer queued: they took their default button.
    int unscripted() const { return m_unscripted; }
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

    void show(QWidget *parent, MessageIcon icon, const QString &text,
              const QString &title) override;
    bool ask(QWidget *parent, MessageIcon icon, const QString &text, const QString &title,
             bool defaultYes) override;

private:
    MessageBoxes *m_previous = nullptr;
    QList<Message> m_messages;
    QQueue<bool> m_answers;
    int m_unscripted = 0;
};

} // namespace celvano::test
