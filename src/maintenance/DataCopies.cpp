/*
 * Keeps the dated copies of the database: where they go, what they are called, how they are made
 * and when they are removed. Both the daily copy and the one before emptying pass through
 * copyInto, which writes under a temporary name and renames at the end. The removal finds old
 * copies by rebuilding their names, so it depends on datedCopyName naming a day the same way each
 * time.
 */
#include "maintenance/DataCopies.h"

#include "auth/Rights.h"
#include "foundation/Database.h"
#include "foundation/Settings.h"
#include "maintenance/Backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <cstdio>

namespace celvano {

namespace {

// An empty folder stays empty, because a lone '/' would turn "not set" into the root folder. On
// Windows, C:\Copies becomes C:/Copies/.
QString withClosingSlash(const QString &folder)
{
    QString path = QDir::fromNativeSeparators(folder.trimmed());
    if (!path.isEmpty() && !path.endsWith('/'))
        path += '/';
    return path;
}

// Writes a copy under a temporary name in `folder`, then gives it `name`, replacing a
// file of that name in one step.
QString copyInto(const ConnectionSpec &spec, const QString &folder, const QString &name)
{
    const QString shownFolder = QDir::toNativeSeparators(folder);
    if (folder.trimmed().isEmpty())
        throw DbError(QStringLiteral("No copy was made: no folder for copies is set."));
    QDir dir(folder);
    if (!QDir().mkpath(dir.absolutePath()) || !QFileInfo(dir.absolutePath()).isDir())
        throw DbError(QStringLiteral("No copy was made: the folder %1 cannot be made. The older "
                                     "copies were kept.")
                          .arg(shownFolder));
    // Process number and random digits keep two copies made at once apart. The file lies in the
    // target folder itself, so the final rename does not have to move data between file systems.
    const QString partial =
        dir.filePath(QStringLiteral(".celvano-copy-%1-%2.partial")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    const QString final = dir.filePath(name);
    try {
        backupDatabase(spec, partial);
    } catch (const DbError &e) {
        QFile::remove(partial);
        throw DbError(e.text() + QStringLiteral(" The older copies were kept."));
    }
    // On POSIX systems std::rename replaces an existing file in one step, whereas QFile::rename
    // refuses a name that is taken.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(final).constData()) !=
        0) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("No copy was made: %1 cannot be written. The older copies "
                                     "were kept.")
                          .arg(QDir::toNativeSeparators(final)));
    }
    return final;
}

} // namespace

QString copyFolder(Database &db)
{
    // A null value and the text "0" both mean that no folder was chosen.
    const QVariant value = SettingsStore(db).vallu(CopyLocationRow);
    return value.isNull() || value.toString() == QLatin1String("0") ? QString()
                                                                    : value.toString().trimmed();
}

void setCopyFolder(Database &db, const QString &folder)
{
    SettingsStore(db).setVallu(CopyLocationRow, withClosingSlash(folder));
}

QString datedCopyName(const QDate &day, Engine engine)
{
    // The C locale gives the same month names whatever the user's language; removeOldCopies relies
    // on that to find the files again.
    return QLocale::c().toString(day, QStringLiteral("dd-MMM-yyyy")) + copyExtension(engine);
}

QString makeDatedCopy(const ConnectionSpec &spec, const QString &folder, const QDate &today)
{
    return copyInto(spec, folder, datedCopyName(today, spec.engine));
}

QStringList removeOldCopies(const QString &folder, const QDate &today, Engine engine)
{
    QStringList removed;
    if (folder.trimmed().isEmpty())
        return removed;
    const QDir dir(folder);
    // Tries 54 exact names and touches no other file. On 10-Jun-2024 these run from 03-Jun-2024
    // back to 11-Apr-2024. A file that cannot be deleted is left out of the result.
    for (int daysBack = 7; daysBack <= 60; ++daysBack) {
        const QString file = dir.filePath(datedCopyName(today.addDays(-daysBack), engine));
        if (QFileInfo::exists(file) && QFile::remove(file))
            removed << file;
    }
    return removed;
}

QString copyBeforeEmptying(Database &db, const QString &fallbackFolder, const QDateTime &now)
{
    QString folder = copyFolder(db);
    if (folder.isEmpty())
        folder = withClosingSlash(fallbackFolder);
    // Gives, for example, "10-Jun-2024 before emptying 14.05.09.db", which removeOldCopies does
    // not match. Dots separate the time because Windows allows no colons in file names.
    const QString name =
        QLocale::c().toString(now, QStringLiteral("dd-MMM-yyyy 'before emptying' HH.mm.ss")) +
        copyExtension(db.engine());
    return copyInto(db.spec(), folder, name);
}

bool mayChangeCopyLocation(const SectionRightsTable &rights)
{
    return hasRight(rights, MasterTables, Right::Save) &&
           hasRight(rights, MasterTables, Right::Edit);
}

bool mayCopyDatabase(const SectionRightsTable &rights, const QString &folder)
{
    return mayChangeCopyLocation(rights) && !folder.trimmed().isEmpty();
}

} // namespace celvano
