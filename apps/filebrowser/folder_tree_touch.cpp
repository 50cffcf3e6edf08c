// The folder tree pane under the finger: press, drag, release, the tap on a row, the flick and
// its deceleration, the scroll indicator's timer and the page keys.
#include "folder_tree_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace foldernav {
namespace {

// Pixels the finger may wander from the press before the rows follow it.
constexpr int kDeadZone = 20;
constexpr size_t kMaxMoveSamples = 5;
constexpr size_t kMaxFlickSamples = 4;
// Pixels per millisecond, either direction.
constexpr double kSpeedLimit = 6.0;
// A flick at speed v (px/ms) travels v x 563 x 10 / 13 pixels.
constexpr double kFlickDistanceFactor = 563.0 * 0.7692307692307692;
constexpr UINT kFlickStepMs = 75;
constexpr UINT kIndicatorMs = 2000;
// The part of the flick's distance each 75 ms step covers: 25 steps summing to 1, so the
// scroll slows to a stop within 1.9 s.
constexpr double kDeceleration[] = {
    0.07, 0.07, 0.07, 0.07, 0.07, 0.06, 0.06, 0.06,   0.06,   0.05,   0.05,  0.05,   0.04,
    0.04, 0.04, 0.03, 0.03, 0.02, 0.02, 0.01, 0.0075, 0.0075, 0.0075, 0.005, 0.0025,
};
constexpr int kDecelerationSteps = static_cast<int>(std::size(kDeceleration));
static_assert(kDecelerationSteps == 25);

int PointX(LPARAM lParam) {
    return static_cast<short>(LOWORD(lParam));
}
int PointY(LPARAM lParam) {
    return static_cast<short>(HIWORD(lParam));
}

}  // namespace

LRESULT CFolderTreeView::OnPress(LPARAM lParam) {
    int x = PointX(lParam), y = PointY(lParam);
    bool wasFlicking = m_velocity != 0;
    m_lastY = y;
    m_dragState = 0;
    StopFlick();  // every press in the window stops a flick
    if (!InRows(x, y)) {
        if (!CUIToolkit::PtInControl(&m_paneRect, x, y))
            return -1;
        m_toolkit.OnLButtonDown(m_window, 0, lParam, m_table);
        return 0;
    }
    m_dragState = wasFlicking ? 3 : 1;
    if (m_model->RowCount() > kTreeRowsPerPage)
        m_samples.push_back({y, m_tick()});
    return 0;
}

void CFolderTreeView::OnMove(WPARAM wParam, LPARAM lParam) {
    int x = PointX(lParam), y = PointY(lParam);
    if (!InRows(x, y)) {
        if (CUIToolkit::PtInControl(&m_paneRect, x, y))
            m_toolkit.OnMouseMove(m_window, wParam, lParam, m_table);
        return;
    }
    if (m_model->RowCount() <= kTreeRowsPerPage || m_dragState == 0)
        return;
    DWORD tick = m_tick();
    if ((m_samples.empty() || m_samples.back().tick != tick) && y != m_lastY) {
        m_samples.push_back({y, tick});
        while (m_samples.size() > kMaxMoveSamples)
            m_samples.pop_front();
    }
    if ((m_dragState == 1 || m_dragState == 3) && std::abs(y - m_lastY) <= kDeadZone)
        return;  // still inside the dead zone: lastY stays at the press
    m_indicatorOn = 1;
    double old = m_scrollPos;
    m_scrollPos -= y - m_lastY;
    m_dragState = 2;
    if (m_scrollPos < 0)
        m_scrollPos = 0;
    if (RowOfPosition(m_scrollPos) >= LastFirstRow())
        m_scrollPos = LastFirstRow() * kTreeRowHeight;
    m_lastY = y;
    if (m_scrollPos != old)
        InvalidateRows();
}

void CFolderTreeView::OnRelease(WPARAM wParam, LPARAM lParam) {
    int x = PointX(lParam), y = PointY(lParam);
    if (InRows(x, y)) {
        if (m_dragState == 1)
            TapRow(y);
        else if (m_dragState == 2 && m_model->RowCount() > kTreeRowsPerPage)
            StartFlick();
    }
    m_dragState = 0;
    m_toolkit.OnLButtonUp(m_window, wParam, lParam, m_table);
}

void CFolderTreeView::TapRow(int y) {
    double position = y + m_scrollPos - RowsRect().y + 0.5;
    if (position < 0)
        return;
    FolderNode* node = m_model->RowAt(static_cast<int>(position / kTreeRowHeight));
    if (!node)
        return;
    if (node != m_selected) {
        m_selected = node;
        SetTitle(node);
        PostMessageW(m_window, WM_FOLDERTREE_SELCHANGE, 0, 0);
        m_toolkit.ClickFeedback();
        InvalidatePane();
        return;
    }
    ToggleSelected();
}

