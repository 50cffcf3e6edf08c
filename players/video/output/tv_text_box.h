// The two short text boxes of the TV pages: a message at the top right of the video (the
// aspect value after the volume key, for example) and the playing file's name at the top
// left. Each box is drawn into a back buffer filled with the key colour, so only the text
// covers the video, and goes to the HDMI overlay on HDMI pages, else to the window.
#pragma once

#include <windows.h>

#include <string_view>

namespace cinora {

class HdmiOverlay;

// The video's rectangle on the output: x, y, width, height.
struct OutputVideoRect {
    int x, y, w, h;
};

// Margins w / 18 and h / 18, halved on HDMI pages; one line of h / 18.
RECT TvMessageBox(const OutputVideoRect& video, bool hdmiPage);
RECT TvFileNameBox(const OutputVideoRect& video, bool hdmiPage);

enum class TvTextKind { Message, FileName };

struct TvTextTarget {
    HWND window = nullptr;          // drawn here without an overlay
    HdmiOverlay* overlay = nullptr;  // on HDMI pages while the plane exists
    bool hdmiPage = false;
    int outputWidth = 0, outputHeight = 0;
};

// Draws the box of `kind` with `text` (an empty text clears the box).
void DrawTvTextBox(const TvTextTarget& target, const OutputVideoRect& video, TvTextKind kind,
                   std::u16string_view text);

}  // namespace cinora
