// EvlKeyFrame: each step moves every member a share of its way between its place and its
// place moved by the frame's slide; members are shown while any part of the way remains in,
// and hidden at the end of a slide out (then put back at their places, hidden, so the tool's
// own layout stays right).
#include "qvevl/evl_key_frame.h"

#include <windows.h>

void EvlKeyFrame::ClearFrames() {
    if (IsRunning())
        Finish();
    m_frames.clear();
    m_closing = false;
}

EvlKeyFrame::Frame EvlKeyFrame::MakeFrame(Evl* owner, Evl** widgets, int count, int dx,
                                          int dy) const {
    Frame frame{{}, dx, dy};
    if (owner)
        frame.members.push_back({owner, owner->GetRect()});
    for (int i = 0; widgets && i < count; ++i)
        if (widgets[i])
            frame.members.push_back({widgets[i], widgets[i]->GetRect()});
    if ((dx == 0 && dy == 0) && !frame.members.empty()) {
        // Towards the nearer edge, by the height the members take together.
        int top = frame.members[0].home.GetY(), bottom = frame.members[0].home.GetBottom();
        for (const Member& m : frame.members) {
            top = std::min(top, m.home.GetY());
            bottom = std::max(bottom, m.home.GetBottom());
        }
        int screen = GetSystemMetrics(SM_CYSCREEN);
        frame.dy = top + bottom < screen ? -bottom : screen - top;
    }
    return frame;
}

int EvlKeyFrame::AddFrame(Evl* owner, Evl** widgets, int count, int dx, int dy) {
    m_frames.push_back(MakeFrame(owner, widgets, count, dx, dy));
    return int(m_frames.size()) - 1;
}

void EvlKeyFrame::SetTitleBar(Evl* titleBar) {
    m_hasTitle = titleBar != nullptr;
    m_titleFrame = m_hasTitle ? MakeFrame(titleBar, nullptr, 0, 0, 0) : Frame{};
}

std::vector<EvlKeyFrame::Frame*> EvlKeyFrame::AllFrames() {
    std::vector<Frame*> all;
    if (m_hasTitle)
        all.push_back(&m_titleFrame);
    for (Frame& f : m_frames)
        all.push_back(&f);
    return all;
}

void EvlKeyFrame::Place(int step) {
    // How far out each member is: 1 fully out, 0 at home.
    double outFrom = m_from == 0 ? 1.0 : 0.0, outTo = m_to == 0 ? 1.0 : 0.0;
    double out = outFrom + (outTo - outFrom) * step / std::max(m_steps, 1);
    for (Frame* f : AllFrames())
        for (Member& m : f->members) {
            m.widget->Move(m.home.GetX() + int(f->dx * out), m.home.GetY() + int(f->dy * out));
            if (out < 1.0)
                m.widget->Show(TRUE);
        }
}

void EvlKeyFrame::SetKeyFrame(int from, int to) {
    if (IsRunning())
        Finish();
    m_from = from ? 1 : 0;
    m_to = to ? 1 : 0;
    m_step = 0;
    m_steps = m_from == m_to || !m_window ? 0 : kSteps;
    if (m_steps == 0) {
        Finish();
        return;
    }
    Place(0);
    SetTimer(m_window, kTimerId, kStepMs, nullptr);
}

void EvlKeyFrame::Close() {
    m_closing = true;
    SetKeyFrame(1, 0);
}

void EvlKeyFrame::Step() {
    if (!IsRunning()) {
        if (m_window)
            KillTimer(m_window, kTimerId);
        return;
    }
    ++m_step;
    if (m_step >= m_steps)
        Finish();
    else
        Place(m_step);
}

void EvlKeyFrame::Finish() {
    m_step = m_steps;
    if (m_window)
        KillTimer(m_window, kTimerId);
    for (Frame* f : AllFrames())
        for (Member& m : f->members) {
            m.widget->Move(m.home.GetX(), m.home.GetY());
            m.widget->Show(m_to == 1);
        }
    if (m_closing && m_to == 0) {
        m_closing = false;
        if (m_closeCommand && m_window)
            PostMessageW(m_window, WM_COMMAND, MAKEWPARAM(m_closeCommand, 0), 0);
    }
}
