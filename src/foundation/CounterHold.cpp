#include "foundation/CounterHold.h"

#include "foundation/Database.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QSysInfo>
#include <QUuid>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace celvano {

namespace {

QString bootId()
{
    return QString::fromLatin1(QSysInfo::bootUniqueId());
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Whether a process of this computer still runs (unknown counts as running: the
// beat decides then).
bool processRuns(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    Q_UNUSED(pid)
    return true;
#endif
}

QString refusalText(const QString &key, const QString &where)
{
    return QStringLiteral(
               "The counter key %1 is already in use by Celvano %2.\n\n"
               "Two programs under one key would clear each other's documents under entry. "
               "Give this counter a name of its own: in Celvano.ini, under [Computer], set "
               "Counter= followed by a name no other counter uses (for example Counter=POS2), "
               "then start Celvano again.")
        .arg(key, where);
}

// SQLite: the holder's row, kept beside the shop's data. An older database gets the
// table the first time a program signs in.
void ensureHoldTable(Database &db)
{
    db.run("create table if not exists CounterHold (CompN text primary key, Holder text not "
           "null, Host text, Pid integer, BootId text, Beat integer)");
}

// Whether the row's program is to be believed alive.
bool holderAlive(const Row &row, const CounterTiming &timing)
{
    const qint64 age = nowMs() - toWhole(row.value("Beat"));
    if (age > timing.staleMs)
        return false;
    // Written in this boot of this computer: the process itself can be asked.
    const QString boot = toText(row.value("BootId"));
    if (!boot.isEmpty() && boot == bootId())
        return processRuns(toWhole(row.value("Pid")));
    return true;
}

QString sqliteHolder(const Row &row)
{
    const QString boot = toText(row.value("BootId"));
    const qint64 pid = toWhole(row.value("Pid"));
    if (!boot.isEmpty() && boot == bootId())
        return QStringLiteral("on this computer (process %1)").arg(pid);
    return QStringLiteral("on the computer %1 (process %2)")
        .arg(toText(row.value("Host")))
        .arg(pid);
}

// PostgreSQL: the address of the session that holds the lock, where the server shows it.
QString postgresHolder(Database &db, qint64 lockId)
{
    QString address;
    try {
        const quint64 id = quint64(lockId);
        address = toText(db.scalar("select coalesce(host(a.client_addr), '') from pg_locks l join "
                                   "pg_stat_activity a on a.pid = l.pid where l.locktype = "
                                   "'advisory' and l.granted and l.objsubid = 1 and "
                                   "l.classid::bigint = ? and l.objid::bigint = ?",
                                   {qint64(id >> 32), qint64(id & 0xffffffffu)}));
    } catch (const DbError &) {
    }
    return address.isEmpty() ? QStringLiteral("on another computer")
                             : QStringLiteral("on the computer at %1").arg(address);
}

// Writes this program's row for the key unless a live program's row is there; returns
// the refusal then. SQLite takes the write lock at once: two programs run it one after
// the other.
QString takeRow(Database &db, const QString &key, const QString &token, const CounterTiming &timing)
{
    ensureHoldTable(db);
    Transaction tx(db);
    const Rows rows = db.rows("select Holder, Host, Pid, BootId, Beat from CounterHold "
                              "where CompN = ?",
                              {key});
    if (!rows.empty() && toText(rows.front().value("Holder")) != token &&
        holderAlive(rows.front(), timing))
        return refusalText(key, sqliteHolder(rows.front()));
    db.run("delete from CounterHold where CompN = ?", {key});
    db.run("insert into CounterHold (CompN, Holder, Host, Pid, BootId, Beat) values (?, ?, ?, ?, "
           "?, ?)",
           {key, token, QSysInfo::machineHostName(), QCoreApplication::applicationPid(), bootId(),
            nowMs()});
    tx.commit();
    return {};
}

} // namespace

qint64 counterLockId(const QString &key)
{
    const QByteArray digest = QCryptographicHash::hash(
        QStringLiteral("Celvano counter %1").arg(key).toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<qint64>(digest.constData());
}

CounterHold::CounterHold(Database &db, const QString &key, const QString &token, qint64 lockId,
                         const CounterTiming &timing)
    : m_db(db), m_key(key), m_token(token), m_lockId(lockId), m_timing(timing)
{
    if (m_db.engine() == Engine::Sqlite) {
        m_timer.setInterval(timing.beatMs);
        connect(&m_timer, &QTimer::timeout, this, &CounterHold::beat);
        m_timer.start();
    }
}

CounterHold::~CounterHold()
{
    if (!m_db.handle().isOpen())
        return; // the server freed the lock with the connection
    try {
        if (m_db.engine() == Engine::Postgres)
            m_db.scalar("select pg_advisory_unlock(?)", {m_lockId});
        else if (!m_lost)
            m_db.run("delete from CounterHold where CompN = ? and Holder = ?", {m_key, m_token});
    } catch (const DbError &) {
        // The server frees the lock with the connection; a row left behind goes stale.
    }
}

bool CounterHold::beat()
{
    if (m_lost)
        return false;
    if (m_db.engine() != Engine::Sqlite)
        return true;
    // A posting in progress keeps the write lock; the next beat comes soon enough.
    if (m_db.transactionDepth() > 0)
        return true;
    try {
        ensureHoldTable(m_db);
        if (m_db.run("update CounterHold set Beat = ? where CompN = ? and Holder = ?",
                     {nowMs(), m_key, m_token}) == 1)
            return true;
        // The row is gone or stale (a restored copy of the database brings back the rows
        // it had): take it again unless another live program holds the key now.
        if (takeRow(m_db, m_key, m_token, m_timing).isEmpty())
            return true;
    } catch (const DbError &) {
        return true; // busy or unreachable for a moment: try again at the next beat
    }
    m_lost = true;
    m_timer.stop();
    Q_EMIT lost(QStringLiteral("Another Celvano program has taken this counter's key %1 while "
                               "this one was not answering. This program ends now so that the "
                               "two do not clear each other's documents under entry.")
                    .arg(m_key));
    return false;
}

CounterClaim claimCounter(Database &db, const QString &key, const CounterTiming &timing)
{
    CounterClaim claim;
    const qint64 lockId = counterLockId(key);
    if (db.engine() == Engine::Postgres) {
        if (!db.scalar("select pg_try_advisory_lock(?)", {lockId}).toBool()) {
            claim.refusal = refusalText(key, postgresHolder(db, lockId));
            return claim;
        }
        claim.hold.reset(new CounterHold(db, key, {}, lockId, timing));
        return claim;
    }

    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    claim.refusal = takeRow(db, key, token, timing);
    if (!claim.refusal.isEmpty())
        return claim;
    claim.hold.reset(new CounterHold(db, key, token, lockId, timing));
    return claim;
}

} // namespace celvano
