#pragma once

#include <QElapsedTimer>

#include <cstdio>

namespace celvano::bench {

// Runs one step of a benchmark, prints its name and the time it took, returns its result.
template <typename F> auto measure(const char *what, F &&work)
{
    QElapsedTimer timer;
    timer.start();
    auto result = work();
    std::printf("%-40s %9.1f ms\n", what, timer.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    return result;
}

} // namespace celvano::bench
