/*
 * Shows modal messages and questions through one replaceable MessageBoxes object. The free
 * functions pass their text and a fixed icon to the object in use, which at start is the one built
 * on QMessageBox. runReportingErrors runs an action and turns the two exception types it catches
 * into such messages.
 */
#include "foundation/screens/MessageBox.h"

#include "foundation/Database.h"
#include "foundation/screens/ScreenKeys.h"

#include <QApplication>
#include <QMessageBox>

namespace celvano {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::NoIcon:
        break;
    }
    return QMessageBox::NoIcon;
}

class RealMessageBoxes : public MessageBoxes
{
public:
    void show(QWidget *parent, MessageIcon icon, const QString &text, const QString &title) override
    {
        QWidget *owner = ownerOf(parent);
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, owner);
        box.exec();
        screen::giveFocusBack(owner);
    }

    bool ask(QWidget *parent, MessageIcon icon, const QString &text, const QString &title,
             bool defaultYes) override
    {
        QWidget *owner = ownerOf(parent);
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, owner);
        box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
        // Closing the box with Escape counts as No, the only button with a rejecting role, and so
        // gives false whatever the default button is.
        const bool yes = box.exec() == QMessageBox::Yes;
        screen::giveFocusBack(owner);
        return yes;
    }

private:
    static QWidget *ownerOf(QWidget *parent)
    {
        // The box belongs to the whole window, not to the child widget passed in. Without a parent
        // the active window is taken, which is null when the application has none.
        return parent ? parent->window() : QApplication::activeWindow();
    }
};

RealMessageBoxes realBoxes;
// Never null, because installMessageBoxes replaces nullptr with the real boxes; callers can
// therefore use it unchecked.
MessageBoxes *current = &realBoxes;

} // namespace

MessageBoxes &messageBoxes()
{
    return *current;
}

MessageBoxes *installMessageBoxes(MessageBoxes *boxes)
{
    MessageBoxes *previous = current;
    // Ownership stays with the caller, who must keep the object alive while it is installed.
    // Passing the returned pointer back in restores the former state.
    current = boxes ? boxes : &realBoxes;
    return previous;
}

void showError(QWidget *parent, const QString &text, const QString &title)
{
    current->show(parent, MessageIcon::Error, text, title);
}

void showWarning(QWidget *parent, const QString &text, const QString &title)
{
    current->show(parent, MessageIcon::Warning, text, title);
}

void showInformation(QWidget *parent, const QString &text, const QString &title)
{
    current->show(parent, MessageIcon::Information, text, title);
}

bool askQuestion(QWidget *parent, const QString &text, const QString &title, bool defaultYes)
{
    return current->ask(parent, MessageIcon::Question, text, title, defaultYes);
}

bool runReportingErrors(QWidget *parent, const std::function<void()> &action)
{
    try {
        // What the action did before it threw is not undone here, and exceptions of other types
        // pass on to the caller.
        action();
        return true;
    } catch (const DbError &e) {
        showError(parent, e.text(), QApplication::applicationName());
        return false;
    } catch (const RefusedError &refused) {
        showRefusal(parent, refused.refusal);
        return false;
    }
}

} // namespace celvano

namespace celvano {

void showRefusal(QWidget *parent, const Refusal &refusal)
{
    messageBoxes().show(parent, refusal.icon, refusal.text, refusal.title);
}

} // namespace celvano
