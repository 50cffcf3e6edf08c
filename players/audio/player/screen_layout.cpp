/*
 * Computes where controls go and which play-button images apply, from fixed tables and a few
 * flags, without touching the screen. Every function returns plain values for the caller to apply
 * and keeps no state. Rectangles hold left, top, width and height, so right and bottom are sizes
 * here, not edges.
 */
#include "screen_layout.h"

namespace tunora {
namespace {

// Entry i of both arrays forms one row of the information area, so their order and length of six
// must match.
constexpr int kInfoIcons[] = {706, 707, 708, 709, 710, 711};
constexpr int kInfoTexts[] = {701, 702, 705, 703, 558, 900};

// Transport and strip controls: id, normal place, album-display place (hidden when absent).
struct TransportPlace {
    int id;
    RECT normal;
    bool hiddenInAlbum;
    RECT album;
};
// The album layout moves the shown controls down by 59 (321 to 380, 296 to 355), while 1000 keeps
// its top and grows by the same 59, from 226 to 285.
constexpr TransportPlace kTransport[] = {
    {359, {55, 321, 130, 68}, false, {55, 380, 130, 68}},
    {360, {185, 321, 130, 68}, false, {185, 380, 130, 68}},
    {362, {315, 321, 130, 68}, false, {315, 380, 130, 68}},
    {363, {55, 389, 97, 59}, true, {}},
    {364, {152, 389, 98, 59}, true, {}},
    {365, {250, 389, 98, 59}, true, {}},
    {370, {348, 389, 97, 59}, true, {}},
    {187, {416, 296, 4, 5}, false, {416, 355, 4, 5}},
    {181, {72, 296, 4, 5}, false, {72, 355, 4, 5}},
    {183, {76, 296, 340, 5}, false, {76, 355, 340, 5}},
    {555, {65, 306, 70, 15}, false, {65, 365, 70, 15}},
    {556, {367, 306, 75, 15}, false, {367, 365, 75, 15}},
    {1000, {55, 28, 390, 226}, false, {55, 28, 390, 285}},
    {1004, {55, 28, 204, 204}, true, {}},
};

}  // namespace

std::vector<ControlPlace> LayoutPlaces(bool albumDisplay, bool lyricsShown) {
    std::vector<ControlPlace> places;
    if (albumDisplay || lyricsShown) {
        for (int id : kInfoIcons)
            places.push_back({id, true, {}});
        for (int id : kInfoTexts)
            places.push_back({id, true, {}});
    } else {
        // Icons 21 x 21 down the column, 29 apart, their image offsets 22 apart.
        for (int i = 0; i < 6; ++i)
            places.push_back({kInfoIcons[i], false, {265, 45 + 29 * i, 21, 21}});
        for (int i = 0; i < 6; ++i)
            places.push_back({kInfoTexts[i], false, {292, 48 + 29 * i, 150, 16}});
    }
    // Shown only in the album display; lyrics alone hide the rows above but do not bring it up.
    places.push_back({1005, !albumDisplay, albumDisplay ? RECT{119, 28, 263, 263} : RECT{}});
    for (const TransportPlace& t : kTransport) {
        if (albumDisplay)
            places.push_back({t.id, t.hiddenInAlbum, t.album});
        else
            places.push_back({t.id, false, t.normal});
    }
    return places;
}

PlayButtons PlayButtonsFor(int mediaState, bool currentIsPlaying, bool abSet) {
    PlayButtons buttons;
    switch (mediaState) {
    case 1:
        buttons = {true, currentIsPlaying ? 179 : 166, 0, {262, 393}, abSet ? 8 : 57, false,
                   true};
        break;
    case 2:
        buttons = {true, 166, 218, {524, 655}, 105, false, false};
        break;
    case 3:
    case 4:
        buttons = {true, 166, 109, {524, 655}, 105, true, true};
        break;
    default:
        break;  // 0 and 5: only the indicator
    }
    return buttons;
}

HighlightPlaces HighlightFor(POINT row, bool boundaryRow) {
    // Both variants end at the same right edge: 161 + 105 and 206 + 60 are 266. The wider boundary
    // box therefore starts 45 further left, and the left arrow moves by the same 45 (175 to 130).
    const int boxX = row.x + (boundaryRow ? 161 : 206);
    const int boxWidth = boundaryRow ? 105 : 60;
    return {row,
            {row.x + (boundaryRow ? 130 : 175), row.y + 5},
            {row.x + 265, row.y + 5},
            {boxX, row.y + 5, boxWidth, 30},
            {boxX, row.y + 7, boxWidth, 26}};
}

}  // namespace tunora
