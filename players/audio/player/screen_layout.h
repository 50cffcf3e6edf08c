// Where the main screen's controls go: the information area and transport in the normal and
// the album layout, the play buttons by media state, and the settings page's highlight on a
// row. Pure tables and arithmetic; the view applies them to the skin's store.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

namespace tunora {

// One control's place: x, y, width, height; hidden controls get the kit's remove.
struct ControlPlace {
    int id;
    bool hidden;
    RECT rect;  // left, top, width, height
};

// The placements of ApplyLayout: album display and lyrics decide the information area, the
// album display alone the transport.
std::vector<ControlPlace> LayoutPlaces(bool albumDisplay, bool lyricsShown);

// The play buttons by media state (0 opened .. 5 open failed) and whether list 0's current
// item is the playing file.
struct PlayButtons {
    bool changes = false;    // states 0 and 5 leave the pair and 360 as they are
    int placedId = 0;        // 166 or 179 at (745, 123)
    int pairImageX = 0;      // image offset of 166/179
    int playImages[2] = {};  // button 360's normal and pressed offsets
    int abIndicatorX = 105;  // indicator 185
    bool resetAB = false;
    bool showTexts = false;
};
PlayButtons PlayButtonsFor(int mediaState, bool currentIsPlaying, bool abSet);

// The settings page's highlight on a row at (x, y): bar at the row, arrows and value boxes
// beside it; the boundary row's longer texts move the left arrow and the boxes left.
struct HighlightPlaces {
    POINT bar;
    POINT leftArrow;
    POINT rightArrow;
    RECT outerBox;  // left, top, width, height
    RECT innerBox;
};
HighlightPlaces HighlightFor(POINT row, bool boundaryRow);

}  // namespace tunora
