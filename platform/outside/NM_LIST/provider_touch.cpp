// The host's messages that reach the provider through slot 48: painting into the memory DC,
// taps and drags on the panel, the long press of the file browser, and a card taken out.
//
// Touch: press -> (moved kDragPixels) drag, which scrolls the rows with the finger
//              -> (held kLongPressMs on the file browser) long press: edit mode on or off
//              -> release: a tap unless it dragged or pressed long.
// A tap on the title bar goes one folder up; on a row it makes the row current (2126), on the
// current row it opens it (a folder is entered, 2127; a file is announced, 2125); in edit mode
// it ticks the row instead.
#include "provider_object.h"

#include "list_painter.h"

#include <windows.h>
#include <dbt.h>

namespace nm_list {
namespace {

using namespace nemar::list;

POINT PointOf(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

const WCHAR* const kCardFolders[] = {u"\\SD Card", u"\\SD Card2"};

bool OnCard(const std::u16string& folder) {
    for (const WCHAR* card : kCardFolders)
        if (IsInside(folder, card))
            return true;
    return false;
}

}  // namespace

LRESULT ListProviderObject::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(m_lock);
    switch (message) {
        case WM_PAINT:
            return Paint(reinterpret_cast<HDC>(wParam));
        case WM_LBUTTONDOWN:
            return OnPress(lParam);
        case WM_MOUSEMOVE:
            return OnMove(lParam);
        case WM_LBUTTONUP:
            return OnRelease(lParam);
        case WM_TIMER:
            return OnTimer(wParam);
        case WM_DEVICECHANGE:
            return OnDeviceChange(wParam);
        case kListToolbar:
            return 1;  // our own notice, handed back: the buttons are the host's
        case WM_DESTROY:
            if (m_host)
                KillTimer(m_host, kLongPressTimer);
            m_touch = {};
            return 0;
        default:
            return 0;
    }
}

LRESULT ListProviderObject::Paint(HDC dc) {
    ListModel* list = Active();
    if (!dc || !list || !m_visible || m_suspended)
        return 0;
    PaintList({dc, m_panel, m_font.get(), m_editMode && list->IsFileBrowser()}, *list, m_look);
    return 1;
}

LRESULT ListProviderObject::OnPress(LPARAM lParam) {
    ListModel* list = Active();
    POINT point = PointOf(lParam);
    if (!list || !m_visible || m_suspended || !PtInRect(&m_panel, point))
        return 0;
    m_touch = {true, false, false, point, list->Top()};
    if (list->IsFileBrowser() && m_host)
        SetTimer(m_host, kLongPressTimer, kLongPressMs, nullptr);
    return 1;
}

LRESULT ListProviderObject::OnMove(LPARAM lParam) {
    ListModel* list = Active();
    if (!m_touch.down || !list)
        return 0;
    int moved = PointOf(lParam).y - m_touch.at.y;
    if (!m_touch.dragging && (moved > kDragPixels || moved < -kDragPixels)) {
        m_touch.dragging = true;
        if (m_host)
            KillTimer(m_host, kLongPressTimer);
    }
    if (m_touch.dragging) {
        int top = list->Top();
        list->SetTop(m_touch.topAtPress - moved / kRowHeight, Rows());
        if (list->Top() != top)
            Invalidate();
    }
    return 1;
}

LRESULT ListProviderObject::OnRelease(LPARAM lParam) {
    if (!m_touch.down)
        return 0;
    if (m_host)
        KillTimer(m_host, kLongPressTimer);
    Touch touch = m_touch;
    m_touch = {};
    if (!touch.dragging && !touch.longPress)
        Tap(PointOf(lParam));
    return 1;
}

LRESULT ListProviderObject::OnTimer(WPARAM id) {
    if (id < kFirstListTimer || id > kLastListTimer)
        return 0;
    if (id == kLongPressTimer) {
        if (m_host)
            KillTimer(m_host, kLongPressTimer);
        if (m_touch.down && !m_touch.dragging) {
            m_touch.longPress = true;
            SetEditMode(!m_editMode);
        }
    }
    return 1;
}

LRESULT ListProviderObject::OnDeviceChange(WPARAM event) {
    if (event != DBT_DEVICEREMOVECOMPLETE && event != DBT_DEVICEARRIVAL)
        return 0;
    LRESULT moved = 0;
    for (int i = 0; i < static_cast<int>(m_lists.size()); ++i) {
        ListModel& list = m_lists[i];
        if (!list.IsBrowser())
            continue;
        if (event == DBT_DEVICEARRIVAL) {
            if (list.IsTopLevel())
                list.Reload();  // the card appears beside the flash
            continue;
        }
        if (!OnCard(list.Folder())) {
            if (list.IsTopLevel())
                list.Reload();
            continue;
        }
        if (i == m_active)
            SetEditMode(false);
        list.ShowFolder(u"\\");
        moved = 1;
        if (i == m_active)
            Post(kListFolderChanged, i);
    }
    // Items copied from the card are gone with it.
    std::erase_if(m_clipboard, [](const std::u16string& path) { return OnCard(path); });
    Invalidate();
    return moved;
}

void ListProviderObject::Tap(POINT point) {
    ListModel* list = Active();
    if (!list || !PtInRect(&m_panel, point))
        return;
    if (point.y < m_panel.top + kTitleHeight) {
        FolderButton(nullptr, 0);
        return;
    }
    int index = list->Top() + (point.y - m_panel.top - kTitleHeight) / kRowHeight;
    ListEntry* entry = list->At(index);
    if (!entry)
        return;
    if (m_editMode && list->IsFileBrowser()) {
        entry->ticked = !entry->ticked;
        Invalidate();
        return;
    }
    if (index != list->Current()) {
        m_workDone = {};
        list->SetCurrent(index);
        Post(kListSelectionMoved, m_active);
        Invalidate();
        return;
    }
    OpenCurrentItem();
}

}  // namespace nm_list
