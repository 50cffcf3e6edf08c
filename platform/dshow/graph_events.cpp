// The graph's events: what filters raise is queued for GetEvent, with the notify window told
// of each by a posted message; the vendor's notices go to that window as registered messages. EC_COMPLETE is held back until every renderer has sent its own
// (unless the program cancels that default handling), then queued once.
#include "filter_graph.h"

#include "graph_internal.h"

#include <evcode.h>
#include <nemar/trace.h>
#include <nemar/utf.h>
#include <synchapi.h>
#include <winuser.h>

#include <algorithm>
#include <chrono>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

struct Notice {
    long code;
    const char16_t* message;  // the registered message's name
};
constexpr Notice kNotices[] = {
    {EC_NEMAR_NOTICE_READ_FAIL, u"VIZ_CDK_DEMUX_FILTER_READ_FAIL"},
    {EC_NEMAR_NOTICE_UPDATE_SEEKABLE, u"VIZ_CDK_DEMUX_UPDATE_SEEKABLE"},
    {EC_NEMAR_NOTICE_FIRST_DATA_FAIL, u"VIZ_CDK_DEMUX_FIRST_DATA_FAIL"},
};

const Notice* NoticeOf(long code) {
    for (const Notice& notice : kNotices)
        if (notice.code == code)
            return &notice;
    return nullptr;
}

bool EndsPlayback(long code) {
    return code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT;
}

void PostToNotifyWindow(OAHWND window, long message, LONG_PTR data) {
    if (!PostMessageW(reinterpret_cast<HWND>(window), UINT(message), 0, data))
        NEMAR_WARN("notify window %p is gone", reinterpret_cast<void*>(window));
}

}  // namespace

void FilterGraph::ResetCompletion(int renderers) {
    std::lock_guard lock(m_eventMutex);
    m_renderersRunning = renderers;
    m_completedRenderers.clear();
    m_completeReported = false;
    m_completionCode = 0;
}

void FilterGraph::QueueEvent(long code, LONG_PTR param1, LONG_PTR param2) {
    OAHWND window = 0;
    long message = 0;
    LONG_PTR data = 0;
    {
        std::lock_guard lock(m_eventMutex);
        m_events.push_back({code, param1, param2});
        if (EndsPlayback(code) && m_completionCode == 0)
            m_completionCode = code;
        SetEvent(m_eventHandle);
        if (m_notifyWindow && !(m_notifyFlags & AM_MEDIAEVENT_NONOTIFY)) {
            window = m_notifyWindow;
            message = m_notifyMessage;
            data = m_notifyData;
        }
    }
    NEMAR_TRACE("event 0x%lx (%ld, %ld)", code, long(param1), long(param2));
    // The window hears of the event before any waiter wakes, so a program that waited for
    // completion finds the message already queued.
    if (window)
        PostToNotifyWindow(window, message, data);
    m_eventArrived.notify_all();
}

// Posted, never queued; nothing happens without a notify window.
void FilterGraph::PostNotice(const char16_t* name, LONG_PTR lParam) {
    OAHWND window = 0;
    {
        std::lock_guard lock(m_eventMutex);
        if (!(m_notifyFlags & AM_MEDIAEVENT_NONOTIFY))
            window = m_notifyWindow;
    }
    NEMAR_TRACE("notice %s (%ld)", Utf16ToUtf8(name).c_str(), long(lParam));
    if (window)
        PostToNotifyWindow(window, long(RegisterWindowMessageW(name)), lParam);
}

