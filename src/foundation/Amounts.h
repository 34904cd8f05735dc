#pragma once

#include "foundation/Refusal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace celvano {

// The largest amount, quantity or balance the books take: far above what any shop
// reaches, far below where the stored whole numbers overflow or lose their units.
inline constexpr double MaxAmount = 1e12;

// Reads a typed number whole: blanks around it, digits with at most one decimal
// point. Anything else (a thousands separator, an exponent, a letter, a sign) is not a
// number and gives nothing; an empty text reads as 0.
std::optional<double> parseNumber(const QString &text);

// The refusal of a text in the box captioned `box` that is not a number, or of a
// number beyond MaxAmount; `focus` is the box's object name.
Refusal notANumber(const QString &box, const QString &text, const QString &focus = {});
Refusal outOfRange(const QString &what, double value, const QString &focus = {});

// Reads the box's number; a text that is not one, or one beyond MaxAmount, is refused.
Check readAmount(const QString &text, const QString &box, double &value, const QString &focus = {});
// The same for a price, which the item's own row keeps in whole units: a fraction is
// refused too, so that the document's line and the item never differ.
Check readPrice(const QString &text, const QString &box, double &value, const QString &focus = {});
Refusal notWhole(const QString &what, double value, const QString &focus = {});
// The same for a posting: throws RefusedError.
double amountOrRefuse(const QString &text, const QString &box, const QString &focus = {});
// Throws RefusedError for a value (an amount, a total, a balance) beyond MaxAmount
// either way; `what` names it in the message.
void refuseOutOfRange(double value, const QString &what);
// The same for an amount that a posting takes from outside (a line, a payment, a bank
// entry): it must also be a number (not NaN) and not below 0.
void refuseNegativeOrOutOfRange(double value, const QString &what);

// The dates the books take: a posting dated outside them is refused (RefusedError),
// whatever path brought it. An invalid date is left to the caller (most take today).
inline const QDate FirstBookDate{1900, 1, 1};
inline const QDate LastBookDate{2200, 12, 31};
void refuseDateOutOfRange(const QDate &date, const QString &what);

} // namespace celvano
