#pragma once

#include <QString>
#include <QTemporaryDir>

namespace celvano::test {

// A PostgreSQL server of one test's own, in a temporary folder on a free loopback port,
// which the test may stop and start again (the shared throwaway server stays up for
// the other tests). Stopped hard when the object goes.
class PrivateServer
{
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    // Empty when the server runs; otherwise why it could not be made.
    const QString &failure() const { return m_failure; }
    int port() const { return m_port; }
    bool running() const { return m_running; }

    // pg_ctl's shutdown modes: "fast" (sessions are told and ended) or "immediate".
    bool stop(const QString &mode = QStringLiteral("fast"));
    bool start();

    // Makes TestDatabase put its databases on this server, with this password file
    // (the server trusts loopback, so the password is only carried, never checked).
    void serveTestDatabases(const QString &passwordFile) const;

private:
    bool pgCtl(const QStringList &arguments);

    QTemporaryDir m_dir;
    QString m_bin;
    int m_port = 0;
    QString m_failure;
    bool m_running = false;
};

} // namespace celvano::test
