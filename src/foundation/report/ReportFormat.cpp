/*
 * Turns a database value into printed text under a format pattern. formatValue picks the branch in
 * a fixed order: no value, general, time, date, and last a number pattern, with the value's own
 * text as the way out when nothing fits. The helpers above it recognise numbers and date patterns
 * and do the digit work.
 */
#include "foundation/report/ReportFormat.h"

#include "foundation/Database.h"
#include "foundation/Display.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace celvano {

namespace {

bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A number in the value, whether the database gave a number or a text of digits.
bool readNumber(const QVariant &value, double *number)
{
    if (isNumberType(value)) {
        *number = value.toDouble();
        return true;
    }
    bool ok = false;
    *number = value.toString().trimmed().toDouble(&ok);
    return ok;
}

QString generalNumber(double number)
{
    // The bound is tested before the cast, which keeps qint64 in range. 1500.0 gives "1500" and
    // 2.5 goes on to the 15-digit form.
    if (number == std::floor(number) && std::fabs(number) < 1e15)
        return QString::number(qint64(number));
    return QString::number(number, 'g', 15);
}

// One '0' or '#' makes a pattern a number pattern whatever letters it has. Lower-case h, m and s
// do not count as date letters.
bool isDateFormat(const QString &format)
{
    return !format.contains('0') && !format.contains('#') &&
           (format.contains('d') || format.contains('M') || format.contains('y') ||
            format.contains('H'));
}

// Number patterns print through the one routine for amounts: thousands are always
// separated ("0.00" prints as "#,##0.00"), so a figure reads the same on every paper.
QString numberPattern(double number, const QString &format)
{
    // Only the number of decimal places is taken from the pattern. "0.0#" has two places, one of
    // them fixed, so 12.5 is first written as "12.50" and then cut to "12.5".
    const qsizetype point = format.indexOf('.');
    const QString decimals = point < 0 ? QString() : format.mid(point + 1);
    const int places = int(decimals.count('0') + decimals.count('#'));
    const int fixed = int(decimals.count('0'));
    QString text = amountText(number, places);
    if (places > fixed) {
        // Optional places ('#') drop their trailing zeros.
        const qsizetype dot = text.indexOf('.');
        while (text.size() > dot + 1 + fixed && text.endsWith('0'))
            text.chop(1);
        // With no fixed place ("0.##") the loop above stops at "12.", so the bare point goes too.
        if (text.endsWith('.'))
            text.chop(1);
    }
    return text;
}

// A figure set as a text of plain digits ("10500.00"), grouped with the decimals it
// came with; an empty result for any other text.
QString plainNumberText(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+(\\.([0-9]+))?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = digits.match(trimmed);
    if (!match.hasMatch())
        return {};
    // A text without a fraction has an empty second capture, whose size gives zero places.
    return amountText(trimmed.toDouble(), int(match.captured(2).size()));
}

} // namespace

QString formatValue(const QVariant &value, const QString &format, bool figure)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString pattern = format.trimmed();
    const bool general = pattern.isEmpty() ||
                         pattern.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0 ||
                         pattern.compare(QLatin1String("general number"), Qt::CaseInsensitive) == 0;
    if (general) {
        // A figure that is neither a number nor plain digits falls through to the ordinary general
        // rules below.
        if (figure && isNumberType(value))
            return figureText(value.toDouble());
        if (figure) {
            const QString grouped = plainNumberText(toText(value));
            if (!grouped.isEmpty())
                return grouped;
        }
        if (isNumberType(value))
            return generalNumber(value.toDouble());
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return dateText(toDate(value));
        if (value.typeId() == QMetaType::QTime)
            return timeText(value.toTime());
        return toText(value);
    }
    // Compared before the other patterns, because isDateFormat does not recognise a pattern of
    // lower-case time letters.
    if (pattern == TimeFormat)
        return timeText(value);
    if (isDateFormat(pattern)) {
        const QLocale english(QLocale::English);
        // Handled before toDate, so that hours and minutes in the pattern can still print.
        if (value.typeId() == QMetaType::QDateTime)
            return english.toString(value.toDateTime(), pattern);
        const QDate date = toDate(value);
        return date.isValid() ? english.toString(date, pattern) : toText(value);
    }
    double number = 0;
    if (!readNumber(value, &number))
        return toText(value);
    return numberPattern(number, pattern);
}

} // namespace celvano
