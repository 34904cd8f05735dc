#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace celvano {

class Database;
struct CounterClaim;

// How often a holder on a shared SQLite file says it is alive, and how long a silent
// holder is still believed. A program that crashed stops beating; once its beat is
// older than `staleMs` the key is free (at once when it ran on this very computer).
struct CounterTiming
{
    int beatMs = 30'000;
    int staleMs = 120'000;
};

// This program's hold on its counter key in the shared database: while it lives, no
// other program can sign in under the same key, so nobody clears this counter's
// scratch lines behind its back. PostgreSQL keeps a session advisory lock (the server
// frees it when the connection ends); SQLite keeps a row in CounterHold that the
// holder beats. Destroying the hold gives the key back.
class CounterHold : public QObject
{
    Q_OBJECT
public:
    ~CounterHold() override;
    const QString &key() const { return m_key; }

    // Renews the row on SQLite; false when another program has taken the key meanwhile
    // (this one was silent for longer than the stale time). Runs on the timer too.
    bool beat();

Q_SIGNALS:
    // Another program took the key while this one was silent: stop using it.
    void lost(const QString &message);

private:
    friend CounterClaim claimCounter(Database &, const QString &, const CounterTiming &);
    CounterHold(Database &db, const QString &key, const QString &token, qint64 lockId,
                const CounterTiming &timing);

    Database &m_db;
    QString m_key;
    QString m_token; // this program's mark in CounterHold
    qint64 m_lockId = 0;
    CounterTiming m_timing;
    QTimer m_timer;
    bool m_lost = false;
};

struct CounterClaim
{
    std::unique_ptr<CounterHold> hold; // set when the key was free
    QString refusal;                   // otherwise: whose it is and what to do
};

// Takes `key` for this program, unless a live program holds it already.
CounterClaim claimCounter(Database &db, const QString &key, const CounterTiming &timing = {});

// The advisory lock number of a key on PostgreSQL (stable across programs and versions).
qint64 counterLockId(const QString &key);

} // namespace celvano