STDMETHODIMP FilterGraph::Notify(long code, LONG_PTR param1, LONG_PTR param2) noexcept try {
    if (const Notice* notice = NoticeOf(code)) {
        PostNotice(notice->message, param1);
        return S_OK;
    }
    if (code == EC_COMPLETE) {
        std::unique_lock lock(m_eventMutex);
        if (m_defaultCompleteHandling) {
            // One EC_COMPLETE for the graph, once every renderer has finished.
            if (m_completeReported)
                return S_OK;
            if (std::find(m_completedRenderers.begin(), m_completedRenderers.end(), param2) ==
                m_completedRenderers.end())
                m_completedRenderers.push_back(param2);
            if (int(m_completedRenderers.size()) < std::max(m_renderersRunning, 1))
                return S_OK;
            m_completeReported = true;
            lock.unlock();
            QueueEvent(EC_COMPLETE, S_OK, 0);
            return S_OK;
        }
    }
    QueueEvent(code, param1, param2);
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP FilterGraph::GetEventHandle(OAEVENT* event) noexcept {
    if (!event)
        return E_POINTER;
    *event = reinterpret_cast<OAEVENT>(m_eventHandle);
    return S_OK;
}

STDMETHODIMP FilterGraph::GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2,
                                   long timeoutMs) noexcept {
    if (!code || !param1 || !param2)
        return E_POINTER;
    std::unique_lock lock(m_eventMutex);
    auto ready = [&] { return !m_events.empty(); };
    if (timeoutMs < 0)
        m_eventArrived.wait(lock, ready);
    else if (!m_eventArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
        return E_ABORT;
    Event event = m_events.front();
    m_events.pop_front();
    if (m_events.empty())
        ResetEvent(m_eventHandle);
    *code = event.code;
    *param1 = event.param1;
    *param2 = event.param2;
    return S_OK;
}

// Waits for the end of playback without taking its event from the queue.
STDMETHODIMP FilterGraph::WaitForCompletion(long timeoutMs, long* code) noexcept {
    if (!code)
        return E_POINTER;
    *code = 0;
    {
        CAutoLock lock(&m_graphLock);
        if (m_state != State_Running)
            return VFW_E_WRONG_STATE;
    }
    std::unique_lock lock(m_eventMutex);
    auto ended = [&] { return m_completionCode != 0; };
    if (timeoutMs < 0)
        m_eventArrived.wait(lock, ended);
    else if (!m_eventArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ended))
        return E_ABORT;
    *code = m_completionCode;
    return S_OK;
}

STDMETHODIMP FilterGraph::CancelDefaultHandling(long code) noexcept {
    if (code != EC_COMPLETE)
        return S_FALSE;
    std::lock_guard lock(m_eventMutex);
    m_defaultCompleteHandling = false;
    return S_OK;
}

STDMETHODIMP FilterGraph::RestoreDefaultHandling(long code) noexcept {
    if (code != EC_COMPLETE)
        return S_FALSE;
    std::lock_guard lock(m_eventMutex);
    m_defaultCompleteHandling = true;
    return S_OK;
}

// No event of the graph carries parameters that need freeing.
STDMETHODIMP FilterGraph::FreeEventParams(long, LONG_PTR, LONG_PTR) noexcept {
    return S_OK;
}

// Window 0 stops the notices. The message is posted with wParam 0 and lParam instanceData.
STDMETHODIMP FilterGraph::SetNotifyWindow(OAHWND window, long message,
                                          LONG_PTR instanceData) noexcept {
    std::lock_guard lock(m_eventMutex);
    m_notifyWindow = window;
    m_notifyMessage = message;
    m_notifyData = instanceData;
    return S_OK;
}

STDMETHODIMP FilterGraph::SetNotifyFlags(long flags) noexcept {
    if (flags & ~AM_MEDIAEVENT_NONOTIFY)
        return E_INVALIDARG;
    std::lock_guard lock(m_eventMutex);
    m_notifyFlags = flags;
    return S_OK;
}

STDMETHODIMP FilterGraph::GetNotifyFlags(long* flags) noexcept {
    if (!flags)
        return E_POINTER;
    std::lock_guard lock(m_eventMutex);
    *flags = m_notifyFlags;
    return S_OK;
}

}  // namespace nemar::dshow
