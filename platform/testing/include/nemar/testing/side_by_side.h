// Our code beside its yardstick in one benchmark: each iteration runs both on the same input,
// alternating which goes first, so a burst of load from other work on the machine hits both
// alike. The counters give each side's median time (wall and CPU) and the ratio of the two,
// yardstick over ours: above 1 we are faster. The ratio is the median of the per-round ratios,
// with the lowest and highest round beside it as its spread.
#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// User and system CPU seconds of `who` (RUSAGE_SELF or RUSAGE_CHILDREN).
inline double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of this process (all threads) and of its reaped children: on a loaded machine the
// wall time mostly measures waiting for a core; this is what the work itself costs.
inline double ProcessCpuSeconds() {
    return CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN);
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

// Times one call of `work` (which returns false when it failed).
template <class Work>
bool Time(Work&& work, Timing* timing) {
    const double cpu = ProcessCpuSeconds();
    const auto started = std::chrono::steady_clock::now();
    const bool ok = work();
    timing->wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    timing->cpu = ProcessCpuSeconds() - cpu;
    return ok;
}

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs `ours` and `yardstick` once per iteration (each returns false when it failed), sets the
// iteration's time to ours (the benchmark must use UseManualTime) and reports the counters.
// getrusage counts in microseconds and, for CPU, in scheduler ticks: CPU ratios are only
// meaningful for rounds of some milliseconds.
template <class Ours, class Yardstick>
void RunSideBySide(benchmark::State& state, Ours&& ours, Yardstick&& yardstick) {
    std::vector<double> oursWall, theirsWall, oursCpu, theirsCpu, ratios, cpuRatios;
    bool oursFirst = true;
    for (auto _ : state) {
        Timing mine, theirs;
        const bool ok = oursFirst ? Time(ours, &mine) && Time(yardstick, &theirs)
                                  : Time(yardstick, &theirs) && Time(ours, &mine);
        if (!ok) {
            state.SkipWithError("a side failed");
            return;
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(mine.wall);
        oursWall.push_back(mine.wall);
        theirsWall.push_back(theirs.wall);
        oursCpu.push_back(mine.cpu);
        theirsCpu.push_back(theirs.cpu);
        ratios.push_back(theirs.wall / mine.wall);
        if (mine.cpu > 0)
            cpuRatios.push_back(theirs.cpu / mine.cpu);
    }
    if (ratios.empty())
        return;
    state.counters["ours_ms"] = Median(oursWall) * 1e3;
    state.counters["yardstick_ms"] = Median(theirsWall) * 1e3;
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["ours_cpu_ms"] = Median(oursCpu) * 1e3;
    state.counters["yardstick_cpu_ms"] = Median(theirsCpu) * 1e3;
    if (!cpuRatios.empty())
        state.counters["cpu_ratio"] = Median(cpuRatios);
}

}  // namespace bench
