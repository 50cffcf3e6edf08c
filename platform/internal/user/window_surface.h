// The seam between the window system and GDI: where a window's pixels live, which part of them a
// DC may draw into, and how GDI tells what it changed.
//
// Every visible top-level window owns one surface: 32-bit XRGB pixels (0x00RRGGBB in a host-order
// std::uint32_t, pixman's x8r8g8b8), rows top-down, the size of the window's rectangle, with
// (0, 0) at the window's top-left corner. Child windows draw into their top-level window's
// surface, clipped to what of them is visible. The window system owns surfaces, geometry and
// update regions; GDI owns DCs and drawing. The window system shows finished pixels to the panel.
//
// How a window DC uses the seam:
//   1. GetDC / GetWindowDC / BeginPaint create the DC through CreateWindowSurfaceDC (GDI).
//   2. Before drawing, the DC takes a WindowSurfaceView with AcquireWindowSurface. A DC kept for
//      a long time (programs keep one for the life of the process) takes a new view whenever
//      WindowSurfaceGeneration() differs from view.generation: a move, a resize, a child shown or
//      hidden, or a new surface all change the number.
//   3. After drawing, the DC reports the surface rectangle it touched with AddSurfaceDamage.
//   4. The window system sends the damage to the panel at EndPaint and UpdateWindow, when a thread
//      waits for messages, and whenever GDI calls FlushSurfaceDamage (ReleaseDC of a window DC,
//      GdiFlush).
#pragma once

#include <windef.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace nemar::user {

// Which part of a window a DC covers.
enum class SurfaceArea {
    Client,  // GetDC: the client area, (0, 0) at the client's top-left
    Window,  // GetWindowDC: the whole window, border included
    Paint,   // BeginPaint: the client area, clipped further to the update region being painted
};

// A window's pixels as one DC sees them at one moment.
struct WindowSurfaceView {
    std::shared_ptr<void> keepAlive;  // holds the pixels mapped while the view lives
    std::uint32_t* bits = nullptr;    // pixel (0, 0) of the top-level window's surface
    int strideBytes = 0;              // bytes from one row to the next
    int width = 0;                    // surface size in pixels
    int height = 0;
    POINT origin{};                   // surface position of the DC's logical (0, 0)
    std::vector<RECT> clip;           // surface rectangles the DC may draw into; disjoint, each
                                      // inside the surface; empty = nothing of it is visible
    std::uint64_t generation = 0;     // WindowSurfaceGeneration() when the view was taken
    HWND topLevel = nullptr;          // the window that owns the surface (for AddSurfaceDamage)
};

// Fills *view for a DC of the given area of hwnd. False, with *view reset, when hwnd is not a
// window of this process. A window with no pixels (0x0, or hidden with its top level) gives
// true with an empty clip, so drawing into it is a quiet no-op, as on the device.
bool AcquireWindowSurface(HWND hwnd, SurfaceArea area, WindowSurfaceView* view);

// Changes whenever any view taken earlier may be out of date.
std::uint64_t WindowSurfaceGeneration();

// GDI changed surfaceRect (surface coordinates) of topLevel's surface. Cheap; call per drawing
// operation.
void AddSurfaceDamage(HWND topLevel, const RECT& surfaceRect);

// Sends the damage gathered so far in this process to the panel.
void FlushSurfaceDamage();

}  // namespace nemar::user

namespace nemar::gdi {

// Defined by GDI: a new DC drawing into hwnd's surface, released with ReleaseDC. NULL when hwnd is
// not a window of this process. BeginPaint calls it with SurfaceArea::Paint while the window's
// paint clip is set; GetDC and GetWindowDC are this call with Client and Window.
HDC CreateWindowSurfaceDC(HWND hwnd, user::SurfaceArea area);

}  // namespace nemar::gdi
