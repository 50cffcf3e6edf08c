// Paints the power-off pop-up (see powerdown_paint.h).
#include "powerdown_paint.h"

#include "powerdown_layout.h"

#include "device/drawing_helpers.h"

#include <nemar/gdi_owners.h>

#include <cstring>

namespace powerdown {

namespace {

// Composes the whole pop-up from bitmap resources and text, back to front: the frame, then the
// buttons with their icons, the title icon and the title, and last the labels. A bitmap can hold
// several cells side by side, and the source x picks the cell, which is how a pressed button gets
// its other look. Bitmaps and fonts live for one call only, so the picture depends on nothing but
// the arguments and the resources.
constexpr int kFrameBitmap = 141;
constexpr int kWideButtonBitmap = 142;
constexpr int kButtonIconBitmap = 143;
constexpr int kTitleIconBitmap = 144;
constexpr int kCloseBitmap = 145;

constexpr COLORREF kLabelColour = RGB(0x4F, 0x4F, 0x4F);
// Labels start this far right of the button's left edge, clear of its icon.
constexpr int kLabelIndent = 72;

// A bitmap resource for one paint; deleted with the object.
class ResourceBitmap {
public:
    ResourceBitmap(HINSTANCE instance, int id)
        : m_bitmap(LoadBitmapW(instance, MAKEINTRESOURCEW(id))) {}

    // Draws the source cell (sourceX, 0, width x height) stretched over the rectangle.
    void Draw(HDC dc, int left, int top, int width, int height, int sourceX, int sourceWidth,
              int sourceHeight) const {
        DrawTransparent(dc, m_bitmap.get(), left, top, left + width, top + height, sourceX, 0,
                        sourceWidth, sourceHeight);
    }

private:
    nemar::UniqueBitmap m_bitmap;
};

void DrawText(HDC dc, const std::u16string& face, const WCHAR* text, RECT rect, int height,
              COLORREF colour, UINT format) {
    LOGFONTW logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = FW_BOLD;
    logFont.lfCharSet = DEFAULT_CHARSET;
    // lfFaceName holds 32 characters, so at most 31 are copied; the zeroed structure supplies the
    // terminator.
    size_t chars = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::memcpy(logFont.lfFaceName, face.data(), chars * sizeof(WCHAR));
    nemar::UniqueFont font(CreateFontIndirectW(&logFont));
    // Declared after the font and so destroyed before it: GDI does not delete a font that is still
    // selected into a device context.
    nemar::ObjectSelection selection(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text, -1, &rect, format);
}

void PaintFrame(HDC dc, HINSTANCE instance) {
    ResourceBitmap frame(instance, kFrameBitmap);
    // The three pieces add up to the pop-up's width, 13 + 210 + 13 = 236. The middle one stretches
    // a single source column, x 14, over 210 pixels.
    frame.Draw(dc, 0, 0, 13, kPopupHeight, 0, 13, kPopupHeight);
    frame.Draw(dc, 13, 0, 210, kPopupHeight, 14, 1, kPopupHeight);
    frame.Draw(dc, 223, 0, 13, kPopupHeight, 16, 13, kPopupHeight);
}

void PaintButtons(HDC dc, HINSTANCE instance, int pressed) {
    ResourceBitmap wide(instance, kWideButtonBitmap);
    ResourceBitmap icons(instance, kButtonIconBitmap);
    ResourceBitmap close(instance, kCloseBitmap);
    // Icon cells: power off at x 0 (pressed 53), sleep at x 106 (pressed 159).
    const int kIconX[] = {0, 0, 106};
    for (int button : {kPowerOffButton, kSleepButton}) {
        const RECT& r = kButtonRects[button];
        bool down = pressed == button;
        // The normal cell covers x 0 to 213 and the pressed one starts at 215, leaving one column
        // between them. The drawn size equals the button's rectangle, 214 by 52, so nothing is
        // scaled.
        wide.Draw(dc, r.left, r.top, 214, 52, down ? 215 : 0, 214, 52);
        icons.Draw(dc, r.left, r.top, 52, 52, kIconX[button] + (down ? 53 : 0), 52, 52);
    }
    const RECT& c = kButtonRects[kCloseButton];
    close.Draw(dc, c.left, c.top, 46, 45, pressed == kCloseButton ? 47 : 0, 46, 45);
}

}  // namespace

void PaintPopup(HDC dc, HINSTANCE instance, const std::u16string& face, int pressedButton) {
    PaintFrame(dc, instance);
    PaintButtons(dc, instance, pressedButton);
    ResourceBitmap(instance, kTitleIconBitmap).Draw(dc, 1, 1, 42, 44, 86, 42, 44);
    DrawText(dc, face, u"Power Off", {46, 0, 146, 46}, 15, RGB(255, 255, 255),
             DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // Indexed by button number, so the close button needs an entry although it has no label.
    const WCHAR* labels[] = {nullptr, u"Power Off", u"Sleep Mode"};
    for (int button : {kPowerOffButton, kSleepButton}) {
        RECT r = kButtonRects[button];
        // For a button at x 11 the icon ends at 63 and the label starts at 83.
        r.left += kLabelIndent;
        DrawText(dc, face, labels[button], r, 14, kLabelColour,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

}  // namespace powerdown
