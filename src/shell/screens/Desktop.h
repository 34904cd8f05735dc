#pragma once

#include "foundation/screens/Desktop.h"

#include <QString>

class QUrl;

namespace celvano {

// The Linux desktop: the default browser; the configured calculator or the first
// of the usual ones found on PATH.
class SystemDesktop : public Desktop
{
public:
    explicit SystemDesktop(const QString &configuredCalculator) : m_calculator(configuredCalculator)
    {
    }
    bool openUrl(const QUrl &url) override;
    bool startCalculator() override;

private:
    QString m_calculator;
};

} // namespace celvano
