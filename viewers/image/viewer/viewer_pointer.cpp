// The pointer in the viewer: controls first, then the gestures of the picture view (drag to
// pan, double tap back to the browse view) and the cartoon view (swipes step, double tap
// leaves, taps show the 3D button), and in the browse and settings views the list window.
#include "viewer.h"

#include <nm_taskbar.h>

#include <cstdlib>

namespace pictora {
namespace {

// The longest gap between two presses that still pairs them as a double tap; exactly 300 ms
// counts.
constexpr DWORD kDoubleTapMs = 300;
constexpr int kSwipePixels = 31;
// OnCreate places the list at x 445 with a width of 300, so 745 is the first column to its right.
constexpr int kCommandColumnX = 745;
// A press on the strip between the list and the command column is ignored in the browse views.
constexpr int kStripRight = 754;
constexpr int kStripBottom = 447;

int PointX(LPARAM lParam) {
    return static_cast<int>(lParam & 0xFFFF);
}
int PointY(LPARAM lParam) {
    return static_cast<int>((lParam >> 16) & 0xFFFF);
}

// Right and bottom edges are exclusive: a record at x 10 with width 5 takes x 10 to 14. A hidden
// record is never hit, whatever its rectangle.
bool Inside(const UICTRL& record, int x, int y) {
    return record.visible && x >= record.x && x < record.x + record.w && y >= record.y &&
           y < record.y + record.h;
}

}  // namespace

void CViewer::ReturnToBrowse() {
    if (m_browseMode == 1)
        EnterThumbnailView(1);
    else
        EnterFilesView();
}

void CViewer::OnPointerDown(WPARAM wParam, LPARAM lParam) {
    if (m_closing)
        return;
    int x = PointX(lParam), y = PointY(lParam);
    // OnPointerUp measures a cartoon swipe from this point, so it is stored before any mode looks
    // at the press.
    m_lastX = x;
    m_lastY = y;
    m_dragging = 0;
    DWORD tick = m_ticks();
    // A zero tick means that no first tap is waiting. The unsigned difference stays right when the
    // tick counter wraps: from 0xFFFFFF9C to 100 gives 200 ms.
    bool doubleTap = m_lastTapTick != 0 && tick - m_lastTapTick <= kDoubleTapMs;
    UICTRL& area = m_controls.Record(kRecordPictureArea);
    switch (m_mode) {
        case kModePicture: {
            // Controls lie over the picture, so they are tried first; m_dragging stays 0 here, and
            // moves after such a press go to the toolkit instead of Pan.
            if (m_controls.HitsControl(x, y)) {
                m_toolkit.OnLButtonDown(m_hwnd, wParam, lParam, m_controls.Table());
                if (x >= kCommandColumnX)
                    UpdateWindow(m_hwnd);  // the pressed face shows before the command runs
                m_lastX = m_lastY = 0;
                return;
            }
            if (!Inside(area, x, y))
                return;
            // The open information panel swallows the press. Clearing the tick keeps a tap on it
            // from becoming the first half of a double tap on the picture.
            if (m_settings->Value(SettingRow::kExif) == 1 && m_controls.InfoOpen() &&
                HasPicture() && Inside(m_controls.Record(kRecordInfoPanel), x, y)) {
                m_lastTapTick = 0;
                return;
            }
            // A first press cannot yet be told from a drag, so it arms both: panning starts and
            // its tick is kept. A second press within the time leaves the view, and the zeroed
            // tick stops a third press from pairing with it.
            if (!doubleTap) {
                m_dragging = 1;
                m_lastTapTick = tick;
            } else {
                m_lastTapTick = 0;
                ReturnToBrowse();
            }
            return;
        }
        case kModeSlide:
            if (m_controls.HitsControl(x, y)) {
                m_toolkit.OnLButtonDown(m_hwnd, wParam, lParam, m_controls.Table());
                return;
            }
            if (!Inside(area, x, y))
                return;
            // A press on the visible 3D record that no control claimed must not start the show.
            if (m_model.has3D && Inside(m_controls.Record(kRecord3D), x, y))
                return;
            StartSlideShow();
            return;
        case kModeSlideShow:
            PauseSlideShow();
            return;
        case kModeCartoon:
            // While the hint is up, a press only takes it away, wherever it lands. It still counts
            // as the first tap, so a quick second press leaves the view.
            if (m_hintPending == 1) {
                m_hintPending = 0;
                m_controls.Show(kRecordHint, false);
                InvalidatePictureArea();
                KillTimer(m_hwnd, TIMER_HINT);
                m_lastTapTick = tick;
                return;
            }
            if (doubleTap) {
                m_lastTapTick = 0;
                // A double tap outside the picture area is used up without leaving the view.
                if (Inside(area, x, y))
                    ReturnToBrowse();
                return;
            }
            m_lastTapTick = tick;
            return;
        default:
            if (x >= kCommandColumnX && x <= kStripRight && y <= kStripBottom)
                return;
            // Panels, task bar and toolkit all receive the press; none of them can stop it from
            // reaching the next.
            ForwardToPanels(WM_LBUTTONDOWN, wParam, lParam);
            TaskBarWndProc(m_hwnd, WM_LBUTTONDOWN, wParam, lParam);
            m_toolkit.OnLButtonDown(m_hwnd, wParam, lParam, m_controls.Table());
            return;
    }
}

void CViewer::OnPointerMove(WPARAM wParam, LPARAM lParam) {
    if (m_closing)
        return;
    // A drag keeps its moves to itself, so controls under the pointer do not react while the
    // picture is panned.
    if (m_mode == kModePicture && m_dragging) {
        Pan(PointX(lParam), PointY(lParam));
        return;
    }
    ForwardToPanels(WM_MOUSEMOVE, wParam, lParam);
    m_toolkit.OnMouseMove(m_hwnd, wParam, lParam, m_controls.Table());
}

void CViewer::OnPointerUp(WPARAM wParam, LPARAM lParam) {
    if (m_closing)
        return;
    m_dragging = 0;
    if (m_mode != kModeCartoon) {
        ForwardToPanels(WM_LBUTTONUP, wParam, lParam);
        TaskBarWndProc(m_hwnd, WM_LBUTTONUP, wParam, lParam);
        m_toolkit.OnLButtonUp(m_hwnd, wParam, lParam, m_controls.Table());
        return;
    }
    int x = PointX(lParam), y = PointY(lParam);
    int dx = std::abs(x - m_lastX), dy = std::abs(y - m_lastY);
    // The value -2 stands for no swipe; any other result of StepPrev or StepNext counts as a step,
    // even if no picture was reached.
    int stepped = -2;
    // The longer axis decides, and a tie counts as horizontal. With dx 40 and dy 10, a move to the
    // right steps back and one to the left steps on; vertically, down steps on and up steps back.
    // Under 31 pixels on both axes it is a tap.
    if (dx >= dy && dx >= kSwipePixels)
        stepped = x > m_lastX ? StepPrev(1) : StepNext(1);
    else if (dy > dx && dy >= kSwipePixels)
        stepped = y <= m_lastY ? StepPrev(1) : StepNext(1);
    if (stepped != -2) {
        // GetStartFolder reads this value at a later start.
        SaveSelectFolder();
        m_lastTapTick = 0;
        return;
    }
    if (!m_model.has3D)
        return;
    UICTRL& button = m_controls.Record(kRecord3D);
    // A tap shows the hidden button. Once it is visible, a tap on it runs the command and a tap
    // elsewhere hides it again.
    if (button.visible) {
        if (Inside(button, x, y))
            OnCommand(VCMD_3D);
        else
            button.visible = 0;
    } else {
        button.visible = 1;
    }
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

}  // namespace pictora
