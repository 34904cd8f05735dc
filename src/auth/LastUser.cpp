/*
 * Keeps the last login name in a small text file, creating it with the first-start name when it is
 * missing. A file that exists but cannot be opened also reads as that name.
 */
#include "auth/LastUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace celvano {

namespace {
const QString FirstStartName = QStringLiteral("Pemta");
}

LastUserFile::LastUserFile(const QString &folder)
    : m_path(QDir(folder).filePath(QStringLiteral("JQX/UserN.sys")))
{
}

QString LastUserFile::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString LastUserFile::read()
{
    QFile file(m_path);
    if (!file.exists()) {
        // The result is ignored: the name is returned even if the folder cannot be written.
        write(FirstStartName);
        return FirstStartName;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return FirstStartName;
    QString line = QString::fromUtf8(file.readLine());
    // Just the line ending is cut; blanks in the name stay.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool LastUserFile::write(const QString &login)
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    // QSaveFile replaces the old file at commit, so a failed write leaves the previous name in
    // place.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(login.toUtf8() + '\n');
    return file.commit();
}

} // namespace celvano
