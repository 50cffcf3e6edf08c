// The thumbnail grid under the finger: a tap selects a cell and a second tap on the selected
// one opens it; a drag past the 27-pixel tap tolerance scrolls, and its release starts a flick
// that decelerates over 25 steps of 75 ms and ends with a row at the top.
#include "thumbnail_browser.h"

#include "thumbnail_motion.h"

#include "uikit/ui_toolkit.h"

#include <cmath>

namespace pictora {
namespace {

// Turns a press, its moves and its release inside the grid into a selection, a scroll or a flick.
// m_touchState carries the gesture from call to call: OnTouchDown sets it, OnTouchMove makes it a
// drag once the finger leaves the tolerance, and OnTouchUp chooses between TapAt and EndDrag by
// it. The moves fill two parallel sample queues that give the release speed. EndDrag and
// OnFlickTimer then pass m_scroll, m_velocity and m_step through a FlickState and store the result
// back.
constexpr XYWH kHeader{445, 0, 300, 27};
constexpr XYWH kGrid{445, 28, 300, 420};
constexpr int kTapTolerance = 27;
// FlickSpeed drops the newest sample and keeps at most four of the rest, so older ones would not
// count.
constexpr int kMaxSamples = 5;
constexpr UINT kFlickStepMs = 75;
constexpr UINT kScrollBarMs = 2000;
constexpr int kMinScrollingCount = 19;

enum TouchState { kIdle = 0, kPressed = 1, kDragging = 2, kPressedInFlick = 3 };

// The word is not sign-extended: a coordinate of -5 arrives as 65531 and falls outside both
// rectangles.
int PointX(LPARAM lParam) {
    return static_cast<int>(lParam & 0xFFFF);
}
int PointY(LPARAM lParam) {
    return static_cast<int>((lParam >> 16) & 0xFFFF);
}

// 0 the header, 1 the grid, -1 elsewhere.
int Where(LPARAM lParam) {
    if (CUIToolkit::PtInControl(&kHeader, PointX(lParam), PointY(lParam)))
        return 0;
    return CUIToolkit::PtInControl(&kGrid, PointX(lParam), PointY(lParam)) ? 1 : -1;
}

}  // namespace

void ThumbnailBrowser::StopFlick() {
    if (m_hwnd)
        KillTimer(m_hwnd, kBrowserFlickTimer);
    m_velocity = 0;
    m_step = 0;
    m_sampleTicks.clear();
    m_sampleYs.clear();
    m_scrollBarShown = false;
}

int ThumbnailBrowser::OnTouchDown(HWND, WPARAM, LPARAM lParam) {
    // Must be read before StopFlick, which zeroes the velocity and empties the sample queues this
    // press refills below.
    bool wasFlicking = m_velocity != 0;
    StopFlick();
    int where = Where(lParam);
    if (where <= 0)
        return where;
    m_lastY = PointY(lParam);
    m_touchState = wasFlicking ? kPressedInFlick : kPressed;
    if (Count() >= kMinScrollingCount) {
        m_sampleYs.push_back(m_lastY);
        m_sampleTicks.push_back(m_ticks());
    }
    return 0;
}

int ThumbnailBrowser::OnTouchMove(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    int where = Where(lParam);
    if (where <= 0)
        return where;
    if (Count() < kMinScrollingCount || m_touchState == kIdle)
        return 0;
    int y = PointY(lParam);
    int dy = y - m_lastY;
    DWORD tick = m_ticks();
    // A move with the same tick as the last sample is not recorded, so neighbouring samples differ
    // in time. Both queues grow and shrink together to keep their pairs matched.
    if (!m_sampleTicks.empty() && tick != m_sampleTicks.back() && dy != 0) {
        m_sampleYs.push_back(y);
        m_sampleTicks.push_back(tick);
        while (m_sampleTicks.size() > kMaxSamples) {
            m_sampleTicks.pop_front();
            m_sampleYs.pop_front();
        }
    }
    // m_lastY stays at the press point until the drag begins, so small moves add up: 10 and then
    // 20 pixels make 30, which starts the drag and scrolls the full 30.
    if ((m_touchState == kPressed || m_touchState == kPressedInFlick) &&
        std::abs(dy) <= kTapTolerance)
        return 1;
    m_scrollBarShown = true;
    double old = m_scroll;
    m_scroll -= dy;
    m_touchState = kDragging;
    if (m_scroll < 0)
        m_scroll = 0;
    // Half a pixel of slack snaps to the end: with MaxRow() at 1, a scroll of 69.6 gives 70.1 / 70
    // = 1 and becomes 70.
    if (static_cast<int>((m_scroll + 0.5) / kCellHeight) >= MaxRow())
        m_scroll = MaxRow() * kCellHeight;
    m_lastY = y;
    if (m_scroll != old)
        InvalidateGrid();
    m_toolkit.OnMouseMove(hwnd, wParam, lParam, m_table);
    return 0;
}

int ThumbnailBrowser::OnTouchUp(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    int where = Where(lParam);
    if (where <= 0)
        return where;
    // A press that halted a flick (kPressedInFlick) matches neither branch, so it selects and
    // opens nothing.
    if (m_touchState == kPressed)
        TapAt(PointX(lParam), PointY(lParam));
    else if (m_touchState == kDragging && Count() >= kMinScrollingCount)
        EndDrag();
    m_touchState = kIdle;
    m_toolkit.OnLButtonUp(hwnd, wParam, lParam, m_table);
    return 0;
}

// A tap on another cell selects it; on the selected one it opens the picture or enters the
// folder.
bool ThumbnailBrowser::TapAt(int x, int y) {
    int t = y + static_cast<int>(m_scroll) - kGrid.y;
    if (t < 0)
        return false;
    // At x 560, y 120 and scroll 70, t is 162, which gives column 1, row 2 and entry 7.
    int index = (x - kGrid.x) / 100 + kGridColumns * (t / kCellHeight);
    m_touchState = kIdle;
    if (index >= Count())
        return false;
    const BrowserEntry& entry = *m_entries[index];
    if (index != m_selected) {
        if (!m_list->SelectPath(m_listIndex, entry.path.c_str(), 1))
            return false;
        m_selected = index;
        PostMessageW(m_hwnd, kBrowserSelectionNotice, 0, 0);
        InvalidateGrid();
        return true;
    }
    if (!entry.IsFolder()) {
        PostMessageW(m_hwnd, kBrowserOpenNotice, static_cast<WPARAM>(m_listIndex), index);
        return true;
    }
    if (m_list->OpenCurrentItem() == 1)
        Refresh(1);
    return true;
}

void ThumbnailBrowser::EndDrag() {
    FlickState flick{m_scroll, 0, 0, MaxRow()};
    StartFlick(flick, FlickSpeed(m_sampleTicks, m_sampleYs));
    m_scroll = flick.scroll;
    m_velocity = flick.velocity;
    m_step = flick.step;
    InvalidateGrid();
    SetTimer(m_hwnd, kBrowserFlickTimer, kFlickStepMs, nullptr);
}

void ThumbnailBrowser::OnFlickTimer() {
    FlickState flick{m_scroll, m_velocity, m_step, MaxRow()};
    // StopFlick also hides the scroll bar, so the bar is switched on again below and its own timer
    // started.
    if (FlickTick(flick))
        StopFlick();
    m_scroll = flick.scroll;
    m_velocity = flick.velocity;
    m_step = flick.step;
    if (m_velocity == 0) {
        m_scrollBarShown = true;
        SetTimer(m_hwnd, kBrowserScrollBarTimer, kScrollBarMs, nullptr);
    }
    InvalidateGrid();
}

}  // namespace pictora
