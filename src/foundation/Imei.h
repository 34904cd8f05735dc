#pragma once

#include "foundation/Refusal.h"

#include <QString>

namespace celvano {

// A handset's IMEI: 15 digits.
bool isValidImei(const QString &text);
// The Luhn check digit that completes fourteen digits into an IMEI.
QChar imeiCheckDigit(const QString &fourteenDigits);
// The last of an IMEI's 15 digits is the check digit of the other fourteen; a mistyped
// digit or two swapped neighbours make it fail. False for anything but 15 digits.
bool imeiCheckDigitMatches(const QString &imei);
// The question asked, unless the setting turns it off, when it fails.
QString imeiCheckDigitQuestion();
// The refusal of an IMEI box holding anything but 15 digits.
Refusal invalidImei();

} // namespace celvano
