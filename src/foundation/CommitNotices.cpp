#include "foundation/CommitNotices.h"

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

// The program has one user-interface thread, on which every save is made.
std::vector<Listener> &listeners()
{
    static std::vector<Listener> all;
    return all;
}

int lastId = 0;

} // namespace

int subscribe(const Database &db, std::function<void()> work)
{
    listeners().push_back({++lastId, &db, std::move(work)});
    return lastId;
}

void unsubscribe(int id)
{
    std::erase_if(listeners(), [id](const Listener &l) { return l.id == id; });
}

void committed(const Database &db)
{
    // A copy: a listener may unsubscribe while it runs.
    const std::vector<Listener> now = listeners();
    for (const Listener &l : now)
        if (l.db == &db)
            l.work();
}

} // namespace celvano::commitNotices
