// Starting programs: CreateProcessW of a program that returns from WinMain at once, waited for
// until it has ended, beside a bare posix_spawn + waitpid of /bin/true on the same machine;
// and devicehost's resident memory when idle (a devicehost process, read from /proc).
#include <handleapi.h>
#include <nemar/testing/in_process_device.h>
#include <nemar/testing/temp_folder.h>
#include <processthreadsapi.h>
#include <synchapi.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// CPU seconds this process and its reaped children have used: on a machine busy with other
// work the wall time of a start mostly measures waiting for a core; this is what a start costs.
double CpuSeconds() {
    auto seconds = [](const rusage& usage) {
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self) + seconds(children);
}

void ReportCpuPerIteration(benchmark::State& state, double cpuBefore) {
    if (state.iterations() > 0)
        state.counters["cpu_ms"] =
            (CpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
}

void BM_CreateProcessToWinMain(benchmark::State& state) {
    nemar::testing::TempFolder root("nemar-bench");
    fs::create_directories(root.Join("Windows"));
    fs::copy_file(NEMAR_BENCH_CHILD, root.Join("Windows/nemar_test_child.exe"));
    nemar::testing::InProcessDevice device(root.Path());
    if (device.Start() != 0) {
        state.SkipWithError("devicehost did not listen");
        return;
    }
    std::u16string line = u"exit 0";
    double cpuBefore = CpuSeconds();
    for (auto _ : state) {
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(u"\\Windows\\nemar_test_child.exe", line.data(), nullptr, nullptr,
                            FALSE, 0, nullptr, nullptr, nullptr, &info)) {
            state.SkipWithError("CreateProcessW failed");
            break;
        }
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    ReportCpuPerIteration(state, cpuBefore);
}
BENCHMARK(BM_CreateProcessToWinMain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PosixSpawnTrue(benchmark::State& state) {
    char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
    double cpuBefore = CpuSeconds();
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, "/bin/true", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("posix_spawn failed");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    ReportCpuPerIteration(state, cpuBefore);
}
BENCHMARK(BM_PosixSpawnTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

// VmRSS of a process in kB, or -1.
long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Starts a devicehost process for a fresh root, waits until it listens and has settled, and
// reports its resident memory.
void BM_DevicehostIdleResidentMemory(benchmark::State& state) {
    nemar::testing::TempFolder folder("nemar-bench");
    std::string root = folder.Path();
    int ready[2];
    if (pipe(ready) != 0) {
        state.SkipWithError("pipe failed");
        return;
    }
    std::string readyFd = std::to_string(ready[1]);
    char* argv[] = {const_cast<char*>(NEMAR_BENCH_DEVICEHOST), const_cast<char*>("--root"),
                    root.data(), const_cast<char*>("--ready-fd"), readyFd.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, NEMAR_BENCH_DEVICEHOST, nullptr, nullptr, argv, environ) != 0) {
        state.SkipWithError("devicehost did not start");
        return;
    }
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    char byte;
    if (poll(&wait, 1, 10'000) != 1 || read(ready[0], &byte, 1) != 1) {
        state.SkipWithError("devicehost did not listen");
    }
    close(ready[0]);
    long kb = -1;
    for (auto _ : state) {
        kb = ResidentKb(pid);
        benchmark::DoNotOptimize(kb);
    }
    state.counters["rss_MB"] = static_cast<double>(kb) / 1024.0;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}
BENCHMARK(BM_DevicehostIdleResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
