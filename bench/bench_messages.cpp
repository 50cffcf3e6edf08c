// Messages between two programs on one device, each beside its yardstick in one run:
// - SendMessageW round trip to another program's window, beside a bare round trip of a packet of
//   the same size over a Unix socket between the same two processes;
// - PostMessageW throughput to another program, counted when the receiver has handled them all;
// - resident memory of a program with one full-screen window that has painted.
#include "bench_device.h"

#include <nemar/testing/window_peer.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using nemar::testing::PeerProcess;

// The peer's messages (window_peer.cpp).
constexpr UINT kSend = WM_USER + 2;
constexpr UINT kTally = WM_USER + 5;
constexpr UINT kTallyReport = WM_USER + 6;

void BM_SendMessageRoundTrip(benchmark::State& state) {
    BenchDevice device;
    PeerProcess peer("NemarBenchPeer", "peer");
    if (!device.Ready() || !peer.hwnd()) {
        state.SkipWithError("no device or no peer");
        return;
    }
    WPARAM i = 0;
    for (auto _ : state) {
        if (SendMessageW(peer.hwnd(), kSend, i, 0) != static_cast<LRESULT>(i * 2 + 1)) {
            state.SkipWithError("wrong answer");
            break;
        }
        ++i;
    }
}
BENCHMARK(BM_SendMessageRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The yardstick: what one packet there and back costs between the same two processes, the peer
// answering from its message loop's thread as it does a send.
void BM_UnixSocketRoundTrip(benchmark::State& state) {
    BenchDevice device;
    int pair[2];
    if (!device.Ready() || socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        state.SkipWithError("no device or no socket");
        return;
    }
    PeerProcess peer("NemarBenchPeer", "peer", {.extraFd = pair[1]});
    close(pair[1]);
    if (!peer.hwnd()) {
        state.SkipWithError("no peer");
        close(pair[0]);
        return;
    }
    peer.Command("echo " + std::to_string(state.max_iterations));
    char packet[56] = {};  // a message port's packet: the PortMessage record
    for (auto _ : state) {
        if (send(pair[0], packet, sizeof packet, 0) != sizeof packet ||
            recv(pair[0], packet, sizeof packet, 0) != sizeof packet) {
            state.SkipWithError("echo failed");
            break;
        }
    }
    close(pair[0]);
    peer.ReadLine();
}
BENCHMARK(BM_UnixSocketRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(20000);

// Each iteration posts a batch and waits until the peer has handled all of it. The batch stays
// under a queue's limit of 10,000 waiting messages, which a burst could otherwise reach.
void BM_PostMessageThroughput(benchmark::State& state) {
    constexpr int kBatch = 5'000;
    BenchDevice device;
    PeerProcess peer("NemarBenchPeer", "peer");
    if (!device.Ready() || !peer.hwnd()) {
        state.SkipWithError("no device or no peer");
        return;
    }
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int refused = 0;
        for (int i = 0; i < kBatch; ++i)
            refused += !PostMessageW(peer.hwnd(), kTally, static_cast<WPARAM>(i), 0);
        PostMessageW(peer.hwnd(), kTallyReport, 0, 0);
        std::string tally = peer.ReadLine();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (tally != "tally " + std::to_string(kBatch)) {
            state.SkipWithError(
                ("peer counted " + tally + ", refused " + std::to_string(refused)).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PostMessageThroughput)->Unit(benchmark::kMillisecond)->UseManualTime();

// VmRSS of a process in kB, or -1.
long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void BM_ProgramWithOneWindowResident(benchmark::State& state) {
    BenchDevice device;
    PeerProcess peer("NemarBenchPeer", "peer");
    if (!device.Ready() || !peer.hwnd()) {
        state.SkipWithError("no device or no peer");
        return;
    }
    peer.Command("show 0 0 800 480 336699");
    if (peer.ReadLine() != "shown") {
        state.SkipWithError("the window did not show");
        return;
    }
    long kb = -1;
    for (auto _ : state)
        benchmark::DoNotOptimize(kb = ResidentKb(peer.pid()));
    state.counters["resident_mb"] = static_cast<double>(kb) / 1024.0;
}
BENCHMARK(BM_ProgramWithOneWindowResident)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
