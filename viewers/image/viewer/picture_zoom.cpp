// Zoom steps, pan limits and destinations of the picture area.
#include "picture_zoom.h"

#include <algorithm>

namespace pictora {

// Computes zoom steps, pan offsets and target rectangles from sizes alone, keeping no state
// between calls. A zoom step gives the factor, PanLimits the room that factor leaves, and ClampPan
// holds an offset inside that room. The two destination functions then place the picture, one at
// its own or a fitted size and one at the zoomed size.
ZoomStep ZoomInStep(double zoom) {
    if (zoom >= kZoomMax)
        return {kZoomMax, false};
    if (zoom >= 2.0)
        return {zoom + 1.0, true};
    if (zoom >= 1.0)
        return {zoom + 0.5, true};
    return {1.0, true};
}

ZoomStep ZoomOutStep(double zoom, int pictureW, int pictureH, int areaW, int areaH) {
    if (zoom <= 1.0) {
        // Sizes of zero or less leave here too, before they could be divided by.
        if (pictureW <= 0 || pictureH <= 0 || (pictureW <= areaW && pictureH <= areaH))
            return {zoom, true};
        // For 1380 x 480 in an area of 690 x 480 the ratio 2.875 is above 1.4375, so the width
        // decides: 690 / 1380 = 0.5.
        double ratio = static_cast<double>(pictureW) / pictureH;
        if (ratio > kAreaAspect)
            return {static_cast<double>(areaW) / pictureW, true};
        return {static_cast<double>(areaH) / pictureH, true};
    }
    if (zoom <= 1.5)
        return {1.0, true};
    if (zoom <= 2.0)
        return {zoom - 0.5, true};
    return {zoom - 1.0, true};
}

POINT PanLimits(double zoom, int pictureW, int pictureH, int areaW, int areaH, int shownW,
                int shownH) {
    LONG maxX, maxY;
    if (zoom > 1.0) {
        // The area shows areaW / zoom source pixels: at zoom 2 an area of 690 shows 345, so a
        // picture 1000 wide can move by 655.
        maxX = static_cast<LONG>(pictureW - areaW / zoom);
        maxY = static_cast<LONG>(pictureH - areaH / zoom);
    } else {
        maxX = pictureW - shownW;
        maxY = pictureH - shownH;
    }
    return {std::max<LONG>(maxX, 0), std::max<LONG>(maxY, 0)};
}

int ClampPan(int offset, int delta, int limit) {
    // std::clamp needs its upper bound not below its lower one, hence the inner max.
    return std::clamp(offset + delta, 0, std::max(limit, 0));
}

RECT PlainDestination(int w, int h, const RECT& area, double aspect) {
    int areaW = area.right - area.left;
    int areaH = area.bottom - area.top;
    if (w <= areaW && h <= areaH) {
        int left = area.left + (areaW - w) / 2;
        int top = area.top + (areaH - h) / 2;
        return {left, top, left + w, top + h};
    }
    // At aspect 1.4375, 960 x 480 in a 690 x 480 area at the origin gets the height 480 * 690 /
    // 960 = 345 and the top 67.
    if (static_cast<double>(w) / h > aspect) {
        int fittedH = h * areaW / w;
        int top = area.top + (areaH - fittedH) / 2;
        return {area.left, top, area.right, top + fittedH};
    }
    int fittedW = w * areaH / h;
    int left = area.left + (areaW - fittedW) / 2;
    return {left, area.top, left + fittedW, area.bottom};
}

RECT ZoomedDestination(int w, int h, const RECT& area) {
    RECT out = area;
    int areaW = area.right - area.left;
    int areaH = area.bottom - area.top;
    if (w < areaW) {
        out.left = area.left + (areaW - w) / 2;
        out.right = out.left + w;
    }
    if (h < areaH) {
        out.top = area.top + (areaH - h) / 2;
        out.bottom = out.top + h;
    }
    return out;
}

}  // namespace pictora
