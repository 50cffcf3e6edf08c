/*
 * Turns a file's path and tag record into display strings without touching any control.
 * MakeTrackTexts splits the path first, because the file name and the folder name are the
 * fallbacks for title and album, then tests each tag with IsVisibleText and adds the line from
 * RateText. A visible tag is returned with its outer blanks intact.
 */
#include "track_texts.h"

#include <nemar/crt_wide.h>

#include <string_view>

namespace tunora {
namespace {

std::u16string Visible(const WCHAR* text, const std::u16string& fallback) {
    return IsVisibleText(text) ? std::u16string(text) : fallback;
}

}  // namespace

BOOL IsVisibleText(const WCHAR* text) {
    if (!text)
        return FALSE;
    std::u16string_view view(text);
    const size_t first = view.find_first_not_of(u' ');
    // Both an empty text and one of blanks only end here, so the subtraction below has valid
    // positions.
    if (first == std::u16string_view::npos)
        return FALSE;
    const size_t last = view.find_last_not_of(u' ');
    return last - first + 1 >= 2;
}

std::u16string RateText(const TagInfo& info) {
    WCHAR buffer[64];
    const double khz = info.sampleRateHz * 0.001;
    if (info.variableBitRate)
        swprintf(buffer, 64, u"VBR / %.1fKHz", khz);
    else if (info.bitRateBps && info.sampleRateHz)
        swprintf(buffer, 64, u"%uKbps / %.1fKHz", unsigned(info.bitRateBps / 1000), khz);
    else if (info.bitRateBps)
        swprintf(buffer, 64, u"%uKbps / --KHz", unsigned(info.bitRateBps / 1000));
    else if (info.sampleRateHz)
        swprintf(buffer, 64, u"--Kbps / %.1fKHz", khz);
    else
        return u"--Kbps / --KHz";
    return buffer;
}

TrackTexts MakeTrackTexts(const std::u16string& path, const TagInfo& info,
                          const std::u16string& noTag) {
    TrackTexts texts;
    const size_t slash = path.rfind(u'\\');
    texts.fileName = slash == std::u16string::npos ? path : path.substr(slash + 1);
    std::u16string folderName;
    // A slash at position 0 has no folder before it, and slash - 1 would wrap around. For
    // "\NAND\a.ogg" slash is 5 and before is 0, so the four characters from position 1 give
    // "NAND".
    if (slash != std::u16string::npos && slash > 0) {
        const size_t before = path.rfind(u'\\', slash - 1);
        folderName = path.substr(before == std::u16string::npos ? 0 : before + 1,
                                 slash - (before == std::u16string::npos ? 0 : before + 1));
    }
    texts.album = Visible(info.album, folderName);
    texts.artist = Visible(info.artist, noTag);
    texts.genre = Visible(info.genre, noTag);
    texts.title = Visible(info.title, texts.fileName);
    texts.rate = RateText(info);
    return texts;
}

}  // namespace tunora
