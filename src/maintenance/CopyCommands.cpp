/*
 * Carries out the backup and restore commands of celvano-admin. Each checks its arguments,
 * throwing UsageError, then resolves the connection, lets DataCopies or Backup do the work and
 * reports the resulting paths on ctx.out. Failures leave as exceptions, so a return value of 0
 * means the work was done.
 */
#include "maintenance/CopyCommands.h"

#include "foundation/Database.h"
#include "maintenance/AdminCommands.h"
#include "maintenance/Backup.h"
#include "maintenance/DataCopies.h"

#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace celvano {

int commandBackup(AdminContext &ctx)
{
    const QString folder = ctx.args.value("to").trimmed();
    if (folder.isEmpty())
        throw UsageError(QStringLiteral("backup needs --to DIR, the folder for the copies."));
    const ConnectionSpec spec = ctx.connection();
    // Read once, so that the copy's name and the age of the old copies refer to the same day even
    // if midnight passes meanwhile.
    const QDate today = QDate::currentDate();
    const QString made = makeDatedCopy(spec, QFileInfo(folder).absoluteFilePath(), today);
    ctx.out << "Copied " << spec.describe() << " to " << QDir::toNativeSeparators(made) << ".\n";
    // Reached only when today's copy exists, since makeDatedCopy throws otherwise; a failed backup
    // removes nothing.
    for (const QString &file : removeOldCopies(folder, today, spec.engine))
        ctx.out << "Removed the old copy " << QDir::toNativeSeparators(file) << ".\n";
    return 0;
}

int commandRestore(AdminContext &ctx)
{
    if (ctx.positional.size() != 1)
        throw UsageError(QStringLiteral("restore takes one copy: restore FILE (--database PATH | "
                                        "--config FILE) [--force]."));
    const QString file = QFileInfo(ctx.positional.first()).absoluteFilePath();
    const ConnectionSpec spec = ctx.connection();
    const RestoreOutcome outcome = restoreDatabase(spec, file, ctx.args.isSet("force"));
    ctx.out << "Restored " << QDir::toNativeSeparators(file) << " into " << spec.describe()
            << ".\n";
    if (outcome.replaced)
        ctx.out << "The database it replaced is kept as "
                << QDir::toNativeSeparators(outcome.keptAs) << ".\n";
    return 0;
}

} // namespace celvano
