#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

namespace celvano {

// How every print and screen shows an amount, a date and a time: one form each, whatever
// the locale. Stored values keep their own forms (ISO dates, 24-hour HH:mm:ss times).
inline const QString DateFormat = QStringLiteral("dd-MMM-yyyy");
inline const QString TimeFormat = QStringLiteral("hh:mm:ss AP");

// 1,250,000.00: thousands separated, `places` decimals (0 gives 28,000), no "-0.00".
QString amountText(double value, int places = 2);
// A figure whose decimals the design leaves open: whole amounts without decimals
// (28,000), any other with two (10,500.50).
QString figureText(double value);

// 05-Mar-2024, English month names; an invalid date gives an empty text.
QString dateText(const QDate &date);
// A date as a query gives it (a QDate, or an ISO text from SQLite); a value that is no
// date comes back as its text.
QString dateText(const QVariant &stored);

// 04:36:10 PM; an invalid time gives an empty text.
QString timeText(const QTime &time);
// A time as stored (a QTime, or HH:mm:ss text with or without a fraction); a value
// that is no time comes back as its text.
QString timeText(const QVariant &stored);

} // namespace celvano
