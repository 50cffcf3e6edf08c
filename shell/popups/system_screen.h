// The full-screen system screen: one picture (power off, sleep, low battery) centred on a grey
// field, shown topmost while the device goes down. Which bitmap a picture uses depends on the
// model.
#pragma once

#include "popups/popup_window.h"
#include "popups/popups.h"

#include <windows.h>

#include <vector>

// A bitmap of a picture and where it goes: centred on the screen, or at a fixed point.
struct SystemScreenPart {
    int bitmapId;
    bool centred;
    POINT at;  // the top-left corner when not centred
};

// The bitmaps of a picture on a model, in drawing order.
std::vector<SystemScreenPart> SystemScreenParts(SystemPicture picture, DWORD modelId);

class SystemScreen : public PopupWindow {
public:
    using PopupWindow::PopupWindow;

    bool Create(HINSTANCE instance);
    // Hides first when visible, stores the picture, shows it, repaints at once and takes the
    // foreground.
    void Show(SystemPicture picture);
    void Hide();

    // Draws the picture into a DC of the screen's size.
    void Draw(HDC dc) const override;

private:
    std::optional<LRESULT> OnMessage(UINT, WPARAM, LPARAM) override { return std::nullopt; }

    SystemPicture m_picture = SystemPicture::kPowerOff;
};
