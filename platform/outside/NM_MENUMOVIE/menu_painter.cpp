// Drawing the menu (see menu_painter.h) with plain GDI: bands for the background gradient,
// rounded tiles, text through the device's fonts (icons are symbols drawn large).
#include "menu_painter.h"

#include <wingdi.h>
#include <winuser.h>

#include <algorithm>
#include <cmath>

namespace menu_movie {
namespace {

// Draws one whole frame of the menu into a device context, back to front, from the model, the
// running motion and the pressed slot. PaintMenu chooses what is shown and hands the work to small
// helpers for background, tiles, arrows and dots. No drawing state survives here between frames;
// the fonts come from the caller's MenuFonts, so Text only borrows them, while pens and brushes
// are made and deleted within each step. LabelBox and LabelHeight sit outside the unnamed
// namespace, so label layout can be worked out without painting.
constexpr int kBandHeight = 4;  // the gradient's step; fine enough to show no seams on the panel
constexpr int kTitleHeight = 28;
constexpr int kDotSize = 10;
constexpr int kDotPitch = 20;

// A GDI object made for one drawing step: selected into a DC for one scope, then restored and
// deleted.
class Selected {
public:
    // Takes ownership of `object`: it is deleted with this guard, so a shared or cached object,
    // such as a font from MenuFonts, must not be passed in.
    Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_object(object), m_old(SelectObject(dc, object)) {}
    ~Selected() {
        // The old object goes back first, because GDI does not properly delete a pen or brush that
        // is still selected into a DC.
        SelectObject(m_dc, m_old);
        DeleteObject(m_object);
    }
    // A copy would restore and delete the same object a second time.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_object;
    HGDIOBJ m_old;
};

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The sum is done in int so that a falling channel does not wrap: from 200 to 100 at step 1 of 4
// gives 200 - 25 = 175. At least one step is assumed, which avoids dividing by zero.
BYTE Mix(BYTE from, BYTE to, int step, int steps) {
    return BYTE(from + (int(to) - int(from)) * step / std::max(1, steps));
}

void PaintBackground(HDC dc, const MenuColours& colours) {
    const int bands = kStageHeight / kBandHeight;
    for (int band = 0; band < bands; ++band) {
        COLORREF top = colours.backgroundTop, bottom = colours.backgroundBottom;
        // The last band is step bands - 1, so both end colours are reached exactly: with 448 / 4 =
        // 112 bands, band 0 is the top colour and band 111 the bottom one.
        COLORREF colour = RGB(Mix(GetRValue(top), GetRValue(bottom), band, bands - 1),
                              Mix(GetGValue(top), GetGValue(bottom), band, bands - 1),
                              Mix(GetBValue(top), GetBValue(bottom), band, bands - 1));
        Fill(dc, {0, band * kBandHeight, kStageWidth, (band + 1) * kBandHeight}, colour);
    }
}

// Text in one of the kept fonts, which stays selected only for the call.
void Text(HDC dc, MenuFonts& fonts, RECT box, const std::u16string& text, COLORREF colour,
          int height, bool bold, UINT align) {
    if (text.empty()) return;
    HFONT font = fonts.Get(height, bold);
    // Without a font the text is left out and the rest of the frame is still painted.
    if (!font) return;
    HGDIOBJ old = SelectObject(dc, font);
    // Text colour and background mode stay set on the DC after the call; only the font is put
    // back.
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), int(text.size()), &box, align | DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, old);
}

// The widest a label may be drawn at `height` in the menu's bold face; 0 without the font.
int LabelWidth(HDC dc, MenuFonts& fonts, const std::u16string& label, int height) {
    HFONT font = fonts.Get(height, true);
    if (!font) return 0;
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, label.c_str(), int(label.size()), &size);
    SelectObject(dc, old);
    return size.cx;
}

// Works on its own copy, so the caller's rectangle keeps its place.
RECT Shifted(RECT rect, int dx, int dy) {
    OffsetRect(&rect, dx, dy);
    return rect;
}

// The outline of a rectangle with rounded corners, as a polygon: each corner a quarter circle
// of `radius` in a few straight steps, fine enough at tile size.
std::vector<POINT> RoundedOutline(const RECT& box, int radius) {
    // Seven points a corner, 28 in all; Polygon joins the arcs with the straight sides and closes
    // the shape.
    constexpr int kSteps = 6;
    constexpr double kQuarter = 1.5707963267948966;
    const POINT centres[4] = {{box.right - radius, box.top + radius},
                              {box.right - radius, box.bottom - radius},
                              {box.left + radius, box.bottom - radius},
                              {box.left + radius, box.top + radius}};
    std::vector<POINT> outline;
    for (int corner = 0; corner < 4; ++corner) {
        // From the top edge clockwise: the corner at the upper right starts pointing up.
        for (int step = 0; step <= kSteps; ++step) {
            // With y growing downwards, -90 degrees points up and the angle runs clockwise. For a
            // box from 0 to 100 and radius 12, the first corner goes from (88, 0) to (100, 12).
            double angle = kQuarter * (corner - 1) + kQuarter * step / kSteps;
            outline.push_back({centres[corner].x + int(std::lround(radius * std::cos(angle))),
                               centres[corner].y + int(std::lround(radius * std::sin(angle)))});
        }
    }
    return outline;
}

