#pragma once

#include <QString>
#include <QStringList>

namespace celvano::test {

// What one run of celvano-admin did.
struct AdminRun
{
    int exitCode = -1; // -1: it did not finish within a minute
    QString out;
    QString err;

    QString said() const { return out + err; }
};

// Runs the celvano-admin built with these tests, as the shop's administrator runs it.
AdminRun runAdmin(const QStringList &arguments);

} // namespace celvano::test
