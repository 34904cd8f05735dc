/*
 * Plays a network printer: the constructor listens on a loopback port the kernel picks and starts
 * a thread that reads one connection at a time to its end. Finished jobs pass to the test through
 * m_jobs, which both threads touch only under m_mutex.
 */
#pragma once

#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace celvano::test {

// A printer's port on loopback: takes connections one after another and keeps what
// each sent, until the sender closes its side.
class ReceiptListener
{
public:
    ReceiptListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_socket, 4);
        // Started last, when the socket is listening and every member the thread uses exists.
        m_thread = std::thread([this] { serve(); });
    }
    ~ReceiptListener()
    {
        // Set before the shutdown that wakes a waiting accept(). The join must come before the
        // members go, as the thread still uses them.
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    int port() const { return m_port; }
    // The jobs received so far, each connection's bytes.
    QList<QByteArray> jobs()
    {
        const std::lock_guard lock(m_mutex);
        // Returns a copy, which the caller can read without the lock.
        return m_jobs;
    }
    void clear()
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.clear();
    }

private:
    void serve()
    {
        while (!m_stop) {
            const int connection = ::accept(m_socket, nullptr, nullptr);
            if (connection < 0)
                return;
            QByteArray bytes;
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                bytes.append(buffer, n);
            }
            ::close(connection);
            // Locked only once the whole job is in, so jobs() does not wait for a slow sender or
            // see half a job.
            const std::lock_guard lock(m_mutex);
            m_jobs << bytes;
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic_bool m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    QList<QByteArray> m_jobs;
};

} // namespace celvano::test
