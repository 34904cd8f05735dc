/*
 * Runs the celvano-admin program as a child process and hands back its exit code and both output
 * streams, or an untouched AdminRun if it does not finish.
 */
#include "common/AdminRunner.h"

#include <QProcess>

namespace celvano::test {

AdminRun runAdmin(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(CELVANO_ADMIN), arguments);
    AdminRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace celvano::test
