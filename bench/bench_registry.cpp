// Registry speed: the settings read every program does at start and on each change broadcast
// (RegReadDWORDDefault of an existing DWORD: open, probe, read, close), the bare value query,
// and a value write. Runs on a temporary device root of its own.
#include "device/registry_helpers.h"

#include <nemar/testing/temp_device_root.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

const WCHAR kKey[] = u"NEMAR\\CONFIG\\DISPLAY";

// A fresh device root for the run, removed at exit.
using BenchRoot = nemar::testing::TempDeviceRoot;

void BM_RegReadDWORDDefault(benchmark::State& state) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kKey, u"LCD Brightness", 8);
    for (auto _ : state) {
        DWORD value = 5;
        int rc = RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kKey, u"LCD Brightness", &value, 5);
        if (rc != 0 || value != 8)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegReadDWORDDefault);

void BM_RegQueryValueEx(benchmark::State& state) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kKey, u"LCD Contrast", 10);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        DWORD value = 0;
        DWORD size = sizeof(value);
        RegQueryValueExW(key, u"LCD Contrast", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                         &size);
        benchmark::DoNotOptimize(value);
    }
    RegCloseKey(key);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegQueryValueEx);

void BM_RegWriteDWORD(benchmark::State& state) {
    DWORD value = 0;
    for (auto _ : state)
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kKey, u"Counter", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegWriteDWORD);

}  // namespace

int main(int argc, char** argv) {
    BenchRoot root;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
