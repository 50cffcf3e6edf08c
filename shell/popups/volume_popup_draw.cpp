// Painting the volume pop-up: background slices, output icon, buttons, slider and number.
#include "popups/volume_popup.h"

#include "popups/popup_art.h"
#include "popups/popups.h"

#include "device/drawing_helpers.h"
#include "device/string_helpers.h"

#include <string>

namespace {

using namespace volume_layout;

constexpr int kEdgeWidth = 7;          // the left and right edges of the background picture
constexpr int kMiddleColumn = 8;       // the 1 px column stretched between them
constexpr int kRightEdgeSource = 10;   // where the right edge starts in the picture

// Builds the background from three slices: both 7 px edges keep their width, and the single
// picture column at x 8 is stretched over window x 7 to 355, 348 px.
void DrawBackground(HDC dc, HINSTANCE instance) {
    using popup_art::DrawBitmapCell;
    using popup_art::kVolumeBackground;
    DrawBitmapCell(dc, instance, kVolumeBackground, {0, 0, kEdgeWidth, kHeight}, 0, 0);
    DrawBitmapCell(dc, instance, kVolumeBackground, {kEdgeWidth, 0, kWidth - kEdgeWidth, kHeight},
                   kMiddleColumn, 0, 1, kHeight);
    DrawBitmapCell(dc, instance, kVolumeBackground, {kWidth - kEdgeWidth, 0, kWidth, kHeight},
                   kRightEdgeSource, 0);
}

void DrawLevelNumber(HDC dc, int level) {
    LOGFONTW log = {};
    log.lfHeight = 14;
    log.lfWeight = FW_BOLD;
    const std::u16string face = u"Tahoma";
    // copy writes no terminating null; the zeroed LOGFONTW supplies it, and the limit of
    // LF_FACESIZE - 1 leaves the last character for it.
    face.copy(log.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&log);
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    const std::u16string text = FormatString(u"%d", level);
    RECT rect = kLevelNumber;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The font must be out of the DC before it is deleted. If it could not be created, the number
    // was drawn in the DC's current font and there is nothing to undo.
    if (font) {
        SelectObject(dc, previous);
        DeleteObject(font);
    }
}

}  // namespace

void VolumePopup::Draw(HDC dc) const {
    HINSTANCE instance = Instance();
    DrawBackground(dc, instance);

    // Without a volume control the path counts as 1, which OutputIconX shows as the speaker.
    const int path = m_volume ? m_volume->OutputPath() : 1;
    popup_art::DrawBitmapCell(dc, instance, popup_art::kVolumeOutputIcon, kOutputIcon,
                              OutputIconX(path, Muted()), 0);

    auto drawButton = [&](int button) {
        const ButtonArt& art = ButtonAt(button);
        popup_art::DrawBitmapCell(dc, instance, art.bitmapId, art.drawn,
                                  IsButtonActive(button) ? art.activeX : art.idleX, 0);
    };
    // The step buttons wait: they lie inside kSliderArea, so the fill below would paint over them.
    for (int button = kMute; button <= kAutomatic; ++button)
        drawButton(button);

    FillRectColor(dc, &kSliderArea, FALSE, 0, kSliderColour);
    const RECT filled = FilledBar(ShownLevel());
    if (filled.right > filled.left)
        FillRectColor(dc, &filled, FALSE, 0, kBarColour);
    drawButton(kVolumeDown);
    drawButton(kVolumeUp);
    // Last, because the number lies on top of the bar; like the bar, it follows the drag level.
    DrawLevelNumber(dc, ShownLevel());
}
