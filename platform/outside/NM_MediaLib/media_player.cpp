// The media library's player: the state machine of media_player.h over a PlaybackGraph.
#include "media_player.h"

#include <nemar/trace.h>
#include <nemar/unique_handle.h>

#include <evcode.h>
#include <fileapi.h>
#include <objbase.h>

#include <algorithm>
#include <cassert>

// Takes one medium from path to playback, keeping m_state, m_path and m_graph in step. Open merely
// records a readable path; Prepare builds the graph and loads m_info from it; Play, Pause, Stop
// and seeking then act on that graph. Events wait in the graph's queue until the caller takes them
// through GetEvent. Init comes first, since it starts COM and stores the window that Prepare hands
// to the graph.
NEMAR_TRACE_CHANNEL(medialib);

namespace nemar::medialib {

MediaPlayer::~MediaPlayer() {
    // The graph's COM interfaces must be released before CoUninitialize; left to member
    // destruction, m_graph would go after it.
    Close();
    if (m_comInitialized)
        CoUninitialize();
}

void MediaPlayer::CheckInvariants() const {
    assert((m_state == kStateNothingOpen) == m_path.empty());
    assert(!m_graph || m_state == kStateStopped || m_state == kStateRunning ||
           m_state == kStatePaused);
    assert(m_graph || (m_state != kStateRunning && m_state != kStatePaused));
}

// The program initialises COM itself; a second call here is harmless and covers a host that
// did not. The object balances it when it goes.
int MediaPlayer::Init(HWND window, UINT message) {
    m_window = window;
    m_message = message;
    // S_FALSE, for COM already initialised on this thread, counts as success and needs balancing
    // too. After a failure the flag stays false and the destructor skips CoUninitialize.
    if (!m_comInitialized)
        m_comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    return 1;
}

int MediaPlayer::Open(const WCHAR* path, int /*flags: always 0*/) {
    Close();
    if (!path || !path[0])
        return 0;
    // Opened just to learn whether the file can be read. Close has already run, so a failed Open
    // leaves nothing open.
    FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return 0;
    m_path = path;
    m_state = kStateStopped;
    CheckInvariants();
    return 1;
}

const WCHAR* MediaPlayer::GetFileName() {
    return m_path.empty() ? nullptr : m_path.c_str();
}

int MediaPlayer::Prepare() {
    if (m_graph)
        return 1;
    if (m_state == kStateNothingOpen)
        return 0;
    auto graph = std::make_unique<PlaybackGraph>();
    // The graph stays local until Build succeeds, so a half-built one is destroyed on return. The
    // path is kept, and a later Prepare tries again.
    if (FAILED(graph->Build(m_path, m_window, m_message))) {
        m_state = kStateUnplayable;
        CheckInvariants();
        return 0;
    }
    m_graph = std::move(graph);
    m_info.Load(m_path, m_graph.get());
    m_state = kStateStopped;
    CheckInvariants();
    // Announced through the graph's queue, so it reaches the window in order with the rest.
    m_graph->EventSink()->Notify(kEventDurationKnown, LONG_PTR(GetDuration()), 0);
    return 1;
}

int MediaPlayer::Close() {
    // m_info borrows the graph's pointer, so it lets go before the graph is destroyed.
    m_info.Clear();
    m_graph.reset();
    m_path.clear();
    m_state = kStateNothingOpen;
    CheckInvariants();
    return 1;
}

int MediaPlayer::Play() {
    if (!m_graph || FAILED(m_graph->Control()->Run()))
        return 0;
    m_info.SetFinished(false);
    m_state = kStateRunning;
    CheckInvariants();
    return 1;
}

int MediaPlayer::Pause() {
    if (!m_graph || FAILED(m_graph->Control()->Pause()))
        return 0;
    m_state = kStatePaused;
    CheckInvariants();
    return 1;
}

int MediaPlayer::Stop() {
    if (!m_graph || FAILED(m_graph->Control()->Stop()))
        return 0;
    m_state = kStateStopped;
    CheckInvariants();
    SetPosition(0);
    return 1;
}

int MediaPlayer::SetPosition(LONGLONG positionHns) {
    if (!m_graph)
        return 0;
    const LONGLONG duration = GetDuration();
    // With a duration of 100, -5 becomes 0 and 250 becomes 100. An unknown duration narrows the
    // range to 0, so any request seeks to the start.
    LONGLONG position = std::clamp<LONGLONG>(positionHns, 0, duration > 0 ? duration : 0);
    return SUCCEEDED(m_graph->Seeking()->SetPositions(&position, AM_SEEKING_AbsolutePositioning,
                                                      nullptr, AM_SEEKING_NoPositioning))
               ? 1
               : 0;
}

LONGLONG MediaPlayer::GetDuration() {
    LONGLONG duration = 0;
    if (!m_graph || FAILED(m_graph->Seeking()->GetDuration(&duration)))
        return 0;
    return duration;
}

LONGLONG MediaPlayer::GetPosition() {
    LONGLONG position = 0;
    if (!m_graph || FAILED(m_graph->Seeking()->GetCurrentPosition(&position)))
        return 0;
    return position;
}

int MediaPlayer::GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2) {
    long eventCode = 0;
    LONG_PTR first = 0, second = 0;
    // The timeout of 0 makes this a poll: an empty queue gives -1 at once.
    if (!m_graph || m_graph->Events()->GetEvent(&eventCode, &first, &second, 0) != S_OK)
        return -1;
    m_graph->Events()->FreeEventParams(eventCode, first, second);
    // The medium counts as finished once this event is taken from the queue, not when playback
    // ends; Play clears the flag.
    if (eventCode == EC_COMPLETE)
        m_info.SetFinished(true);
    if (code)
        *code = eventCode;
    if (param1)
        *param1 = first;
    if (param2)
        *param2 = second;
    return 0;
}

int MediaPlayer::GetState() {
    return m_state;
}

NMMediaInfo* MediaPlayer::GetMediaInfo() {
    return m_graph ? &m_info : nullptr;
}

}  // namespace nemar::medialib
