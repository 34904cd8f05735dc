#pragma once

// Header only: runs the counterholder program that is built beside the tests.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace celvano::test {

// A counter program stand-in in a process of its own, so that a test can kill it hard.
class CounterHolderProcess
{
public:
    explicit CounterHolderProcess(
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~CounterHolderProcess() { killHard(); }

    // Starts it and returns its first word ("held", "refused"; empty when it said nothing).
    QString start(const QStringList &arguments)
    {
        m_process.start(QDir(QCoreApplication::applicationDirPath()).filePath("counterholder"),
                        arguments);
        return nextWord();
    }
    QString nextWord(int waitMs = 10000)
    {
        if (!m_process.canReadLine())
            m_process.waitForReadyRead(waitMs);
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    qint64 pid() const { return m_process.processId(); }
    // Ends it as a crash would (SIGKILL): nothing of its own runs on the way out.
    void killHard()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

} // namespace celvano::test
