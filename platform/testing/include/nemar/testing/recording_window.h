// Windows of this process that record what reaches them (folder: platform/testing): a log of
// messages, a window class whose procedure writes to it, and one window of such a class that
// stands in for another program's window (the shell's, a player's, the task bar) in a test of a
// program that posts or sends to it.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace nemar::testing {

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
    std::vector<Received> All() const {
        std::lock_guard lock(m_lock);
        return m_messages;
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
    // The messages of this number, oldest first.
    std::vector<Received> Of(UINT message) const {
        std::lock_guard lock(m_lock);
        std::vector<Received> result;
        for (const auto& r : m_messages)
            if (r.message == message)
                result.push_back(r);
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
    static const UINT kNoise[] = {WM_WINDOWPOSCHANGING,
                                  WM_WINDOWPOSCHANGED,
                                  WM_ACTIVATE,
                                  WM_SETFOCUS,
                                  WM_KILLFOCUS,
                                  WM_SHOWWINDOW,
                                  WM_MOVE,
                                  WM_SIZE,
                                  WM_ERASEBKGND,
                                  WM_PAINT,
                                  WM_GETTEXT,
                                  WM_GETTEXTLENGTH};
    for (UINT noise : kNoise) {
        if (message == noise)
            return true;
    }
    return false;
}

// A window class whose procedure logs each message (but the noise, unless logNoise, or what
// SetRecorded chooses) and then hands it to `handler` (if set) or DefWindowProc. The log is the
// class's own, or sharedLog when given (for the order of messages across several windows).
// Unregistered at destruction; destroy its windows first.
class RecordingClass {
public:
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
    using Recorded = std::function<bool(UINT message)>;

    explicit RecordingClass(const char16_t* name, UINT style = 0, bool logNoise = false,
                            HBRUSH background = nullptr, MessageLog* sharedLog = nullptr)
        : m_name(name), m_logNoise(logNoise), m_log(sharedLog ? sharedLog : &m_ownLog) {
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
    RecordingClass(const RecordingClass&) = delete;
    RecordingClass& operator=(const RecordingClass&) = delete;

    ATOM atom() const { return m_atom; }
    LPCWSTR name() const { return m_name.c_str(); }
    MessageLog& log() { return *m_log; }
    const MessageLog& log() const { return *m_log; }
    void SetHandler(Handler handler) {
        std::lock_guard lock(m_handlerLock);
        m_handler = std::move(handler);
    }
    void SetRecorded(Recorded recorded) {
        std::lock_guard lock(m_handlerLock);
        m_recorded = std::move(recorded);
    }
    // Makes the class's windows stand-ins for another program's windows: they record only what
    // programs send each other (the messages from WM_USER up, or those `recorded` chooses) and
    // answer it with `answer` in place of DefWindowProc. Set before the messages come.
    void StandIn(LRESULT answer = 0, Recorded recorded = IsProgramMessage) {
        SetRecorded(recorded);
        SetHandler([recorded, answer](HWND, UINT message, WPARAM, LPARAM) {
            return recorded(message) ? std::optional<LRESULT>(answer) : std::nullopt;
        });
    }
    static bool IsProgramMessage(UINT message) { return message >= WM_USER; }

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
        Handler handler;
        Recorded recorded;
        {
            std::lock_guard lock(self->m_handlerLock);
            handler = self->m_handler;
            recorded = self->m_recorded;
        }
        if (recorded ? recorded(msg) : self->m_logNoise || !IsNoise(msg))
            self->m_log->Add({hwnd, msg, wParam, lParam});
        if (handler)
            if (auto result = handler(hwnd, msg, wParam, lParam))
                return *result;
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    std::u16string m_name;
    bool m_logNoise;
    ATOM m_atom = 0;
    MessageLog m_ownLog;
    MessageLog* m_log;
    std::mutex m_handlerLock;
    Handler m_handler;
    Recorded m_recorded;
};

// One hidden top-level window of a recording class of its own: the stand-in for another
// program's window (the shell's, a player's, the task bar), found by FindWindow under its class
// and name as the real one would be. It records and answers as RecordingClass::StandIn says
// (the messages from WM_USER up, answered with 0, unless StandIn is called again). Destroyed,
// and its class unregistered, with the object.
class RecordingWindow {
public:
    explicit RecordingWindow(const char16_t* className, const char16_t* windowName = u"",
                             DWORD style = WS_POPUP, RECT place = {0, 0, 0, 0},
                             MessageLog* sharedLog = nullptr)
        : m_class(className, 0, false, nullptr, sharedLog) {
        m_class.StandIn();
        m_hwnd = m_class.Create(windowName, style, place.left, place.top, place.right - place.left,
                                place.bottom - place.top);
    }
    ~RecordingWindow() {
        if (m_hwnd)
            DestroyWindow(m_hwnd);
    }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    // Null when the class or the window could not be made.
    HWND Hwnd() const { return m_hwnd; }
    MessageLog& Log() { return m_class.log(); }
    // The messages of this number that reached the window (dispatched already), oldest first.
    std::vector<Received> Of(UINT message) const { return m_class.log().Of(message); }
    // How many of them came with this wParam (a shell command's code, a program's id).
    size_t Count(UINT message, WPARAM wParam) const {
        size_t count = 0;
        for (const Received& r : Of(message))
            count += r.wParam == wParam ? 1 : 0;
        return count;
    }
    void StandIn(LRESULT answer, RecordingClass::Recorded recorded) {
        m_class.StandIn(answer, std::move(recorded));
    }

private:
    RecordingClass m_class;
    HWND m_hwnd = nullptr;
};

}  // namespace nemar::testing
