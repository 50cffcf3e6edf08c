// Drawing with pixman on any surface: layouts pixman does not read (1, 4 and 8 bits per pixel,
// unusual bit fields) are copied to a 32-bit image for the drawing and written back inside the
// clip afterwards. Used by the alpha blends and text, which need pixman's compositing.
#pragma once

#include "region_data.h"
#include "surface.h"

#include <pixman.h>

#include <functional>
#include <memory>

namespace nemar::gdi {

// Calls draw(image, dx, dy) with a pixman image standing for `dest` inside `clip` (device
// coordinates): `dest`'s own image when its layout is native, else a 32-bit copy of the
// clip's extents. Device coordinates map to the image by subtracting (dx, dy); the image's
// clip region is set for the call.
void DrawWithPixman(Surface& dest, const RegionData& clip,
                    const std::function<void(pixman_image_t*, int dx, int dy)>& draw);

// A surface pixman can read holding `source`'s pixels: `source` itself when native, else a
// 32-bit ARGB copy.
std::shared_ptr<Surface> NativeSource(const std::shared_ptr<Surface>& source);

}  // namespace nemar::gdi
