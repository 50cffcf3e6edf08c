// The system screen's window and its pictures.
#include "popups/system_screen.h"

#include "popups/popup_art.h"
#include "shell_state.h"

#include "device/drawing_helpers.h"

namespace {

// Covers the screen with a grey field and paints one of three pictures on it. Show stores the
// picture and forces a paint; Draw then asks SystemScreenParts which bitmaps that picture needs on
// the current model and draws them in the order returned. The choice of parts depends only on its
// two arguments, so it can be checked without a window.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
constexpr COLORREF kFieldColour = 0xC1C1C1;
constexpr DWORD kModelWithLogo = 4327;
constexpr DWORD kModelCompact = 4135;

DWORD CurrentModel() {
    // Without the state record the model is 0, which matches neither special model, so the general
    // bitmaps are used.
    return g_shellState ? g_shellState->modelId : 0;
}

}  // namespace

std::vector<SystemScreenPart> SystemScreenParts(SystemPicture picture, DWORD modelId) {
    using namespace popup_art;
    switch (picture) {
    case SystemPicture::kPowerOff: {
        std::vector<SystemScreenPart> parts;
        if (modelId == kModelWithLogo)
            parts.push_back({kPowerOffLogo, true, {}});
        else if (modelId == kModelCompact)
            parts.push_back({kPowerOffCompact, false, {536, 252}});
        else
            parts.push_back({kPowerOff, true, {}});
        // The caption comes last so that it lies on top of the main picture where they overlap.
        parts.push_back({kPowerOffCaption, false, {670, 460}});
        return parts;
    }
    case SystemPicture::kSuspend:
        return {{modelId == kModelCompact ? kSuspendCompact : kSuspend, true, {}}};
    case SystemPicture::kLowBattery:
        return {{kLowBattery, true, {}}};
    }
    // Reached only for a value outside the enumeration; Draw then leaves the plain grey field.
    return {};
}

bool SystemScreen::Create(HINSTANCE instance) {
    const PopupWindowSpec spec = {u"SysScrWnd",
                                  u"SysScrWnd",
                                  CS_HREDRAW | CS_VREDRAW,
                                  WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                                  WS_POPUP | WS_VISIBLE,
                                  {0, 0, kScreenWidth, kScreenHeight}};
    return PopupWindow::Create(instance, spec);
}

void SystemScreen::Show(SystemPicture picture) {
    HWND window = Window();
    if (!window)
        return;
    if (IsWindowVisible(window))
        ShowWindow(window, SW_HIDE);
    // The picture must be stored before the window is shown and updated, because Draw reads it.
    m_picture = picture;
    ShowWindow(window, SW_SHOW);
    InvalidateRect(window, nullptr, FALSE);
    // UpdateWindow sends WM_PAINT straight to the procedure, so the picture is drawn before Show
    // returns, without waiting for the message loop.
    UpdateWindow(window);
    SetForegroundWindow(window);
}

void SystemScreen::Hide() {
    if (HWND window = Window())
        ShowWindow(window, SW_HIDE);
}

void SystemScreen::Draw(HDC dc) const {
    const RECT screen{0, 0, kScreenWidth, kScreenHeight};
    FillRectColor(dc, &screen, FALSE, 0, kFieldColour);
    for (const SystemScreenPart& part : SystemScreenParts(m_picture, CurrentModel())) {
        if (part.centred) {
            popup_art::DrawBitmapCentred(dc, Instance(), part.bitmapId, screen);
            continue;
        }
        // A part at a fixed point needs its size to form the destination: at 536, 252 a 200 x 100
        // bitmap ends at 736, 352. One that does not load is skipped and the rest are still drawn.
        std::optional<SIZE> size = popup_art::BitmapSize(Instance(), part.bitmapId);
        if (!size)
            continue;
        const RECT dest{part.at.x, part.at.y, part.at.x + size->cx, part.at.y + size->cy};
        popup_art::DrawBitmapCell(dc, Instance(), part.bitmapId, dest, 0, 0);
    }
}
