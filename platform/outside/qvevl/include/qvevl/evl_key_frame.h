// QvEvl.dll's key-frame animator (folder: platform/outside/qvevl): the show and hide
// animation of a tool's bars. Each frame is a group of widgets that slides together: in
// (key frame 1, at their places) or out (key frame 0, past the nearest edge of the screen and
// hidden). The framework's title bar is always a frame of its own; the tools add theirs.
// Steps run on a timer of the main window that the frame takes before the tool's hook.
#pragma once

#include "qvevl/evl.h"

#include <vector>

class EvlKeyFrame {
public:
    static constexpr UINT_PTR kTimerId = 0x4B46;  // "KF": far from the tools' own timer ids
    static constexpr int kSteps = 6;
    static constexpr UINT kStepMs = 30;

    // Drops the frames the tool added (the title bar's stays) and any animation running.
    void ClearFrames();
    // Adds `owner` and `count` more widgets as one frame. They slide by dx, dy; when both are
    // 0, by their own height towards the nearer of the top and bottom edges of the screen.
    // The frame's index.
    int AddFrame(Evl* owner, Evl** widgets, int count, int dx, int dy);
    // Animates every frame from key frame `from` to `to` (0 out, 1 in); the same key frame
    // twice puts the widgets there at once.
    void SetKeyFrame(int from, int to);
    // The command posted (WM_COMMAND) when Close has slid the bars out; 0 for none.
    void SetCloseCommand(UINT command) { m_closeCommand = command; }
    UINT GetCloseCommand() const { return m_closeCommand; }
    // Slides the bars out, then posts the close command.
    void Close();
    bool IsRunning() const { return m_step < m_steps; }
    int GetKeyFrame() const { return m_to; }

    // The frame's side of AFK: the window the timer runs on, the title bar's frame, and one
    // step per timer tick.
    void Attach(HWND window) { m_window = window; }
    void SetTitleBar(Evl* titleBar);
    void Step();

private:
    struct Member {
        Evl* widget;
        Rect home;  // its place at key frame 1
    };
    struct Frame {
        std::vector<Member> members;
        int dx;
        int dy;
    };
    Frame MakeFrame(Evl* owner, Evl** widgets, int count, int dx, int dy) const;
    void Place(int step);
    void Finish();
    std::vector<Frame*> AllFrames();

    HWND m_window = nullptr;
    Frame m_titleFrame;
    bool m_hasTitle = false;
    std::vector<Frame> m_frames;
    int m_from = 1;
    int m_to = 1;
    int m_step = 0;
    int m_steps = 0;
    bool m_closing = false;
    UINT m_closeCommand = 0;
};
