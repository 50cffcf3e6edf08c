// The range, page and position of a slider or scroll bar, and where its thumb lies on a track
// of pixels (folder: platform/outside/qvevl). No widget here: the slider and the scroll bar
// hold one each, and the tests check the arithmetic of the edges directly.
#pragma once

namespace qvevl {

struct ScrollModel {
    int min = 0;
    int max = 100;
    int page = 0;
    int pos = 0;
    // A scroll bar's last position leaves a page showing (max - page + 1, as window scroll
    // bars do); a slider's reaches max.
    bool pageEndsRange = false;

    // The highest position, never below min.
    int Last() const;
    int Clamp(int position) const;
    // The thumb's length on a track of `track` pixels: `fixed` when given (a picture's size),
    // else in proportion to the page, at least kMinThumb.
    int ThumbLength(int track, int fixed) const;
    // The thumb's offset from the track's start for the position `position`.
    int ThumbOffset(int track, int thumb, int position) const;
    // The position whose thumb starts at `offset` pixels, clamped.
    int PositionAt(int offset, int track, int thumb) const;

    static constexpr int kMinThumb = 20;
};

}  // namespace qvevl
