#include "foundation/CommitNotices.h"

#include <mutex>
#include <utility>
#include <vector>

namespace celvano::commitNotices {

namespace {

struct Listener
{
    int id;
    const Database *db;
    std::function<void()> work;
};

// Connections of other threads (a test's counters) commit too; each listener is
// called on the thread that commits its own connection.
std::mutex guard;
std::vector<Listener> listeners;
int lastId = 0;

} // namespace

int subscribe(const Database &db, std::function<void()> work)
{
    const std::lock_guard lock(guard);
    listeners.push_back({++lastId, &db, std::move(work)});
    return lastId;
}

void unsubscribe(int id)
{
    const std::lock_guard lock(guard);
    std::erase_if(listeners, [id](const Listener &l) { return l.id == id; });
}

void committed(const Database &db)
{
    // Called outside the lock: a listener may unsubscribe while it runs.
    std::vector<std::function<void()>> work;
    {
        const std::lock_guard lock(guard);
        for (const Listener &l : listeners)
            if (l.db == &db)
                work.push_back(l.work);
    }
    for (const auto &w : work)
        w();
}

} // namespace celvano::commitNotices