// A tap on the selected row: expand or collapse it, then show as much of what opened as fits.
void CFolderTreeView::ToggleSelected() {
    if (m_selected->state == kFolderUnreadable)
        return;
    m_model->SetState(m_selected,
                      m_selected->state == kFolderCollapsed ? kFolderExpanded : kFolderCollapsed);
    int count = m_model->RowCount();
    int top = static_cast<int>(m_scrollPos / kTreeRowHeight);
    int row = m_model->RowOf(m_selected);
    int children = static_cast<int>(m_selected->children.size());
    int first;
    if (m_selected->state != kFolderExpanded)
        first = count <= kTreeRowsPerPage ? 0 : std::min(top, LastFirstRow());
    else if (children < kTreeRowsPerPage)
        first = row + children < top + kTreeRowsPerPage ? top : row + children - kTreeRowsPerPage;
    else
        first = row;
    m_scrollPos = first * kTreeRowHeight;
    InvalidatePane();
}

// The mean speed of the newest samples (the one taken at the release left out), in pixels per
// millisecond, each interval weighted by its length; 0 with fewer than two samples.
double CFolderTreeView::SampleSpeed() {
    if (!m_samples.empty())
        m_samples.pop_back();
    while (m_samples.size() > kMaxFlickSamples)
        m_samples.pop_front();
    if (m_samples.size() < 2)
        return 0;
    double total = static_cast<double>(m_samples.back().tick - m_samples.front().tick);
    if (total <= 0)
        return 0;
    double speed = 0;
    for (size_t i = 1; i < m_samples.size(); ++i) {
        double dt = static_cast<double>(m_samples[i].tick - m_samples[i - 1].tick);
        double dy = m_samples[i].y - m_samples[i - 1].y;
        speed += dy / dt * dt / total;
    }
    return std::clamp(speed, -kSpeedLimit, kSpeedLimit);
}

void CFolderTreeView::StartFlick() {
    double distance = SampleSpeed() * kFlickDistanceFactor;
    double target = m_scrollPos - distance;
    // The remainder takes the sign of the truncated target, as C's % does: the whole flick
    // moves the rows by exactly velocity and so ends on a row boundary.
    m_velocity = distance + static_cast<int>(target + 0.5) % kTreeRowHeight;
    double pos = m_scrollPos - kDeceleration[0] * m_velocity;
    if (pos < 0) {
        m_velocity = 0;
        pos = 0;
    }
    int row = RowOfPosition(pos);
    if (row >= LastFirstRow()) {
        m_velocity = 0;
        pos = LastFirstRow() * kTreeRowHeight;
    } else if (m_velocity == 0) {
        pos = row * kTreeRowHeight;
    }
    m_stepIndex = 1;
    m_scrollPos = pos;
    InvalidateRows();
    SetTimer(m_window, kFlickTimer, kFlickStepMs, nullptr);
}

void CFolderTreeView::FlickStep() {
    int last = LastFirstRow();
    int row = RowOfPosition(m_scrollPos);
    if (m_stepIndex >= kDecelerationSteps || m_velocity == 0) {
        m_scrollPos = std::min(last, row) * kTreeRowHeight;
        StopFlick();
    } else {
        double old = m_scrollPos;
        m_scrollPos -= kDeceleration[m_stepIndex] * m_velocity;
        ++m_stepIndex;
        if (m_scrollPos < 0) {
            m_scrollPos = 0;
            StopFlick();
        }
        row = RowOfPosition(m_scrollPos);
        if (row >= last) {
            m_scrollPos = last * kTreeRowHeight;
            StopFlick();
        } else if (m_scrollPos == old) {
            m_scrollPos = row * kTreeRowHeight;
            StopFlick();
        }
    }
    if (m_velocity == 0) {
        m_indicatorOn = 1;
        SetTimer(m_window, kIndicatorTimer, kIndicatorMs, nullptr);
    }
    InvalidateRows();
}

void CFolderTreeView::StopFlick() {
    if (m_window)
        KillTimer(m_window, kFlickTimer);
    m_velocity = 0;
    m_stepIndex = 0;
    m_samples.clear();
    m_indicatorOn = 0;
}

void CFolderTreeView::OnTimer(UINT_PTR id) {
    if (id == kFlickTimer) {
        FlickStep();
    } else if (id == kIndicatorTimer) {
        KillTimer(m_window, kIndicatorTimer);
        m_indicatorOn = 0;
        InvalidateRows();
    }
}

void CFolderTreeView::ScrollToPage(int first) {
    m_scrollPos = std::min(first, LastFirstRow()) * kTreeRowHeight;
    m_indicatorOn = 1;
    SetTimer(m_window, kIndicatorTimer, kIndicatorMs, nullptr);
    InvalidateRows();
}

void CFolderTreeView::PageUp() {
    if (m_model->RowCount() <= kTreeRowsPerPage)
        return;
    StopFlick();
    KillTimer(m_window, kIndicatorTimer);
    int row = RowOfPosition(m_scrollPos);
    ScrollToPage(row <= kTreeRowsPerPage ? 0 : row - kTreeRowsPerPage);
}

void CFolderTreeView::PageDown() {
    if (m_model->RowCount() <= kTreeRowsPerPage)
        return;
    StopFlick();
    KillTimer(m_window, kIndicatorTimer);
    ScrollToPage(RowOfPosition(m_scrollPos) + kTreeRowsPerPage);
}

}  // namespace foldernav
