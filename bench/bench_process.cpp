// Starting programs: CreateProcessW of a program that returns from WinMain at once, waited for
// until it has ended, beside posix_spawn + waitpid of an empty program linked as ours are, in
// alternating rounds; the same program started without a devicehost beside the empty one (what
// loading the platform costs before the handshake), with the count of shared libraries and
// relocations the loader handles for it; and devicehost's resident memory when idle (a
// devicehost process, read from /proc).
#include "bench_side_by_side.h"

#include <handleapi.h>
#include <nemar/testing/in_process_device.h>
#include <nemar/testing/temp_folder.h>
#include <processthreadsapi.h>
#include <synchapi.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Spawns `path` with `arguments` and the environment `environment` and waits for it; false when
// it could not start or did not exit with 0.
bool SpawnAndWait(const char* path, std::vector<std::string> arguments, char** environment) {
    std::vector<char*> argv{const_cast<char*>(path)};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path, nullptr, nullptr, argv.data(), environment) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool StartEmptyProgram() {
    return SpawnAndWait(NEMAR_BENCH_EMPTY_PROGRAM, {}, environ);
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
    auto createProcess = [&] {
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(u"\\Windows\\nemar_test_child.exe", line.data(), nullptr, nullptr,
                            FALSE, 0, nullptr, nullptr, nullptr, &info))
            return false;
        WaitForSingleObject(info.hProcess, INFINITE);
        DWORD code = 1;
        GetExitCodeProcess(info.hProcess, &code);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        return code == 0;
    };
    bench::RunSideBySide(state, createProcess, StartEmptyProgram);
}
BENCHMARK(BM_CreateProcessToWinMain)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);

// The environment without the device's variables: the program then runs alone.
std::vector<char*> EnvironmentWithout(std::initializer_list<std::string> names) {
    std::vector<char*> kept;
    for (char** entry = environ; *entry; ++entry) {
        bool drop = false;
        for (const std::string& name : names)
            drop = drop || std::string(*entry).rfind(name + "=", 0) == 0;
        if (!drop)
            kept.push_back(*entry);
    }
    kept.push_back(nullptr);
    return kept;
}

// The first number after `label` in the loader's statistics text, or -1.
double LoaderFigure(const std::string& text, const std::string& label) {
    std::size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::strtod(text.c_str() + at + label.size(), nullptr);
}

// The loader's own account of starting the program: shared libraries loaded, relocations done
// (symbol lookups and relative ones), read from the statistics glibc's loader writes on request.
void ReportLoaderWork(benchmark::State& state) {
    nemar::testing::TempFolder folder("nemar-bench-ld");
    const std::string output = folder.Join("ld");
    std::vector<char*> environment = EnvironmentWithout({"NEMAR_HOST", "NEMAR_ROOT"});
    std::string statistics = "LD_DEBUG=statistics,libs";
    std::string outputVariable = "LD_DEBUG_OUTPUT=" + output;
    environment.insert(environment.begin(), {statistics.data(), outputVariable.data()});
    if (!SpawnAndWait(NEMAR_BENCH_CHILD, {"exit", "0"}, environment.data()))
        return;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
        std::ifstream file(entry.path());
        std::string text((std::istreambuf_iterator<char>(file)), {});
        int libraries = 0;
        for (std::size_t at = 0; (at = text.find("calling init:", at)) != std::string::npos; ++at)
            ++libraries;
        state.counters["libraries_initialised"] = libraries;
        state.counters["relocations"] = LoaderFigure(text, "number of relocations:");
        state.counters["relative_relocations"] =
            LoaderFigure(text, "number of relative relocations:");
    }
}

void BM_ProgramAloneToWinMain(benchmark::State& state) {
    std::vector<char*> environment = EnvironmentWithout({"NEMAR_HOST", "NEMAR_ROOT"});
    auto startAlone = [&] {
        return SpawnAndWait(NEMAR_BENCH_CHILD, {"exit", "0"}, environment.data());
    };
    bench::RunSideBySide(state, startAlone, StartEmptyProgram);
    ReportLoaderWork(state);
}
BENCHMARK(BM_ProgramAloneToWinMain)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);

void BM_PosixSpawnTrue(benchmark::State& state) {
    for (auto _ : state) {
        if (!SpawnAndWait("/bin/true", {}, environ)) {
            state.SkipWithError("posix_spawn failed");
            break;
        }
    }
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
