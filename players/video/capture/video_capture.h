// VideoCapture: the capture button's worker thread. One capture at a time: the thread handle and
// the busy flag live under one lock, the worker keeps its own reference on the renderer's frame
// access and its own copy of the job, and only the GUI thread closes the handle (at the next
// start, when waiting for the end, and at destruction). The worker reports on its own thread.
//
// States: idle --Start--> busy (worker runs) --worker ends--> idle with an ended handle
//         --Start or WaitForEnd--> handle closed. The destructor waits a bounded time; a worker
//         still running then finishes alone and reports nothing.
#pragma once

#include <windows.h>

#include <nemar/com_ptr.h>
#include <nemar/viz_video.h>

#include <functional>
#include <memory>
#include <string>

namespace cinora {

// How long the player's exit and the view's release wait for a capture still writing.
inline constexpr DWORD kCaptureEndWaitMs = 3000;

class VideoCapture {
public:
    // Called on the worker thread with whether the file was written whole.
    using Report = std::function<void(bool written, const std::u16string& path)>;

    VideoCapture();
    ~VideoCapture();
    VideoCapture(const VideoCapture&) = delete;
    VideoCapture& operator=(const VideoCapture&) = delete;

    // GUI thread. False when a capture runs (nothing done) or the thread cannot start.
    bool Start(nemar::ComPtr<IVizFrameAccess> frameAccess, std::u16string path, Report report);
    bool Busy() const;
    // GUI thread: waits at most timeoutMs for a running capture and closes the handle of an
    // ended one. True when no capture runs afterwards.
    bool WaitForEnd(DWORD timeoutMs);

private:
    struct Shared;
    static DWORD WINAPI Run(void* shared);

    std::shared_ptr<Shared> m_shared;
};

}  // namespace cinora
