// A value type over pixman's 32-bit region: the shape behind HRGN objects, clip regions and
// the visible part of a window DC.
#pragma once

#include <windef.h>

#include <pixman.h>

#include <utility>

namespace nemar::gdi {

class RegionData {
public:
    RegionData() { pixman_region32_init(&m_region); }
    RegionData(int left, int top, int right, int bottom) {
        pixman_region32_init(&m_region);
        SetRect(left, top, right, bottom);
    }
    RegionData(const RegionData& other) {
        pixman_region32_init(&m_region);
        pixman_region32_copy(&m_region, &other.m_region);
    }
    RegionData& operator=(const RegionData& other) {
        if (this != &other)
            pixman_region32_copy(&m_region, &other.m_region);
        return *this;
    }
    ~RegionData() { pixman_region32_fini(&m_region); }

    pixman_region32_t* Get() { return &m_region; }
    const pixman_region32_t* Get() const { return &m_region; }

    // An empty rectangle (right <= left or bottom <= top) makes an empty region, as the
    // device's CreateRectRgn does after ordering the corners.
    void SetRect(int left, int top, int right, int bottom) {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
        pixman_region32_fini(&m_region);
        pixman_region32_init_rect(&m_region, left, top, static_cast<unsigned>(right - left),
                                  static_cast<unsigned>(bottom - top));
    }
    void Intersect(const RegionData& other) {
        pixman_region32_intersect(&m_region, &m_region, &other.m_region);
    }
    void IntersectRect(int left, int top, int right, int bottom) {
        RegionData rect(left, top, right, bottom);
        Intersect(rect);
    }
    void Translate(int dx, int dy) { pixman_region32_translate(&m_region, dx, dy); }
    bool Empty() const { return !pixman_region32_not_empty(&m_region); }
    RECT Extents() const {
        const pixman_box32_t* box = pixman_region32_extents(&m_region);
        if (Empty())
            return RECT{0, 0, 0, 0};
        return RECT{box->x1, box->y1, box->x2, box->y2};
    }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const {
        int boxes = pixman_region32_n_rects(&m_region);
        return boxes == 0 ? 1 : boxes == 1 ? 2 : 3;
    }
    const pixman_box32_t* Boxes(int* count) const {
        return pixman_region32_rectangles(&m_region, count);
    }

private:
    // pixman's region functions take non-const pointers even to read.
    mutable pixman_region32_t m_region;
};

}  // namespace nemar::gdi
