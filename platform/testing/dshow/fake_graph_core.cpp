// The shared fake graph and filter: the script's answers and the log of calls.
#include <nemar/testing/fake_graph_core.h>

#include <vfwmsgs.h>

#include <algorithm>

namespace nemar::testing {

// Answers DirectShow calls from a script and logs the ones that control playback, so a test can
// read back what its code asked for. FakeGraphCore takes results, events, duration and position
// from m_script and appends one text line per command to m_log, while plain queries leave no line.
// FakeFilterCore stands in for a filter that is stopped and has neither clock nor pins.
// LinesStartingWith picks the lines of one kind from such a log, in order; an empty prefix matches
// every line.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& log,
                                           const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : log)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

STDMETHODIMP FakeFilterCore::GetClassID(CLSID* clsid) noexcept {
    *clsid = m_clsid;
    return S_OK;
}

STDMETHODIMP FakeFilterCore::GetState(DWORD, FILTER_STATE* state) noexcept {
    *state = State_Stopped;
    return S_OK;
}

STDMETHODIMP FakeFilterCore::GetSyncSource(IReferenceClock** clock) noexcept {
    *clock = nullptr;
    return S_OK;
}

STDMETHODIMP FakeFilterCore::FindPin(LPCWSTR, IPin** pin) noexcept {
    *pin = nullptr;
    return VFW_E_NOT_FOUND;
}

// Zeroing the structure first supplies the name's terminator and a null graph pointer. A longer
// name is cut to MAX_FILTER_NAME - 1 characters.
STDMETHODIMP FakeFilterCore::QueryFilterInfo(FILTER_INFO* info) noexcept {
    *info = {};
    std::copy_n(m_name.c_str(), std::min<std::size_t>(m_name.size(), MAX_FILTER_NAME - 1),
                info->achName);
    return S_OK;
}

// Each cast selects the base whose vtable the caller will use. IUnknown goes through
// IGraphBuilder, so asking for it yields the same pointer each time, as COM identity requires.
STDMETHODIMP FakeGraphCore::QueryInterface(REFIID iid, void** object) noexcept {
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IGraphBuilder || iid == IID_IFilterGraph)
        *object = static_cast<IGraphBuilder*>(this);
    else if (iid == IID_IMediaControl)
        *object = static_cast<IMediaControl*>(this);
    else if (iid == IID_IMediaEventEx || iid == IID_IMediaEvent)
        *object = static_cast<IMediaEventEx*>(this);
    else if (iid == IID_IMediaSeeking)
        *object = static_cast<IMediaSeeking*>(this);
    else if (iid == IID_IBasicAudio)
        *object = static_cast<IBasicAudio*>(this);
    else
        return E_NOINTERFACE;
    // Reached only when an interface was handed out; the E_NOINTERFACE branch has already returned
    // with a null pointer.
    Add();
    return S_OK;
}

STDMETHODIMP FakeGraphCore::Run() noexcept {
    // Logged before the result is looked at, so a scripted failure still leaves a line but keeps
    // the old state.
    m_log.push_back("run");
    if (SUCCEEDED(m_script.runResult))
        m_state = State_Running;
    return m_script.runResult;
}

STDMETHODIMP FakeGraphCore::Pause() noexcept {
    m_log.push_back("pause");
    m_state = State_Paused;
    return S_OK;
}

STDMETHODIMP FakeGraphCore::Stop() noexcept {
    m_log.push_back("stop");
    m_state = State_Stopped;
    return S_OK;
}

STDMETHODIMP FakeGraphCore::GetState(LONG, OAFilterState* state) noexcept {
    *state = m_state;
    return S_OK;
}

// Hands out the scripted events first to last, removing each. An empty queue gives E_ABORT at
// once, whatever the timeout, and leaves the outputs untouched.
STDMETHODIMP FakeGraphCore::GetEvent(long* code, LONG_PTR* p1, LONG_PTR* p2, long) noexcept {
    if (m_script.events.empty())
        return E_ABORT;
    *code = m_script.events.front().code;
    *p1 = m_script.events.front().param1;
    *p2 = m_script.events.front().param2;
    m_script.events.pop_front();
    return S_OK;
}

STDMETHODIMP FakeGraphCore::FreeEventParams(long code, LONG_PTR, LONG_PTR) noexcept {
    m_log.push_back("free " + std::to_string(code));
    return S_OK;
}

STDMETHODIMP FakeGraphCore::SetNotifyWindow(OAHWND window, long message, LONG_PTR) noexcept {
    // Only a null window together with message 0 logs "notify none"; otherwise the message number
    // is logged.
    m_log.push_back(window || message ? "notify " + std::to_string(message) : "notify none");
    return S_OK;
}

STDMETHODIMP FakeGraphCore::GetDuration(LONGLONG* duration) noexcept {
    *duration = m_script.durationHns;
    return S_OK;
}

STDMETHODIMP FakeGraphCore::GetCurrentPosition(LONGLONG* current) noexcept {
    *current = m_script.positionHns;
    return S_OK;
}

STDMETHODIMP FakeGraphCore::SetPositions(LONGLONG* current, DWORD flags, LONGLONG*,
                                         DWORD) noexcept {
    m_log.push_back("seek " + std::to_string(*current) + " " + std::to_string(flags));
    // Stored in the script, so the next GetCurrentPosition reports the sought position. The flags
    // are only logged.
    m_script.positionHns = *current;
    return S_OK;
}

STDMETHODIMP FakeGraphCore::SetRate(double rate) noexcept {
    // Logged in whole percent. The added 0.5 rounds positive rates: 0.29 * 100 may come out just
    // below 29, and plain truncation would log 28.
    m_log.push_back("rate " + std::to_string(int(rate * 100 + 0.5)));
    return S_OK;
}

STDMETHODIMP FakeGraphCore::put_Volume(long volume) noexcept {
    m_log.push_back("volume " + std::to_string(volume));
    return S_OK;
}

}  // namespace nemar::testing
