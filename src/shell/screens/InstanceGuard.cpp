#include "shell/screens/InstanceGuard.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace celvano {

namespace {

const QByteArray RaiseRequest = "raise\n";
const QByteArray RaiseAnswer = "ok\n";

QString userName()
{
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

// The key may hold any character: the file names carry a digest of it and of the user.
QString baseName(const QString &key)
{
    const QByteArray digest =
        QCryptographicHash::hash((userName() + '\n' + key).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("celvano-") + QString::fromLatin1(digest.toHex().left(16));
}

} // namespace

InstanceGuard::InstanceGuard(const QString &key, const QString &folder) : m_key(key)
{
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_base = QDir(dir).filePath(baseName(key));
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceGuard::answer);
}

InstanceGuard::~InstanceGuard()
{
    m_server.close();
    if (m_lock)
        m_lock->unlock();
}

InstanceGuard::Outcome InstanceGuard::claim()
{
    m_lock = std::make_unique<QLockFile>(m_base + QStringLiteral(".lock"));
    // Held for as long as the program runs: never stale by age, only by a dead owner.
    m_lock->setStaleLockTime(0);
    const QString socket = m_base + QStringLiteral(".socket");
    if (m_lock->tryLock(0) || m_lock->error() != QLockFile::LockFailedError) {
        // A folder that cannot be written leaves this computer unguarded, but the
        // shared database still refuses a second sign-in under the key.
        if (m_lock->error() != QLockFile::NoError)
            std::fprintf(stderr, "celvano: cannot lock %s; starting without the check\n",
                         qPrintable(m_lock->fileName()));
        // A socket left by a program that died is in the way of listening.
        QLocalServer::removeServer(socket);
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        m_server.listen(socket);
        return Outcome::First;
    }
    // The holder may be starting: it listens a moment after it takes the lock.
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        QLocalSocket peer;
        peer.connectToServer(socket);
        if (peer.waitForConnected(500)) {
            peer.write(RaiseRequest);
            peer.waitForBytesWritten(1000);
            while (peer.bytesAvailable() < RaiseAnswer.size() && peer.waitForReadyRead(2000)) {
            }
            return peer.readAll() == RaiseAnswer ? Outcome::Raised : Outcome::AlreadyRunning;
        }
        QThread::msleep(100);
    }
    return Outcome::AlreadyRunning;
}

QString InstanceGuard::alreadyRunningText(const QString &key)
{
    return QStringLiteral("Celvano is already running on this computer under the counter key %1.")
        .arg(key);
}

void InstanceGuard::answer()
{
    while (QLocalSocket *peer = m_server.nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        auto read = [this, peer] {
            if (!peer->canReadLine())
                return;
            if (peer->readLine() == RaiseRequest) {
                Q_EMIT raiseRequested();
                peer->write(RaiseAnswer);
                peer->flush();
            }
            peer->disconnectFromServer();
        };
        connect(peer, &QLocalSocket::readyRead, this, read);
        read(); // the request may have come with the connection
    }
}

} // namespace celvano
