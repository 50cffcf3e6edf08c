// Regions (CreateRectRgn, CombineRgn, ...) and a DC's clip region (SelectClipRgn,
// IntersectClipRect, ExcludeClipRect, GetClipBox, GetClipRgn). Region calls take logical
// coordinates; a DC keeps its clip region in device coordinates.
#include "gdi/region_rects.h"

#include "api_guard.h"
#include "device_context.h"
#include "raster.h"

namespace nemar::gdi {

namespace {

std::shared_ptr<Region> FindRegion(HRGN handle) {
    return FindObjectAs<Region>(reinterpret_cast<HGDIOBJ>(handle), ObjectKind::Region);
}

// The shape is copied, so later changes to the new region do not reach the caller's data.
HRGN InsertRegion(const RegionData& shape) {
    auto region = std::make_shared<Region>();
    region->Shape() = shape;
    return static_cast<HRGN>(InsertObject(std::move(region)));
}

// Combines `shape` into the DC's clip region (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY)
// and returns the new clip's complexity.
int CombineClip(DeviceContext& dc, const RegionData& shape, int mode) {
    std::optional<RegionData>& clip = dc.State().clip;
    if (mode == RGN_COPY) {
        clip = shape;
    } else {
        // A DC without a clip region is clipped to its whole surface.
        RegionData current = clip ? *clip : dc.BaseRegion();
        // The work is done on a copy, so an unknown mode returns with the DC's clip as it was. The
        // const_cast only satisfies pixman's signature; the shape is read, not written.
        pixman_region32_t* c = current.Get();
        pixman_region32_t* s = const_cast<pixman_region32_t*>(shape.Get());
        switch (mode) {
        case RGN_AND: pixman_region32_intersect(c, c, s); break;
        case RGN_OR: pixman_region32_union(c, c, s); break;
        case RGN_DIFF: pixman_region32_subtract(c, c, s); break;
        case RGN_XOR: {
            // Exclusive or is built as union minus overlap, and the overlap must be taken before c
            // is overwritten. Columns 0 to 4 and 2 to 6 overlap in 2 to 4 and unite to 0 to 6,
            // which leaves 0 to 2 and 4 to 6.
            RegionData both = current;
            pixman_region32_intersect(both.Get(), both.Get(), s);
            pixman_region32_union(c, c, s);
            pixman_region32_subtract(c, c, both.Get());
            break;
        }
        default: SetLastError(ERROR_INVALID_PARAMETER); return ERROR;
        }
        clip = std::move(current);
    }
    // The result describes the effective clip, not just the region stored above.
    return dc.EffectiveClip().Complexity();
}

// Adds the DC's origin to a copy: with origin (10, 5), the logical box 0, 0, 20, 20 becomes 10, 5,
// 30, 25. GetClipBox and GetClipRgn subtract the same origin on the way back.
RegionData ToDevice(const DeviceContext& dc, const RegionData& logical) {
    RegionData device = logical;
    POINT origin = dc.LogicalOrigin();
    device.Translate(origin.x, origin.y);
    return device;
}

}  // namespace

// Lists the separate boxes that make up the region. On a bad handle `rects` is left as it was; an
// empty region succeeds with an empty list. `rects` must not be null.
bool RegionRects(HRGN region, std::vector<RECT>* rects) {
    auto object = FindRegion(region);
    if (!object)
        return false;
    int count = 0;
    const auto* boxes = object->Shape().Boxes(&count);
    rects->clear();
    for (int i = 0; i < count; ++i)
        rects->push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return true;
}

}  // namespace nemar::gdi

using namespace nemar::gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return Guarded<HRGN>(nullptr, [&] { return InsertRegion(RegionData(left, top, right, bottom)); });
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::shared_ptr<Region> r = FindRegion(region);
        if (!r)
            return FALSE;
        // The region changes in place under the same handle. A DC that took it as its clip holds a
        // copy and does not follow.
        r->Shape().SetRect(left, top, right, bottom);
        return TRUE;
    });
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
    return Guarded<int>(ERROR, [&]() -> int {
        std::shared_ptr<Region> d = FindRegion(dest);
        std::shared_ptr<Region> a = FindRegion(source1);
        if (!d || !a)
            return ERROR;
        // source2 is looked up only after this branch, so a copy may pass null for it. The
        // destination must already exist, as the result replaces its shape.
        if (mode == RGN_COPY) {
            d->Shape() = a->Shape();
            return d->Shape().Complexity();
        }
        std::shared_ptr<Region> b = FindRegion(source2);
        if (!b)
            return ERROR;
        // Work on copies: the destination may also be a source.
        RegionData left = a->Shape(), right = b->Shape(), result;
        pixman_region32_t *l = left.Get(), *r = right.Get(), *out = result.Get();
        switch (mode) {
        case RGN_AND: pixman_region32_intersect(out, l, r); break;
        case RGN_OR: pixman_region32_union(out, l, r); break;
        case RGN_DIFF: pixman_region32_subtract(out, l, r); break;
        case RGN_XOR: {
            // Here l and r stay intact, unlike the in-place form in CombineClip, so the overlap
            // only has to be ready before the subtraction.
            RegionData both;
            pixman_region32_intersect(both.Get(), l, r);
            pixman_region32_union(out, l, r);
            pixman_region32_subtract(out, out, both.Get());
            break;
        }
        default: SetLastError(ERROR_INVALID_PARAMETER); return ERROR;
        }
        // Reached only with a valid mode, so a failing call leaves the destination unchanged.
        d->Shape() = result;
        return result.Complexity();
    });
}

