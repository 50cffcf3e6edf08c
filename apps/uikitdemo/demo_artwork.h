// The demonstration program's pictures, drawn at start from a table of shapes and colours:
// button faces, toggle and radio marks, a slider thumb with soft edges, a colour-keyed diamond,
// an alpha-blended disc and a gradient strip to stretch. Each is a 32-bit DIB section the toolkit
// draws through a UIBITMAP.
#pragma once

#include "uikit/ui_records.h"

#include <windows.h>

namespace uikitdemo {

enum class Picture {
    ButtonNormal,
    ButtonPressed,
    ButtonDisabled,
    ToggleOn,
    ToggleOff,
    RadioOn,
    RadioOff,
    Thumb,
    Diamond,
    Disc,
    Gradient,
    Count
};

// The colour key of the pictures that have one.
inline constexpr COLORREF kArtworkKey = RGB(255, 0, 255);

class DemoArtwork {
public:
    DemoArtwork() = default;
    ~DemoArtwork();
    DemoArtwork(const DemoArtwork&) = delete;
    DemoArtwork& operator=(const DemoArtwork&) = delete;

    // Draws every picture; false when a bitmap could not be made (the screen then shows those
    // controls without pictures).
    bool Create();

    // The whole picture as an image record: colour-keyed, alpha-blended or plain as the
    // picture needs, stretched when asked.
    UIIMAGE Image(Picture picture, bool stretch = false);
    UIBITMAP* Bitmap(Picture picture) { return &m_bitmaps[static_cast<int>(picture)]; }

private:
    UIBITMAP m_bitmaps[static_cast<int>(Picture::Count)] = {};
    BITMAPINFO m_infos[static_cast<int>(Picture::Count)] = {};
};

}  // namespace uikitdemo
