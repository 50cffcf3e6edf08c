// The shared start and end of the framework tools:
//
//   OnCreate: 1 MAIN_CMD_APP_START to the shell  2 AFK::OnCreate  3 file filter, settings
//             4 colour mask 0xFF00FF, target depth  5 the "PFL" resource  6 widgets
//             7 PFL_FreeInfo  8 topmost over the screen when the frame asks  9 the last step
//             failure at 5: the resource box (5000 ms) and 0, which ends the start
//   OnDestroy: 1 AFK::OnDestroy  2 the tool's and the kept resources  3 the tool's notices
//              4 MAIN_CMD_APP_END to the shell
#include "tool_app.h"

#include "device/program_messages.h"
#include "device/shell_link.h"

#include <windows.h>

namespace toolkit {
namespace {

void TellShell(WPARAM command, DWORD programId) {
    // Without a shell window the notice goes nowhere and the tool runs on.
    if (HWND shell = FindShellWindow())
        PostMessageW(shell, WM_MAIN_COMMAND, command, LPARAM(programId));
}

}  // namespace

ToolApp::ToolApp(const ToolProfile& profile) : AFK(24), m_profile(profile) {}

ToolApp::~ToolApp() {
    ReleaseKept();
}

int ToolApp::OnCreate(HWND window) {
    TellShell(MAIN_CMD_APP_START, m_profile.programId);
    AFK::OnCreate(window);
    if (m_profile.fileFilter)
        SetFileFilter(m_profile.fileFilter, 1);
    PrepareSettings();
    AImage::SetColorMask(0xFF00FF);
    if (m_profile.targetDepth == kScreenDepth)
        AImage::SetTargetBpp(GetScreenBpp());
    else if (m_profile.targetDepth != kKeepDepth)
        AImage::SetTargetBpp(m_profile.targetDepth);

    PACKED_FILE_LIST_INFO skin{};
    if (!OpenSkin(&skin)) {
        ShowBox(kResourceErrorText, m_profile.caption, MB_ICONHAND, kResourceErrorTimeoutMs);
        return 0;
    }
    CreateWidgets(skin);
    PFL_FreeInfo(&skin);
    if (WantsTopmost())
        SetWindowPos(window, HWND_TOPMOST, 0, 0, GetScreenWidth(), GetScreenHeight(), 0);
    LastStep();
    return 1;
}

bool ToolApp::OpenSkin(PACKED_FILE_LIST_INFO* skin) {
    HRSRC resource = FindResourceW(GetInstance(), MAKEINTRESOURCEW(m_profile.pflId), u"PFL");
    HGLOBAL loaded = resource ? LoadResource(GetInstance(), resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    DWORD size = resource ? SizeofResource(GetInstance(), resource) : 0;
    return bytes && PFL_CheckHeader(bytes, size) && PFL_GetInfo(skin, bytes, size);
}

void ToolApp::OnDestroy() {
    AFK::OnDestroy();
    ReleaseResources();
    ReleaseKept();
    BeforeEndNotice();
    TellShell(MAIN_CMD_APP_END, m_profile.programId);
}

int ToolApp::ShowBox(const WCHAR* text, const WCHAR* caption, UINT flags, DWORD timeoutMs) {
    return MessageBoxW(text, caption, flags, timeoutMs);
}

Evl* ToolApp::CreateMainView(AImage* background, EvlCallback callback) {
    AImage* pictures[1] = {background};
    m_mainView = KeepWidget(new Evl(GetManager(), u"View", GetManager()->GetRoot(),
                                    Rect(0, 0, GetClientWidth(), GetClientHeight()), pictures,
                                    1, callback));
    GetManager()->SetFocus(m_mainView);
    return m_mainView;
}

AImage* ToolApp::KeepPicture(AImage* picture) {
    if (picture)
        m_pictures.emplace_back(picture);
    return picture;
}

Evl* ToolApp::KeepWidget(Evl* widget) {
    if (widget)
        m_widgets.emplace_back(widget);
    return widget;
}

void ToolApp::ReleaseKept() {
    while (!m_widgets.empty())
        m_widgets.pop_back();
    m_mainView = nullptr;
    m_pictures.clear();
}

}  // namespace toolkit
