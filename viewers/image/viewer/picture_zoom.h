// The arithmetic of the picture view's zoom steps, pan limits and where a picture lands in the
// picture area. No windows and no pictures: the viewer hands in sizes and gets sizes back.
#pragma once

#include <windows.h>

namespace pictora {

inline constexpr double kZoomMax = 8.0;
// Fitting by width or by height: 690/480 in the picture and slide views; the full-screen views
// use 1.6667, a hair above 800/480, so that an exact 5:3 picture is fitted by height.
inline constexpr double kAreaAspect = 1.4375;
inline constexpr double kFullScreenAspect = 1.6667;

struct ZoomStep {
    double zoom;
    bool changed;  // false: nothing to redraw
};

// Steps above 1.0 are 1.5, 2, 3 ... 8; below 1.0 a zoom in goes straight to 1.0.
ZoomStep ZoomInStep(double zoom);
// At or below 1.0 the fitted zoom of the picture in the area (kept when the picture fits);
// above, the steps back down.
ZoomStep ZoomOutStep(double zoom, int pictureW, int pictureH, int areaW, int areaH);

// The largest pan offsets: from the zoom above 1.0, else from the part the last zoomed draw
// showed (shownW x shownH source pixels). Never negative.
POINT PanLimits(double zoom, int pictureW, int pictureH, int areaW, int areaH, int shownW,
                int shownH);
// The offset moved by `delta` and held between 0 and `limit`.
int ClampPan(int offset, int delta, int limit);

// A plain draw of a w x h picture into the area: centred at its own size when it fits, else
// fitted keeping its aspect (by width when w / h is above `aspect`).
RECT PlainDestination(int w, int h, const RECT& area, double aspect);
// A zoomed draw: per axis centred when the zoomed size is smaller than the area, else the
// area's whole extent.
RECT ZoomedDestination(int w, int h, const RECT& area);

}  // namespace pictora
