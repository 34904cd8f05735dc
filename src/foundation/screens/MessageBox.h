#pragma once

#include "foundation/Refusal.h"

#include <QString>

#include <functional>

class QWidget;

namespace celvano {

// Every modal message of the program goes through this interface, so that tests can
// answer messages without a box on screen. The application uses real message boxes.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // A message with an OK button.
    virtual void show(QWidget *parent, MessageIcon icon, const QString &text,
                      const QString &title) = 0;
    // A question with Yes and No; true for Yes. `defaultYes` says which button Enter presses.
    virtual bool ask(QWidget *parent, MessageIcon icon, const QString &text, const QString &title,
                     bool defaultYes) = 0;
};

// The message boxes in use: real ones unless others are installed.
MessageBoxes &messageBoxes();
// Installs `boxes` (nullptr: the real ones) and returns the ones it replaces.
MessageBoxes *installMessageBoxes(MessageBoxes *boxes);

void showError(QWidget *parent, const QString &text, const QString &title);
void showWarning(QWidget *parent, const QString &text, const QString &title);
void showInformation(QWidget *parent, const QString &text, const QString &title);
// Yes/No with the question icon; true for Yes.
bool askQuestion(QWidget *parent, const QString &text, const QString &title, bool defaultYes);
// Shows what the logic refused, with its icon.
void showRefusal(QWidget *parent, const Refusal &refusal);

// Runs an action of the user; when the data layer fails, the action stops there and
// its own text is shown. Returns whether the action ran to its end.
bool runReportingErrors(QWidget *parent, const std::function<void()> &action);

} // namespace celvano
