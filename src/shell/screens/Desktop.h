#pragma once

#include <QString>

class QUrl;

namespace celvano {

// What the main window asks of the desktop: opening a web address in the default
// browser and starting the calculator. Tests put a recording one in its place.
class Desktop
{
public:
    virtual ~Desktop() = default;
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts the calculator, detached; false when there is none.
    virtual bool startCalculator() = 0;
};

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
