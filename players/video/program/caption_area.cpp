#include "caption_area.h"

namespace cinora {

CaptionPlacement CaptionPlacementOf(int page, const RECT& video) {
    const LONG l = video.left, t = video.top, r = video.right, b = video.bottom;
    // A margin of one eighteenth of the picture's height keeps the lines off the bottom edge
    // of a television picture, which the set may crop.
    const LONG s = (b - t) / 18;
    switch (page) {
    case 2:  // the picture alone: below the top strip
        return {{l, t + 66, r, b - s}, 1, false};
    case 7:  // the picture with the buttons: between the button columns, above the overlay bar
        return {{l + 55, t + 64, r - 55, t + 368}, 1, false};
    case 20:
    case 21:  // composite TV
        return {{l, t + s + 40, r, b - s}, 1, false};
    case 22:
    case 23:
    case 24:  // HDMI: the lines go to the overlay layer
        return {{l, t + s / 2 + 40, r, b - s}, 1, true};
    default:  // the small picture of the windowed pages
        return {{l, t + 40, r, b - 8}, 0, false};
    }
}

}  // namespace cinora
