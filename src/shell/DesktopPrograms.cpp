/*
 * Picks the calculator program to start by trying names in order, the configured one first, and
 * returns the path of the first one found, or an empty text.
 */
#include "shell/DesktopPrograms.h"

#include <QStandardPaths>

namespace celvano {

QString findCalculator(const QString &configured, const QStringList &searchPaths)
{
    static const QStringList usual{"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"};
    QStringList names;
    if (!configured.trimmed().isEmpty())
        names << configured.trimmed();
    names << usual;
    for (const QString &name : names) {
        const QString program = QStandardPaths::findExecutable(name, searchPaths);
        if (!program.isEmpty())
            return program;
    }
    return {};
}

} // namespace celvano
