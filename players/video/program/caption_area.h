// Where the captions go over the picture on each page of the main view: the rectangle the
// caption lines are bottom-aligned in, whether they take the main caption font or the small
// one, and whether they go to the HDMI overlay layer instead of the window.
#pragma once

#include <windows.h>

namespace cinora {

struct CaptionPlacement {
    RECT rect{};
    int captionFont = 0;  // 1 the main caption font (full screen and TV), 0 the small one
    bool overlay = false;
};

// video: the picture's rectangle on that page.
CaptionPlacement CaptionPlacementOf(int page, const RECT& video);

}  // namespace cinora
