// toolsdemo: a small tool of ours on the framework skeleton, installed beside the tools but
// not on the menu. It shows a background and a close button from its skin container and a ball
// that follows the pen; the close button ends it as the shell's WM_CLOSE does.
#pragma once

#include "tool_app.h"

namespace toolsdemo {

// The command the close button sends to the window.
inline constexpr WORD kCloseCommand = 1;
inline constexpr int kBallSize = 64;

class DemoTool : public toolkit::ToolApp {
public:
    DemoTool();
    bool OnCommand(WORD id, WORD notification, LPARAM lParam) override;
    Evl* Ball() const { return m_ball; }
    // Puts the ball's centre at x, y (client coordinates).
    void MoveBall(int x, int y);

protected:
    void CreateWidgets(const PACKED_FILE_LIST_INFO& skin) override;

private:
    Evl* m_ball = nullptr;
    Evl* m_close = nullptr;
};

extern const toolkit::ToolProfile kDemoProfile;

}  // namespace toolsdemo
