/*
 * Runs a PostgreSQL server for one test. The constructor finds the binaries, picks a port, makes a
 * data folder with initdb and starts the server through pg_ctl; the first step that fails ends
 * construction with its reason in m_failure. A later stop() and start() use the same folder and
 * port, so data and address outlast a restart.
 */
#include "common/PrivateServer.h"

#include <QDir>
#include <QProcess>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace celvano::test {

namespace {

int freeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // The port asked for is 0, so the kernel picks a free one and getsockname tells which. If
    // either call fails the result stays 0.
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// The server refuses to run as root: it then runs as the postgres user.
QStringList asServerUser(const QString &program, const QStringList &arguments)
{
    if (::geteuid() != 0)
        return QStringList{program} + arguments;
    return QStringList{"runuser", "-u", "postgres", "--", program} + arguments;
}

bool runQuietly(const QStringList &command, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    const bool finished = process.waitForFinished(60000);
    *output = QString::fromLocal8Bit(process.readAll());
    // A command that cannot start, runs past the 60 seconds, crashes or exits non-zero counts as
    // failed; its merged output is then the reason shown.
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

PrivateServer::PrivateServer()
{
    const QStringList bins =
        QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The loop runs on after a match, so the last folder by name that holds pg_ctl wins: of 15 and
    // 16, 16.
    for (const QString &version : bins)
        if (QFileInfo::exists("/usr/lib/postgresql/" + version + "/bin/pg_ctl"))
            m_bin = "/usr/lib/postgresql/" + version + "/bin/";
    if (m_bin.isEmpty()) {
        m_failure = "no PostgreSQL server is installed";
        return;
    }
    m_port = freeLoopbackPort();
    QString output;
    // As root, initdb and the server run as postgres, which must own the folder to write in it.
    if (::geteuid() == 0 && !runQuietly({"chown", "postgres", m_dir.path()}, &output)) {
        m_failure = output;
        return;
    }
    if (!runQuietly(
            asServerUser(m_bin + "initdb", {"-D", m_dir.filePath("data"), "-U", "postgres", "-A",
                                            "trust", "-E", "UTF8", "--locale=C.UTF-8"}),
            &output)) {
        m_failure = output;
        return;
    }
    start();
}

PrivateServer::~PrivateServer()
{
    // This runs before m_dir is destroyed, so the server is down when its folder is removed.
    if (m_running)
        stop("immediate");
}

bool PrivateServer::pgCtl(const QStringList &arguments)
{
    QString output;
    if (runQuietly(
            asServerUser(m_bin + "pg_ctl", QStringList{"-D", m_dir.filePath("data")} + arguments),
            &output))
        return true;
    m_failure = output;
    return false;
}

bool PrivateServer::start()
{
    // With -w pg_ctl waits until the server is ready, so a test can connect at once. The -k option
    // keeps the Unix socket in the test's own folder.
    return m_running = pgCtl({"-l", m_dir.filePath("server.log"), "-w", "start", "-o",
                              QString("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off")
                                  .arg(m_port)
                                  .arg(m_dir.path())});
}

bool PrivateServer::stop(const QString &mode)
{
    // A failed stop counts as still running, so the destructor tries again.
    m_running = !pgCtl({"-m", mode, "-w", "stop"});
    return !m_running;
}

void PrivateServer::serveTestDatabases(const QString &passwordFile) const
{
    qputenv("CELVANO_TEST_ENGINE", "postgresql");
    qputenv("CELVANO_TEST_PG_HOST", "127.0.0.1");
    qputenv("CELVANO_TEST_PG_PORT", QByteArray::number(m_port));
    qputenv("CELVANO_TEST_PG_PASSWORD_FILE", passwordFile.toLocal8Bit());
}

} // namespace celvano::test
