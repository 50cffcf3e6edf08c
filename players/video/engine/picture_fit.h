// The arithmetic of picture placement, apart from any graph: the display aspect ratio that a
// stream's aspect value gives, and the rectangle a picture takes in a display area for each
// aspect mode. The media control feeds them what the renderer and the demultiplexer report.
#pragma once

namespace _Video {

// A rectangle of the placement: x, y, width, height.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Area&) const = default;
};

// Aspect modes: the proportions the picture keeps.
enum AspectMode {
    kAspect4x3 = 0,
    kAspect16x9 = 1,
    kAspectSource = 2,
    kAspectSourceSize = 3,  // the source's own size when it fits, else as kAspectSource
    kAspectFill = 4,        // the whole display area
};

// Kinds of the demultiplexer's aspect value.
enum AspectKind {
    kAspectKindH264 = 0,    // H.264 aspect_ratio_idc 1..13, or (num << 16 | den)
    kAspectKindPacked = 1,  // (num << 8 | den)
    kAspectKindMpeg2 = 2,   // MPEG-2 aspect_ratio_information: the display ratio itself
    kAspectKindMpeg4 = 3,   // MPEG-4 Visual pixel aspect ratio index
};

// The display ratio for a non-zero aspect value of that kind, where base is the coded width
// over height. Unknown kinds and values give base.
float RatioFromAspectValue(int kind, int value, float base);

struct FitRequest {
    int mode = kAspectSource;
    Area area;
    int videoWidth = 0, videoHeight = 0;
    float displayAspectRatio = 0;  // 0: the video size's own proportions
    bool halveY = false;           // an interlaced external raster: half the lines per field
};

// The destination of the picture. Widths and heights are even (rounded towards 0) unless the
// source keeps its own size. With no proportions to keep (a zero video size) the picture
// takes the whole display area rather than dividing by zero.
Area FitPicture(const FitRequest& request);

}  // namespace _Video
