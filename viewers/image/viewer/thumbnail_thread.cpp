// The thumbnail thread ("MakingThumbnailThread"): for each picture entry without a thumbnail it
// loads the picture fitted into 87 x 57 and draws it into a bitmap in the screen's format. It
// reads the entries and writes only their thumbnail fields; the GUI thread stops it by its flag
// and waits for it before the entries change. The platform has no way to kill a thread, and a
// killed thread could leave a half-made bitmap behind, so the wait is not bounded.
#include "thumbnail_browser.h"

#include "image_object.h"

#include <nemar/gdi_owners.h>
#include <nemar/trace.h>

namespace pictora {
namespace {

constexpr int kThumbnailW = 87, kThumbnailH = 57;
constexpr int kBelowNormalPriority = 4;

// The loader kind by the item's format bits: an MPO's first view, a raw camera file's
// preview, or a plain picture.
int LoaderKind(DWORD flags) {
    if (flags & 0x2000)
        return 4;
    if (flags & 0x140)
        return 1;
    return 0;
}

}  // namespace

void ThumbnailBrowser::StartThread() {
    StopThread();
    if (!m_hwnd)
        return;
    m_keepRunning = true;
    m_threadDone = false;
    m_thread = CreateThread(nullptr, 0, &ThumbnailBrowser::ThreadMain, this, 0, nullptr);
    if (m_thread)
        SetThreadPriority(m_thread, kBelowNormalPriority);
}

void ThumbnailBrowser::StopThread() {
    if (!m_thread)
        return;
    m_keepRunning = false;
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
}

bool ThumbnailBrowser::WaitForThread(DWORD ms) {
    return !m_thread || WaitForSingleObject(m_thread, ms) == WAIT_OBJECT_0;
}

DWORD WINAPI ThumbnailBrowser::ThreadMain(LPVOID self) {
    static_cast<ThumbnailBrowser*>(self)->MakeThumbnails();
    return 0;
}

void ThumbnailBrowser::MakeThumbnails() {
    HDC window = GetDC(m_hwnd);
    nemar::UniqueDC memory(CreateCompatibleDC(window));
    CPhotoImage image;
    for (auto& entry : m_entries) {
        if (!m_keepRunning)
            break;
        Sleep(1);
        if (entry->thumb.load() || !entry->IsPicture())
            continue;
        MakeOne(*entry, image, window, memory.get());
    }
    image.Reset();
    memory.reset();
    ReleaseDC(m_hwnd, window);
    InvalidateGrid();
    m_threadDone = true;
    NKDbgPrintfW(u"MakingThumbnailThread end\n");
}

bool ThumbnailBrowser::MakeOne(BrowserEntry& entry, CPhotoImage& image, HDC window, HDC memory) {
    image.Reset();
    bool loaded = false;
    int kind = LoaderKind(entry.flags);
    if (!entry.inContainer)
        loaded = image.Load(entry.path.c_str(), kind, kThumbnailW, kThumbnailH, 1, 0);
    else if (m_list->PrepareItem(entry.path.c_str(), 0) == 1)
        loaded = image.Load(entry.sourcePath.c_str(), kind, kThumbnailW, kThumbnailH, 1, 0);
    if (!loaded) {
        entry.thumbW = -1;
        entry.thumbH = -1;
        return false;
    }
    Sleep(1);
    int w = static_cast<int>(image.GetWidth()), h = static_cast<int>(image.GetHeight());
    nemar::UniqueBitmap bitmap(CreateCompatibleBitmap(window, w, h));
    entry.thumbW = w;
    entry.thumbH = h;
    if (!bitmap)
        return false;
    HGDIOBJ old = SelectObject(memory, bitmap.get());
    RECT box{0, 0, w, h};
    BOOL drawn = image.Draw(memory, &box);
    SelectObject(memory, old);
    if (!drawn)
        return false;
    entry.thumb.store(bitmap.release(), std::memory_order_release);
    return true;
}

}  // namespace pictora
