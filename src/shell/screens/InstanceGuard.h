#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace celvano {

// One program per counter key and user on this computer. The first start holds a lock
// file in the user's runtime folder (freed by the system when the program dies, however
// it dies) and listens on a local socket beside it; a second start asks the first to
// come forward and ends.
class InstanceGuard : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        First,         // this program is the one for the key
        Raised,        // the running one was asked to come forward and answered
        AlreadyRunning // the key is held here, but its program did not answer
    };

    // `folder` empty: the user's runtime folder.
    explicit InstanceGuard(const QString &key, const QString &folder = {});
    ~InstanceGuard() override;

    Outcome claim();

    // What a second start says when the running program could not be brought forward.
    static QString alreadyRunningText(const QString &key);

Q_SIGNALS:
    // A second start under the same key asked this program to come forward.
    void raiseRequested();

private:
    void answer();

    QString m_key;
    QString m_base; // the lock file and the socket: m_base + ".lock" / ".socket"
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};

} // namespace celvano
