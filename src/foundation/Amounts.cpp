/*
 * Turns typed text into numbers and holds amounts and dates to the limits in the header. Text goes
 * through parseNumber, then the range test in readAmount, then for prices the whole-unit test in
 * readPrice, so each step relies on the one before. The read functions hand a refusal back to the
 * caller, while amountOrRefuse and the refuse functions throw it inside RefusedError.
 */
#include "foundation/Amounts.h"

#include "foundation/Display.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace celvano {

std::optional<double> parseNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*([0-9]+(\\.[0-9]*)?|\\.[0-9]+)?\\s*$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString digits = match.captured(1);
    if (digits.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    // Digits beyond what a double holds read as too large, never as 0.
    return ok ? value : std::numeric_limits<double>::infinity();
}

Refusal notANumber(const QString &box, const QString &text, const QString &focus)
{
    // Both texts go into one arg call, so a "%1" typed in the box is shown as typed and not filled
    // in.
    return {QStringLiteral("%1 \"%2\" is not a number. Type digits only, with no separators or "
                           "letters.")
                .arg(box, text.trimmed()),
            QStringLiteral("Invalid Number"), MessageIcon::Error, focus};
}

Refusal outOfRange(const QString &what, double value, const QString &focus)
{
    return {QStringLiteral("%1 of %2 is beyond the largest amount the books take (%3).")
                .arg(what, QLocale::c().toString(value, 'f', 0),
                     QLocale::c().toString(MaxAmount, 'f', 0)),
            QStringLiteral("Amount Too Large"), MessageIcon::Error, focus};
}

Check readAmount(const QString &text, const QString &box, double &value, const QString &focus)
{
    const std::optional<double> read = parseNumber(text);
    if (!read)
        return notANumber(box, text, focus);
    // A number with too many digits arrives as infinity and is refused here, as is 1000000000001;
    // MaxAmount itself passes.
    if (!std::isfinite(*read) || *read > MaxAmount)
        return outOfRange(box, *read, focus);
    value = *read;
    return std::nullopt;
}

Refusal notWhole(const QString &what, double value, const QString &focus)
{
    return {QStringLiteral("%1 of %2 is not a whole amount. Prices are kept in whole units.")
                .arg(what, QString::number(value, 'f')),
            QStringLiteral("Invalid Number"), MessageIcon::Error, focus};
}

Check readPrice(const QString &text, const QString &box, double &value, const QString &focus)
{
    if (Check refused = readAmount(text, box, value, focus))
        return refused;
    // 12.5 passes readAmount and is already in `value` when it is refused here, so `value` counts
    // only when no refusal comes back.
    if (value != std::floor(value))
        return notWhole(box, value, focus);
    return std::nullopt;
}

double amountOrRefuse(const QString &text, const QString &box, const QString &focus)
{
    double value = 0;
    if (const Check refused = readAmount(text, box, value, focus))
        throw RefusedError{*refused};
    return value;
}

void refuseOutOfRange(double value, const QString &what)
{
    // NaN compares false with everything, so it needs the isfinite test. fabs lets a balance go
    // down to -MaxAmount.
    if (!std::isfinite(value) || std::fabs(value) > MaxAmount)
        throw RefusedError{outOfRange(what, value)};
}

void refuseNegativeOrOutOfRange(double value, const QString &what)
{
    // -0.01 and NaN stop here; infinity goes on to the range check below.
    if (std::isnan(value) || value < 0)
        throw RefusedError{{QStringLiteral("%1 of %2 is not an amount the books take: amounts "
                                           "are 0 or more.")
                                .arg(what, QString::number(value, 'f', 2)),
                            QStringLiteral("Invalid Number"),
                            MessageIcon::Error,
                            {}}};
    refuseOutOfRange(value, what);
}

void refuseDateOutOfRange(const QDate &date, const QString &what)
{
    // Both end dates are accepted: 1900-01-01 passes, 1899-12-31 throws.
    if (!date.isValid() || (date >= FirstBookDate && date <= LastBookDate))
        return;
    throw RefusedError{
        {QStringLiteral("%1 %2 is outside the dates the books take (%3 to %4).")
             .arg(what, dateText(date), dateText(FirstBookDate), dateText(LastBookDate)),
         QStringLiteral("Invalid Date"),
         MessageIcon::Error,
         {}}};
}

} // namespace celvano
