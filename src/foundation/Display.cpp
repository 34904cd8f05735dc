/*
 * Renders amounts, dates and times in one fixed form whatever the system's locale. The QVariant
 * overloads turn a stored value into a QDate or QTime and hand it to the typed overloads; a null
 * gives an empty text, and a text that cannot be read is shown as it stands. figureText only picks
 * the number of decimals and leaves the formatting to amountText.
 */
#include "foundation/Display.h"

#include "foundation/Database.h"

#include <QLocale>

#include <cmath>

namespace celvano {

namespace {
const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}
} // namespace

QString amountText(double value, int places)
{
    places = std::max(places, 0);
    // At two places the limit is 0.005, so -0.004 becomes 0.
    if (std::fabs(value) < 0.5 * std::pow(10.0, -places))
        value = 0; // no "-0.00"
    QLocale locale = QLocale::c();
    // The C locale leaves out group separators by default; clearing the options brings the commas
    // back.
    locale.setNumberOptions(QLocale::NumberOptions());
    return locale.toString(value, 'f', places);
}

QString figureText(double value)
{
    const bool whole = std::fabs(value - std::round(value)) < 0.005;
    return amountText(value, whole ? 0 : 2);
}

QString dateText(const QDate &date)
{
    return date.isValid() ? english().toString(date, DateFormat) : QString();
}

QString dateText(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    const QDate date = toDate(stored);
    return date.isValid() ? dateText(date) : toText(stored);
}

QString timeText(const QTime &time)
{
    return time.isValid() ? english().toString(time, TimeFormat) : QString();
}

QString timeText(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    if (stored.typeId() == QMetaType::QTime)
        return timeText(stored.toTime());
    if (stored.typeId() == QMetaType::QDateTime)
        return timeText(stored.toDateTime().time());
    const QString text = toText(stored).trimmed();
    // A text already shown the 12-hour way stays as it is read.
    QTime time = english().toTime(text, TimeFormat);
    // Cutting to eight characters drops a fraction: 16:36:10.250 is read as 16:36:10.
    if (!time.isValid())
        time = QTime::fromString(text.left(8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(text.left(5), QStringLiteral("HH:mm"));
    return time.isValid() ? timeText(time) : text;
}

} // namespace celvano
