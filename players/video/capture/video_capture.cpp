// VideoCapture: start, worker body and the bounded end.
#include "video_capture.h"

#include "capture_screen.h"

#include <objbase.h>

#include <mutex>

namespace cinora {

// Runs one capture on a lowest-priority thread and hands the outcome to a callback. Start stores
// the job here under the lock and gives the thread its own shared_ptr; Run moves the job out,
// captures with the lock released, reports, then clears busy. As both sides own this state, the
// destructor can stop waiting and leave the worker to finish.
struct VideoCapture::Shared {
    std::mutex lock;
    HANDLE thread = nullptr;
    bool busy = false;
    bool abandoned = false;  // the owner is gone: the worker reports nothing
    nemar::ComPtr<IVizFrameAccess> frameAccess;
    std::u16string path;
    Report report;
};

VideoCapture::VideoCapture() : m_shared(std::make_shared<Shared>()) {}

VideoCapture::~VideoCapture() {
    if (!WaitForEnd(kCaptureEndWaitMs)) {
        std::lock_guard lock(m_shared->lock);
        m_shared->abandoned = true;
        if (m_shared->thread)
            CloseHandle(m_shared->thread);  // the worker holds its own share of the state
        m_shared->thread = nullptr;
    }
}

bool VideoCapture::Start(nemar::ComPtr<IVizFrameAccess> frameAccess, std::u16string path,
                         Report report) {
    Shared& shared = *m_shared;
    std::lock_guard lock(shared.lock);
    if (shared.busy)
        return false;
    if (shared.thread) {
        CloseHandle(shared.thread);  // the last worker ended
        shared.thread = nullptr;
    }
    shared.busy = true;
    shared.frameAccess = std::move(frameAccess);
    shared.path = std::move(path);
    shared.report = std::move(report);
    // Carries shared ownership through the void* argument; Run deletes this heap copy, or the
    // failure branch does when no thread exists.
    auto* share = new std::shared_ptr<Shared>(m_shared);
    NKDbgPrintfW(u"CreateThreadVideoCapture - CreateThread\r\n");
    // The lock is still held, so the worker waits at its first lock until the handle is stored and
    // the priority set.
    shared.thread = CreateThread(nullptr, 0, Run, share, 0, nullptr);
    if (!shared.thread) {
        NKDbgPrintfW(u"CreateThreadVideoCapture - Failed to CreateThread\r\n");
        delete share;
        shared.busy = false;
        shared.frameAccess.Reset();
        shared.path.clear();
        shared.report = nullptr;
        return false;
    }
    SetThreadPriority(shared.thread, THREAD_PRIORITY_LOWEST);
    return true;
}

bool VideoCapture::Busy() const {
    std::lock_guard lock(m_shared->lock);
    return m_shared->busy;
}

bool VideoCapture::WaitForEnd(DWORD timeoutMs) {
    HANDLE thread = nullptr;
    {
        std::lock_guard lock(m_shared->lock);
        thread = m_shared->thread;
    }
    // Waits with the lock released, because the worker needs it to take its job and clear busy. No
    // handle counts as ended.
    if (thread && WaitForSingleObject(thread, timeoutMs) != WAIT_OBJECT_0)
        return false;
    std::lock_guard lock(m_shared->lock);
    if (m_shared->thread)
        CloseHandle(m_shared->thread);
    m_shared->thread = nullptr;
    return true;
}

DWORD WINAPI VideoCapture::Run(void* argument) {
    std::shared_ptr<Shared> shared = std::move(*static_cast<std::shared_ptr<Shared>*>(argument));
    delete static_cast<std::shared_ptr<Shared>*>(argument);
    nemar::ComPtr<IVizFrameAccess> frameAccess;
    std::u16string path;
    Report report;
    {
        std::lock_guard lock(shared->lock);
        frameAccess = std::move(shared->frameAccess);
        path = std::move(shared->path);
        report = std::move(shared->report);
    }
    const bool comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    const bool written = CaptureScreen(frameAccess.Get(), path.c_str());
    // Drops the renderer's reference while COM is still initialised on this thread.
    frameAccess.Reset();
    if (comStarted)
        CoUninitialize();
    bool abandoned;
    {
        std::lock_guard lock(shared->lock);
        abandoned = shared->abandoned;
    }
    // Called without the lock, so the report may call Busy; busy is still set, and a Start before
    // it returns is refused.
    if (report && !abandoned)
        report(written, path);
    // Declared after shared, so the mutex is unlocked before the last owner can destroy it.
    std::lock_guard lock(shared->lock);
    shared->busy = false;
    return 0;
}

}  // namespace cinora
