// ToolApp: the application class every framework tool derives from (on QvEvl's AFK). Its
// OnCreate and OnDestroy are the frame the five tools share: tell the shell, prepare the
// picture settings, open the skin container, let the tool make its widgets, and undo it all at
// the end. A tool fills in the virtual steps; the frame keeps their order.
#pragma once

#include "tool_profile.h"

#include <qvevl.h>

#include <memory>
#include <vector>

namespace toolkit {

// Shown (with the tool's caption) when the skin container is missing or damaged.
inline constexpr WCHAR kResourceErrorText[] =
    u"리소스를 로드하는동안 오류가 발생했습니다. 프로그램을 종료합니다.";
inline constexpr DWORD kResourceErrorTimeoutMs = 5000;

class ToolApp : public AFK {
public:
    explicit ToolApp(const ToolProfile& profile);
    ~ToolApp() override;

    const ToolProfile& Profile() const { return m_profile; }
    int OnCreate(HWND window) override;
    void OnDestroy() override;

    // The window hook's handlers; true when the tool handled the message.
    virtual bool OnCommand(WORD id, WORD notification, LPARAM lParam) { return false; }
    virtual bool OnTimer(UINT_PTR id) { return false; }
    // The widget that covers the client area (made by CreateMainView), or null.
    Evl* MainView() const { return m_mainView; }

protected:
    // Step 3: the tool's settings and document state (the file filter is set before).
    virtual void PrepareSettings() {}
    // Step 6: take the pictures and make the widgets, the main view first.
    virtual void CreateWidgets(const PACKED_FILE_LIST_INFO& skin) = 0;
    // Step 9: the tool's last step of the start.
    virtual void LastStep() {}
    // OnDestroy step 2, before the kept widgets and pictures go: the tool's own resources.
    virtual void ReleaseResources() {}
    // OnDestroy step 3, just before the end notice to the shell.
    virtual void BeforeEndNotice() {}
    // The failure box; a test overrides it to see the arguments without waiting.
    virtual int ShowBox(const WCHAR* text, const WCHAR* caption, UINT flags, DWORD timeoutMs);

    // The main view: an Evl over the whole client area under the root, with the background
    // picture and the callback, given the manager's focus. Kept until OnDestroy.
    Evl* CreateMainView(AImage* background, EvlCallback callback);
    // Hands a picture or a widget to the frame, which destroys it in OnDestroy (widgets first,
    // the latest first, then the pictures). Returns what it was given.
    AImage* KeepPicture(AImage* picture);
    Evl* KeepWidget(Evl* widget);

private:
    bool OpenSkin(PACKED_FILE_LIST_INFO* skin);
    void ReleaseKept();

    const ToolProfile& m_profile;
    Evl* m_mainView = nullptr;
    std::vector<std::unique_ptr<Evl>> m_widgets;
    std::vector<std::unique_ptr<AImage>> m_pictures;
};

}  // namespace toolkit
