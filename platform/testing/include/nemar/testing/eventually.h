// Waiting for what another thread or program does (folder: platform/testing): a condition
// checked until it holds or a time limit passes, in place of a sleep.
#pragma once

#include <windef.h>

#include <chrono>
#include <thread>

namespace nemar::testing {

// Generous bound for "this must happen": reached only when the code under test is broken. The
// sanitizer build runs every program several times slower, its starts and ends most of all, and
// a loaded machine multiplies that again: there the bound is wider.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr DWORD kLongWaitMs = 40'000;
#else
inline constexpr DWORD kLongWaitMs = 10'000;
#endif

// True once predicate() holds, checked every millisecond; false when it still does not after
// timeoutMs. For a state that no message or object announces (the simulated hardware that
// devicehost changes on its own). The short sleep between checks matters on a small machine
// running many tests at once: a loop that only yields keeps a core busy asking devicehost, and
// the programs under test, which must do the work being waited for, get less of the machine.
template <class Predicate>
bool Eventually(Predicate predicate, DWORD timeoutMs = kLongWaitMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace nemar::testing
