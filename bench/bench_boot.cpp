// Boot to the menu: a device laid by `devicectl init` is started with `devicectl start
// --headless --boot` and timed until the menu's window is visible and in the foreground, as a
// user sees the device come up. The figure is split into bootkick's wait for a USB host (a fixed
// 300 ms and then 9 looks 50 ms apart when no host is attached: 750 ms) and the rest (devicehost,
// bootkick's and the shell's start-up, the menu); devicehost's start until it listens is given
// on its own too.
#include "device/program_messages.h"

#include <nemar/device_env.h>
#include <nemar/testing/devicectl.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/temp_folder.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kUsbHostWaitMs = 300 + 9 * 50;
constexpr DWORD kBootLimitMs = 60'000;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_BootToMenu(benchmark::State& state) {
    nemar::testing::TempFolder folder("nemar-bench-boot");
    const std::string root = folder.Join("device");
    if (nemar::testing::RunDevicectl(root, {"init", "--model", "K1"}).output.find("laid") ==
        std::string::npos) {
        state.SkipWithError("devicectl init failed");
        return;
    }
    double bootMs = 0, listenMs = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        if (nemar::testing::RunDevicectl(root, {"start", "--headless", "--boot"})
                .output.find("listens") == std::string::npos) {
            state.SkipWithError("devicectl start failed");
            break;
        }
        const double listened = MsSince(started);
        nemar::SetDeviceEnvironment(root, nemar::testing::DeviceHostSocket(root));
        const bool up = nemar::testing::Eventually(
            [] {
                HWND menu = FindWindowW(nullptr, kMenuWindowName);
                return menu && IsWindowVisible(menu) && GetForegroundWindow() == menu;
            },
            kBootLimitMs);
        const double booted = MsSince(started);
        nemar::SetDeviceEnvironment("", "");
        nemar::testing::RunDevicectl(root, {"stop"});
        if (!up) {
            state.SkipWithError("the menu did not come up");
            break;
        }
        state.SetIterationTime(booted / 1e3);
        bootMs += booted;
        listenMs += listened;
    }
    const double n = double(state.iterations());
    if (n == 0)
        return;
    state.counters["boot_ms"] = bootMs / n;
    state.counters["usb_host_wait_ms"] = kUsbHostWaitMs;
    state.counters["rest_ms"] = bootMs / n - kUsbHostWaitMs;
    state.counters["devicehost_listens_ms"] = listenMs / n;
}
BENCHMARK(BM_BootToMenu)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
