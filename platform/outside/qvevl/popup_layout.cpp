// Popup layout: every column is as wide as the widest entry of the whole popup, so the
// columns line up as one grid; each column is as tall as its own rows.
#include "popup_layout.h"

#include <algorithm>

namespace qvevl {

PopupLayout LayOutPopup(const std::vector<PopupEntrySize>& entries, const PopupMetrics& metrics) {
    PopupLayout layout;
    int pictureWidth = 0, textWidth = 0, rowHeight = metrics.entryHeight;
    for (const PopupEntrySize& e : entries) {
        if (e.separator)
            continue;
        pictureWidth = std::max(pictureWidth, e.pictureWidth);
        textWidth = std::max(textWidth, e.textWidth);
        rowHeight = std::max(rowHeight, e.pictureHeight + 4);
    }
    int pad = metrics.padding;
    layout.pictureX = pad + metrics.checkWidth + pad;
    // With the default metrics and a 24-pixel picture, pictureX is 8 + 16 + 8 = 32 and textX is 32
    // + 24 + 8 = 64. When no entry has a picture, the text starts at 32 instead.
    layout.textX = layout.pictureX + (pictureWidth ? pictureWidth + pad : 0);
    int columnWidth = layout.textX + (textWidth ? textWidth + pad : 0);

    int x = 1, y = 1, bottom = 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PopupEntrySize& e = entries[i];
        // A break on the first entry is ignored, since it would leave an empty column.
        if (e.columnBreak && i > 0) {
            x += columnWidth;
            y = 1;
        }
        int height = e.separator ? metrics.separatorHeight : rowHeight;
        layout.entries.push_back({x, y, columnWidth, height});
        y += height;
        bottom = std::max(bottom, y);
    }
    // The added 1 is the frame's right side; its left side is the starting x of 1. An empty popup
    // comes out as 2 x 2.
    layout.width = (entries.empty() ? 1 : x + columnWidth) + 1;
    layout.height = bottom + 1;
    return layout;
}

POINT PlacePopup(UINT flags, int x, int y, int width, int height, int screenWidth,
                 int screenHeight) {
    constexpr UINT kCentre = 4, kRight = 8, kVCentre = 16, kBottom = 32;
    int left = flags & kCentre ? x - width / 2 : flags & kRight ? x - width : x;
    int top = flags & kBottom ? y - height : flags & kVCentre ? y - height / 2 : y;
    // The inner max keeps the upper bound at 0 or more, as std::clamp needs, so a popup wider than
    // the screen starts at 0. A 200-pixel popup asked for at 750 on an 800-pixel screen moves to
    // 600.
    left = std::clamp(left, 0, std::max(screenWidth - width, 0));
    top = std::clamp(top, 0, std::max(screenHeight - height, 0));
    return {left, top};
}

}  // namespace qvevl
