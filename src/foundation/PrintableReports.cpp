/*
 * Reads the options of a report printed from the command line; without a parser no option counts
 * as set.
 */
#include "foundation/PrintableReports.h"

#include <QCommandLineParser>

#include <stdexcept>

namespace celvano {

bool ReportArguments::isSet(const QString &option) const
{
    return options && options->isSet(option);
}

QDate ReportArguments::date(const QString &option) const
{
    // Without a parser the text is empty, which is no valid date, so it throws below.
    const QString text = options ? options->value(option) : QString();
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        throw std::runtime_error(
            QStringLiteral("--%1 needs a date as yyyy-MM-dd.").arg(option).toStdString());
    return date;
}

} // namespace celvano
