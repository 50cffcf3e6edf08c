// QvEvl.dll's rectangle (folder: platform/outside/qvevl): a position and a size, as the tools
// and the widgets give them, with the right and bottom edges derived (exclusive).
#pragma once

#include <windef.h>

#include <algorithm>

class Rect {
public:
    Rect() = default;
    Rect(int x, int y, int width, int height) : m_x(x), m_y(y), m_width(width), m_height(height) {}

    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetRight() const { return m_x + m_width; }
    int GetBottom() const { return m_y + m_height; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
    bool Contains(int x, int y) const {
        return x >= m_x && y >= m_y && x < GetRight() && y < GetBottom();
    }
    // The common part of both; empty (width or height 0) when they do not meet.
    Rect Intersect(const Rect& other) const {
        int left = std::max(m_x, other.m_x), top = std::max(m_y, other.m_y);
        int right = std::min(GetRight(), other.GetRight());
        int bottom = std::min(GetBottom(), other.GetBottom());
        return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    }
    RECT ToRECT() const { return {m_x, m_y, GetRight(), GetBottom()}; }
    static Rect FromRECT(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }
    bool operator==(const Rect&) const = default;

private:
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};
