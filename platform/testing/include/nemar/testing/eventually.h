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

// True once predicate() holds, checked as often as the scheduler lets the test run; false when
// it still does not after timeoutMs. For a state that no message or object announces (the
// simulated hardware that devicehost changes on its own).
template <class Predicate>
bool Eventually(Predicate predicate, DWORD timeoutMs = kLongWaitMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace nemar::testing
