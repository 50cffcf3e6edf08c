// Drawing the volume indicator from its icon strip.
#include "volume_indicator.h"

#include "device/string_helpers.h"

namespace pictora {
namespace {

// Composes the indicator off screen, an icon cell from a bitmap strip with the level number over
// it, and copies it to the screen in one step so that no half-drawn state shows. Load has to run
// before Draw, which draws nothing without a strip.
constexpr UINT kStripBitmap = 162, kStrip3DBitmap = 163;
constexpr int kCellW = 48, kCellH = 23;
constexpr COLORREF kLevelColour = 0x4C5165;

}  // namespace

void VolumeIndicator::Load(HINSTANCE instance) {
    m_strip.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kStripBitmap)));
    m_strip3D.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kStrip3DBitmap)));
}

// A level of 0x1000A means muted at 10: the speaker cell is at 98, the earphone cell at 147.
// Unmuted they are at 0 and 49.
int VolumeIndicator::CellX() const {
    bool muted = ((m_level >> 16) & 0xFFFF) == 1;
    return (muted ? 98 : 0) + (m_speaker ? 0 : 49);
}

void VolumeIndicator::Draw(HDC dc, bool stereo, HFONT font) const {
    // Falls back to the flat strip when the 3D one did not load.
    HBITMAP strip = stereo && m_strip3D ? m_strip3D.get() : m_strip.get();
    nemar::UniqueDC memory(CreateCompatibleDC(dc));
    nemar::UniqueBitmap cell(CreateCompatibleBitmap(dc, kCellW, kCellH));
    nemar::UniqueDC source(CreateCompatibleDC(dc));
    if (!memory || !cell || !source || !strip)
        return;
    HGDIOBJ oldCell = SelectObject(memory.get(), cell.get());
    HGDIOBJ oldStrip = SelectObject(source.get(), strip);
    BitBlt(memory.get(), 0, 0, kCellW, kCellH, source.get(), CellX(), 0, SRCCOPY);
    HGDIOBJ oldFont = font ? SelectObject(memory.get(), font) : nullptr;
    SetBkMode(memory.get(), TRANSPARENT);
    SetTextColor(memory.get(), kLevelColour);
    std::u16string text = FormatString(u"%d", static_cast<int>(m_level & 0xFFFF));
    RECT box{24, 1, 45, 23};
    DrawTextW(memory.get(), text.c_str(), -1, &box,
              DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    BitBlt(dc, kVolumeIndicatorRect.left, kVolumeIndicatorRect.top, kCellW, kCellH, memory.get(), 0,
           0, SRCCOPY);
    // The original objects go back before the owners delete theirs, since GDI does not delete a
    // bitmap still selected into a DC.
    if (oldFont)
        SelectObject(memory.get(), oldFont);
    SelectObject(source.get(), oldStrip);
    SelectObject(memory.get(), oldCell);
}

}  // namespace pictora
