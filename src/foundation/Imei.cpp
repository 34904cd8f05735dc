/*
 * Checks IMEI texts in two steps, shape first and check digit second, and supplies the message for
 * each failure. imeiCheckDigitMatches tests the shape before computing, so the digit arithmetic it
 * calls gets fourteen plain digits.
 */
#include "foundation/Imei.h"

namespace celvano {

bool isValidImei(const QString &text)
{
    if (text.size() != 15)
        return false;
    for (const QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

QChar imeiCheckDigit(const QString &fourteenDigits)
{
    // From the right, every other digit of the fourteen doubles (its digits summed).
    int sum = 0;
    for (int i = 0; i < fourteenDigits.size(); ++i) {
        int digit = fourteenDigits.at(fourteenDigits.size() - 1 - i).digitValue();
        if (i % 2 == 0) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    // The digit lifts the sum to a multiple of ten: 12345678901234 sums to 63, which gives 7. The
    // outer % 10 turns 10 into 0 when the sum already ends in 0.
    return QChar('0' + (10 - sum % 10) % 10);
}

bool imeiCheckDigitMatches(const QString &imei)
{
    return isValidImei(imei) && imeiCheckDigit(imei.left(14)) == imei.at(14);
}

QString imeiCheckDigitQuestion()
{
    return QStringLiteral("The IMEI check digit does not match; it may be mistyped. Keep it?");
}

Refusal invalidImei()
{
    return {"Invalid IME. Please enter correct IME of 15 Degits.",
            "IME Invalid",
            MessageIcon::Error,
            {}};
}

} // namespace celvano
