// The texts of the player's information area for a file: name, album, artist, genre, title
// and the rate line, with the fallbacks for missing tags. Pure: the view sets the controls.
#pragma once

#include "tags/tag_info.h"

#include <string>

namespace tunora {

// TRUE when the text without leading and trailing blanks (U+0020) is at least two characters.
BOOL IsVisibleText(const WCHAR* text);

struct TrackTexts {
    std::u16string fileName;  // 554
    std::u16string album;     // 701
    std::u16string artist;    // 702
    std::u16string genre;     // 705
    std::u16string title;     // 703
    std::u16string rate;      // 558
};

// "VBR / 48.0KHz", "128Kbps / 44.1KHz", "--Kbps / --KHz" and the two mixed forms.
std::u16string RateText(const TagInfo& info);

// The texts for path with its record. noTag is language string 113 (shown for a missing
// artist or genre).
TrackTexts MakeTrackTexts(const std::u16string& path, const TagInfo& info,
                          const std::u16string& noTag);

}  // namespace tunora
