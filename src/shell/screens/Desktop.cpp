/*
 * Opens addresses through the desktop's own URL handler and starts the calculator detached, each
 * returning whether that worked.
 */
#include "shell/screens/Desktop.h"

#include "shell/DesktopPrograms.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace celvano {

bool SystemDesktop::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool SystemDesktop::startCalculator()
{
    const QString program = findCalculator(m_calculator);
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

} // namespace celvano
