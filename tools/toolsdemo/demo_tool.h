// toolsdemo: a small tool of ours on the framework skeleton, installed beside the tools but
// not on the menu. It shows a background from its skin container, a ball that follows the pen
// and a page of every widget of the framework; its documents are ".dmo" files, opened through
// the framework's file chooser and reopened at the next start at the slider's place.
#pragma once

#include "tool_app.h"
#include "widget_page.h"

#include <memory>
#include <string>

namespace toolsdemo {

// The command the title bar's close button sends to the window.
inline constexpr WORD kCloseCommand = 1;
inline constexpr int kBallSize = 64;

class DemoTool : public toolkit::ToolApp {
public:
    DemoTool();
    ~DemoTool() override;
    bool OnCommand(WORD id, WORD notification, LPARAM lParam) override;
    int OnOpenDocument(const WCHAR* path, DWORD page, DWORD half) override;
    int IsValidExtention(const WCHAR* extension) override;
    const WCHAR* GetDefaultPath() override { return u"\\NAND"; }
    Evl* Ball() const { return m_ball; }
    WidgetPage* Page() const { return m_page.get(); }
    // Puts the ball's centre at x, y (client coordinates).
    void MoveBall(int x, int y);

protected:
    void CreateWidgets(const PACKED_FILE_LIST_INFO& skin) override;
    void ReleaseResources() override;

private:
    Evl* m_ball = nullptr;
    std::unique_ptr<WidgetPage> m_page;
};

extern const toolkit::ToolProfile kDemoProfile;

}  // namespace toolsdemo