int OffsetRgn(HRGN region, int dx, int dy) {
    return Guarded<int>(ERROR, [&]() -> int {
        std::shared_ptr<Region> r = FindRegion(region);
        if (!r)
            return ERROR;
        r->Shape().Translate(dx, dy);
        return r->Shape().Complexity();
    });
}

int GetRgnBox(HRGN region, LPRECT rect) {
    return Guarded<int>(ERROR, [&]() -> int {
        std::shared_ptr<Region> r = FindRegion(region);
        if (!r || !rect)
            return ERROR;
        *rect = r->Shape().Extents();
        return r->Shape().Complexity();
    });
}

BOOL PtInRegion(HRGN region, int x, int y) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::shared_ptr<Region> r = FindRegion(region);
        // Right and bottom edges are outside: a region 0, 0, 10, 10 holds (9, 9) but not (10, 9).
        // A bad handle answers FALSE, the same as a miss.
        return r && pixman_region32_contains_point(r->Shape().Get(), x, y, nullptr);
    });
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::shared_ptr<Region> r = FindRegion(region);
        if (!r || !rect)
            return FALSE;
        // The overlap must have area: a rectangle starting at x = 10 only touches a region that
        // ends at 10, and gives FALSE. Intersecting into the temporary box keeps the region itself
        // unchanged.
        RegionData box(rect->left, rect->top, rect->right, rect->bottom);
        box.Intersect(r->Shape());
        return !box.Empty();
    });
}

BOOL EqualRgn(HRGN region1, HRGN region2) {
    return Guarded<BOOL>(ERROR, [&]() -> BOOL {
        std::shared_ptr<Region> a = FindRegion(region1);
        std::shared_ptr<Region> b = FindRegion(region2);
        // ERROR is 0, so a bad handle reads as FALSE to the caller.
        if (!a || !b)
            return ERROR;
        return pixman_region32_equal(a->Shape().Get(), b->Shape().Get()) ? TRUE : FALSE;
    });
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::shared_ptr<DeviceContext> context = FindDc(dc);
        std::shared_ptr<Region> r = FindRegion(region);
        auto b = FindObjectAs<Brush>(reinterpret_cast<HGDIOBJ>(brush), ObjectKind::Brush);
        if (!context || !r || !b)
            return FALSE;
        // The null brush paints nothing, yet counts as success.
        if (b->IsNull())
            return TRUE;
        RegionData area = ToDevice(*context, r->Shape());
        // The clip is kept in device coordinates, so it is applied after the move. It also
        // confines the area to what FillRegion may write.
        area.Intersect(context->EffectiveClip());
        FillRegion(context->Target(), area, context->Target().PixelFromColor(b->Log().lbColor));
        return TRUE;
    });
}

// A copy of the region becomes the clip region; NULL removes the clip region.
int SelectClipRgn(HDC dc, HRGN region) {
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
    return WithDc<int>(dc, ERROR, [&](DeviceContext& context) -> int {
        if (!region) {
            // Without a region only RGN_COPY has a meaning, which is to remove the clip; the other
            // modes would have nothing to combine.
            if (mode != RGN_COPY) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return ERROR;
            }
            context.State().clip.reset();
            return context.EffectiveClip().Complexity();
        }
        std::shared_ptr<Region> r = FindRegion(region);
        if (!r)
            return ERROR;
        return CombineClip(context, ToDevice(context, r->Shape()), mode);
    });
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    // On a DC with no clip yet, the rectangle is intersected with the whole surface, and the
    // result is kept as an explicit clip.
    return WithDc<int>(dc, ERROR, [&](DeviceContext& context) -> int {
        return CombineClip(context, ToDevice(context, RegionData(left, top, right, bottom)),
                           RGN_AND);
    });
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    // Repeated calls add up: each removes its rectangle from what the earlier ones left.
    return WithDc<int>(dc, ERROR, [&](DeviceContext& context) -> int {
        return CombineClip(context, ToDevice(context, RegionData(left, top, right, bottom)),
                           RGN_DIFF);
    });
}

// The smallest rectangle around the area drawing can reach, in logical coordinates.
int GetClipBox(HDC dc, LPRECT rect) {
    return Guarded<int>(ERROR, [&]() -> int {
        std::shared_ptr<DeviceContext> context = FindDc(dc);
        if (!context || !rect)
            return ERROR;
        // The effective clip is held in a local copy, so moving it to logical coordinates leaves
        // the DC's own clip alone.
        RegionData clip = context->EffectiveClip();
        POINT origin = context->LogicalOrigin();
        clip.Translate(-origin.x, -origin.y);
        *rect = clip.Extents();
        return clip.Complexity();
    });
}

int GetClipRgn(HDC dc, HRGN region) {
    return Guarded<int>(-1, [&]() -> int {
        std::shared_ptr<DeviceContext> context = FindDc(dc);
        std::shared_ptr<Region> r = FindRegion(region);
        if (!context || !r)
            return -1;
        // With no clip set, 0 comes back and the caller's region is not touched, so its contents
        // describe the clip only after a result of 1.
        if (!context->State().clip)
            return 0;
        RegionData shape = *context->State().clip;
        POINT origin = context->LogicalOrigin();
        shape.Translate(-origin.x, -origin.y);
        r->Shape() = shape;
        return 1;
    });
}
