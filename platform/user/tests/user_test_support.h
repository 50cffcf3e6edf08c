// Helpers for the window system's tests: a message pump, a wait for one message, and a thread
// that runs a message loop of its own; the recording window classes come from the test library
// (nemar/testing/recording_window.h).
#pragma once

#include <nemar/testing.h>
#include <nemar/testing/recording_window.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nemar::user::testing {

// The recording windows of the test library, under the names these tests use.
using nemar::testing::IsNoise;
using nemar::testing::MessageLog;
using nemar::testing::Received;
using nemar::testing::RecordingClass;

// Dispatches everything waiting in the calling thread's queue (WM_PAINT included).
inline int PumpMessages() {
    MSG msg;
    int count = 0;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++count;
    }
    return count;
}

// Runs the calling thread's message loop until `message` arrives for `hwnd` (dispatching the
// rest) or timeoutMs passes; true when it arrived.
inline bool WaitForMessage(HWND hwnd, UINT message, DWORD timeoutMs, MSG* got = nullptr) {
    UINT_PTR timer = SetTimer(nullptr, 0, timeoutMs, nullptr);
    MSG msg;
    bool arrived = false;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == hwnd && msg.message == message) {
            if (got)
                *got = msg;
            arrived = true;
            break;
        }
        if (!msg.hwnd && msg.message == WM_TIMER && msg.wParam == timer)
            break;
        DispatchMessageW(&msg);
    }
    KillTimer(nullptr, timer);
    return arrived;
}

// Polls a condition that no message announces (another program's end seen by devicehost).
using nemar::testing::Eventually;

// A thread that runs `setup` and then a GetMessage loop until WM_QUIT (Stop posts it).
class LoopThread {
public:
    explicit LoopThread(std::function<void()> setup) {
        m_thread = std::thread([this, setup = std::move(setup)] {
            m_threadId = GetCurrentThreadId();
            if (setup)
                setup();
            {
                std::lock_guard lock(m_lock);
                m_ready = true;
            }
            m_cv.notify_all();
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        });
        std::unique_lock lock(m_lock);
        m_cv.wait(lock, [&] { return m_ready; });
    }
    ~LoopThread() { Stop(); }
    DWORD threadId() const { return m_threadId; }
    void Stop() {
        if (m_thread.joinable()) {
            PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
            m_thread.join();
        }
    }

private:
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_ready = false;
    DWORD m_threadId = 0;
};

inline std::string MessageListText(const std::vector<UINT>& messages) {
    std::string text;
    for (UINT m : messages) {
        char buf[16];
        std::snprintf(buf, sizeof(buf), "%s0x%04X", text.empty() ? "" : " ", m);
        text += buf;
    }
    return text;
}

}  // namespace nemar::user::testing
