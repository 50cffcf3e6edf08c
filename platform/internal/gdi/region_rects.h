// What the window system reads of GDI's regions: InvalidateRgn, ValidateRgn and RedrawWindow
// take an HRGN and work through its rectangles. Defined by GDI, beside the region calls.
#pragma once

#include <windef.h>

#include <vector>

namespace nemar::gdi {

// The rectangles of a region, disjoint, in the region's coordinates; false when the handle is
// not a region.
bool RegionRects(HRGN region, std::vector<RECT>* rects);

}  // namespace nemar::gdi
