// Helpers for the window system's tests: a window class that records the messages its windows
// get, a message pump, and a thread that runs a message loop of its own.
#pragma once

#include <nemar/testing.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace nemar::user::testing {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message that reaches a window of a RecordingClass, in order, from any thread.
class MessageLog {
public:
    void Add(const Received& r) {
        std::lock_guard lock(m_lock);
        m_messages.push_back(r);
        m_changed.notify_all();
    }
    std::vector<Received> Take() {
        std::lock_guard lock(m_lock);
        auto copy = m_messages;
        m_messages.clear();
        return copy;
    }
    std::vector<UINT> Messages(HWND hwnd = nullptr) const {
        std::lock_guard lock(m_lock);
        std::vector<UINT> result;
        for (const auto& r : m_messages)
            if (!hwnd || r.hwnd == hwnd)
                result.push_back(r.message);
        return result;
    }
    // Waits (bounded) until a message of this kind has arrived.
    bool WaitFor(UINT message, HWND hwnd = nullptr, int timeoutMs = 5000) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            for (const auto& r : m_messages)
                if (r.message == message && (!hwnd || r.hwnd == hwnd))
                    return true;
            return false;
        });
    }
    void Clear() {
        std::lock_guard lock(m_lock);
        m_messages.clear();
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Received> m_messages;
};

// Messages the recorder leaves out of its log unless asked: the ones around activation and
// positioning that most tests do not care about.
inline bool IsNoise(UINT message) {
    switch (message) {
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED:
        case WM_ACTIVATE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_SHOWWINDOW:
        case WM_MOVE:
        case WM_SIZE:
        case WM_ERASEBKGND:
        case WM_PAINT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            return true;
        default:
            return false;
    }
}

// A window class whose procedure logs each message and then hands it to `handler` (if set) or
// DefWindowProc. Unregistered at destruction; destroy its windows first.
class RecordingClass {
public:
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    explicit RecordingClass(const char16_t* name, UINT style = 0, bool logNoise = false,
                            HBRUSH background = nullptr)
        : m_name(name), m_logNoise(logNoise) {
        Registry()[m_name] = this;
        WNDCLASSW wc{};
        wc.style = style;
        wc.lpfnWndProc = &RecordingClass::Proc;
        wc.cbWndExtra = 16;
        wc.lpszClassName = m_name.c_str();
        wc.hbrBackground = background;
        m_atom = RegisterClassW(&wc);
    }
    ~RecordingClass() {
        UnregisterClassW(m_name.c_str(), nullptr);
        Registry().erase(m_name);
    }

    ATOM atom() const { return m_atom; }
    LPCWSTR name() const { return m_name.c_str(); }
    MessageLog& log() { return m_log; }
    void SetHandler(Handler handler) {
        std::lock_guard lock(m_handlerLock);
        m_handler = std::move(handler);
    }

    HWND Create(LPCWSTR title, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
                int id = 0, DWORD exStyle = 0) {
        return CreateWindowExW(exStyle, m_name.c_str(), title, style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                               nullptr);
    }

private:
    // The recording classes alive now, by class name (each window finds its own).
    static std::map<std::u16string, RecordingClass*>& Registry() {
        static std::map<std::u16string, RecordingClass*> registry;
        return registry;
    }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        WCHAR className[128];
        GetClassNameW(hwnd, className, 128);
        auto it = Registry().find(className);
        RecordingClass* self = it == Registry().end() ? nullptr : it->second;
        if (!self)
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        if (self->m_logNoise || !IsNoise(msg))
            self->m_log.Add({hwnd, msg, wParam, lParam});
        Handler handler;
        {
            std::lock_guard lock(self->m_handlerLock);
            handler = self->m_handler;
        }
        if (handler)
            if (auto result = handler(hwnd, msg, wParam, lParam))
                return *result;
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    std::u16string m_name;
    bool m_logNoise;
    ATOM m_atom = 0;
    MessageLog m_log;
    std::mutex m_handlerLock;
    Handler m_handler;
};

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
