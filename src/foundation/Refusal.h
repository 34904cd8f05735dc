#pragma once

#include <QString>

#include <optional>

namespace celvano {

enum class MessageIcon { Error, Warning, Information, Question, NoIcon };

// Why the logic refused an action: the message the screen shows, its title and
// icon, and the control (by its object name) that takes the focus afterwards.
struct Refusal
{
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::Error;
    QString focus;
};

// Either nothing (the action may go on) or the refusal.
using Check = std::optional<Refusal>;

// Thrown by a posting that refuses half-way: the transaction is rolled back and the
// screen shows the refusal.
struct RefusedError
{
    Refusal refusal;
};

} // namespace celvano
