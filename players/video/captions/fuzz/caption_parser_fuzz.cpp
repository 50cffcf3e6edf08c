// Reads arbitrary bytes as a caption file's text and parses it as the caption load does,
// finalising the tracks on success and looking a few times up. Every search stays inside the
// text, every loop consumes it. Byte pairs are taken as UTF-16 code units (the reader's
// output), so any code unit, surrogates and NUL included, reaches the parser.
#include "captions/caption_ctrl.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    text.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += char16_t(data[i] | (data[i + 1] << 8));

    CCaptionCtrl control(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    if (!control.ParseCaption(text))
        return 0;
    std::u16string shown;
    control.SelectTrack(2);
    for (int timeMs : {0, 1000, 60000, 3600000, 1})
        control.GetCaptionText(timeMs, shown);
    control.SeekTracks(500, kSeekBothWays);
    control.GetCaptionText(500, shown);
    return 0;
}