void PaintTile(HDC dc, MenuFonts& fonts, const MenuItem& item, RECT tile, COLORREF face,
               const MenuColours& colours, int bob) {
    {
        Selected pen(dc, CreatePen(PS_SOLID, 2, colours.accent));
        Selected brush(dc, CreateSolidBrush(face));
        std::vector<POINT> outline = RoundedOutline(tile, 12);
        Polygon(dc, outline.data(), int(outline.size()));
    }
    // The box ends 36 pixels above the tile's bottom and the label box starts 34 above it, so the
    // two do not overlap while the icon is at rest.
    RECT iconBox{tile.left, tile.top + 8, tile.right, tile.bottom - kLabelHeight - 16};
    // Without an icon the label's first character stands in; an empty label gives an empty string,
    // which Text skips.
    std::u16string icon = item.icon.empty() ? item.label.substr(0, 1) : item.icon;
    // Only the icon moves with `bob`; the tile and its label stay still.
    Text(dc, fonts, Shifted(iconBox, 0, bob), icon, colours.icon, kIconHeight, false, DT_CENTER);
    RECT labelBox = LabelBox(tile);
    Text(dc, fonts, labelBox, item.label, colours.label,
         LabelHeight(dc, fonts, item.label, labelBox.right - labelBox.left), true, DT_CENTER);
}

void PaintArrow(HDC dc, const RECT& box, bool pointsRight, COLORREF colour) {
    int middle = (box.top + box.bottom) / 2;
    POINT points[3];
    if (pointsRight)
        points[0] = {box.left + 8, box.top}, points[1] = {box.right - 8, middle},
        points[2] = {box.left + 8, box.bottom};
    else
        points[0] = {box.right - 8, box.top}, points[1] = {box.left + 8, middle},
        points[2] = {box.right - 8, box.bottom};
    Selected pen(dc, CreatePen(PS_SOLID, 1, colour));
    Selected brush(dc, CreateSolidBrush(colour));
    Polygon(dc, points, 3);
}

void PaintDots(HDC dc, int count, int current, const MenuColours& colours) {
    // Centres the row: three dots span 2 * 20 + 10 = 50 pixels, so the first starts at x = 375.
    int left = (kStageWidth - (count - 1) * kDotPitch - kDotSize) / 2;
    for (int i = 0; i < count; ++i) {
        COLORREF colour = i == current ? colours.accent : colours.tile;
        Selected pen(dc, CreatePen(PS_SOLID, 1, colours.title));
        Selected brush(dc, CreateSolidBrush(colour));
        int x = left + i * kDotPitch;
        Ellipse(dc, x, kDotsTop, x + kDotSize, kDotsTop + kDotSize);
    }
}

}  // namespace

RECT LabelBox(const RECT& tile) {
    return {tile.left + kLabelMargin, tile.bottom - kLabelHeight - 14, tile.right - kLabelMargin,
            tile.bottom - 8};
}

int LabelHeight(HDC dc, MenuFonts& fonts, const std::u16string& label, int width) {
    int height = kLabelHeight;
    // Measures from 20 down to 13 and stops at the first height that fits. 12 is returned
    // unmeasured, so a very long label may still be wider than the box. A missing font measures 0
    // and leaves the height at 20.
    while (height > kSmallestLabelHeight && LabelWidth(dc, fonts, label, height) > width)
        --height;
    return height;
}

void PaintMenu(HDC dc, const MenuModel& model, const MenuMotion& motion, int pressedSlot,
               MenuFonts& fonts) {
    if (!model.Loaded()) {
        Fill(dc, {0, 0, kStageWidth, kStageHeight}, RGB(0, 0, 0));
        return;
    }
    const MenuColours& colours = model.Colours();
    PaintBackground(dc, colours);
    const std::vector<MenuScreen>& screens = model.Screens();
    if (screens.empty()) return;
    // Current() is used as an index unchecked, so the model must keep it within its screens.
    const MenuScreen& screen = screens[model.Current()];

    // The slide moves the title and tiles only; background, arrows and dots stay in place.
    int offset = motion.SlideOffset();
    RECT titleBox{24 + offset, kTitleBand.top, kStageWidth - 24 + offset, kTitleBand.bottom};
    Text(dc, fonts, titleBox, screen.title, colours.title, kTitleHeight, true, DT_LEFT);
    for (int slot = 0; slot < int(screen.items.size()); ++slot) {
        // A pressed slot of -1 matches no tile, so then only the motion's flash can light one.
        bool lit = slot == pressedSlot || slot == motion.FlashedSlot();
        PaintTile(dc, fonts, screen.items[slot], Shifted(model.TileRect(slot), offset, 0),
                  lit ? colours.pressed : colours.tile, colours, motion.Bob(slot));
    }
    // An arrow appears only where there is a page to go to, so a single page has none, though it
    // still gets its one dot.
    if (model.Current() > 0) PaintArrow(dc, kPreviousArrow, false, colours.accent);
    if (model.Current() + 1 < int(screens.size())) PaintArrow(dc, kNextArrow, true, colours.accent);
    PaintDots(dc, int(screens.size()), model.Current(), colours);
}

}  // namespace menu_movie
