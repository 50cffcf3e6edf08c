// The extension table. Audio has the players' fourteen scan extensions; video the containers
// the video player's media control names (MKV, MP4, AVI, MPG, TS, ASF, RMFF, OGG, FLV); the
// picture bits are the image viewer's (0x140 and 0x2000 choose its decoder); a text file and a
// content movie have one format each.
#include "file_kinds.h"

#include <nemar/list_provider.h>

#include <string>

namespace nm_list {
namespace {

using namespace nemar::list;

struct Extension {
    const WCHAR* extension;
    DWORD kind;
    DWORD format;
};

const Extension kExtensions[] = {
    {u"mp3", kKindAudio, 0x0001},   {u"wma", kKindAudio, 0x0002},    {u"ogg", kKindAudio, 0x0004},
    {u"flc", kKindAudio, 0x0008},   {u"flac", kKindAudio, 0x0010},   {u"wav", kKindAudio, 0x0020},
    {u"dcf", kKindAudio, 0x0040},   {u"aac", kKindAudio, 0x0080},    {u"ape", kKindAudio, 0x0100},
    {u"mpc", kKindAudio, 0x0200},   {u"wv", kKindAudio, 0x0400},     {u"tta", kKindAudio, 0x0800},
    {u"m4a", kKindAudio, 0x1000},   {u"mp2", kKindAudio, 0x2000},    {u"mkv", kKindVideo, 0x0001},
    {u"mp4", kKindVideo, 0x0002},   {u"m4v", kKindVideo, 0x0002},    {u"avi", kKindVideo, 0x0004},
    {u"mpg", kKindVideo, 0x0008},   {u"mpeg", kKindVideo, 0x0008},   {u"ts", kKindVideo, 0x0010},
    {u"asf", kKindVideo, 0x0020},   {u"wmv", kKindVideo, 0x0020},    {u"rm", kKindVideo, 0x0040},
    {u"rmvb", kKindVideo, 0x0040},  {u"ogv", kKindVideo, 0x0080},    {u"flv", kKindVideo, 0x0100},
    {u"jpg", kKindPicture, 0x0001}, {u"jpeg", kKindPicture, 0x0001}, {u"gif", kKindPicture, 0x0002},
    {u"bmp", kKindPicture, 0x0004}, {u"png", kKindPicture, 0x0008},  {u"ico", kKindPicture, 0x0010},
    {u"tif", kKindPicture, 0x0020}, {u"tiff", kKindPicture, 0x0020}, {u"cr2", kKindPicture, 0x0040},
    {u"nef", kKindPicture, 0x0040}, {u"arw", kKindPicture, 0x0040},  {u"dng", kKindPicture, 0x0100},
    {u"mpo", kKindPicture, 0x2000}, {u"txt", kKindText, 0x0001},     {u"swf", kKindContent, 0x0800},
};

const WCHAR* ExtensionOf(const WCHAR* name) {
    const WCHAR* dot = nullptr;
    for (const WCHAR* c = name; *c; ++c) {
        if (*c == u'.')
            dot = c;
        if (*c == u'\\')
            dot = nullptr;
    }
    return dot ? dot + 1 : nullptr;
}

// The extension in lower case; empty when it is longer than any known one or not ASCII, so
// that the table is compared without a collation call per entry (a folder of 10,000 files
// asks 10,000 times).
std::u16string LowerExtension(const WCHAR* extension) {
    constexpr std::size_t kLongest = 4;
    std::u16string lower;
    for (const WCHAR* c = extension; *c; ++c) {
        if (*c >= 0x80 || lower.size() == kLongest)
            return u"";
        lower.push_back(*c >= u'A' && *c <= u'Z' ? static_cast<WCHAR>(*c + 32) : *c);
    }
    return lower;
}

}  // namespace

DWORD FileFlags(const WCHAR* name) {
    const WCHAR* extension = name ? ExtensionOf(name) : nullptr;
    if (!extension)
        return 0;
    std::u16string lower = LowerExtension(extension);
    if (lower.empty())
        return 0;
    for (const Extension& known : kExtensions)
        if (lower == known.extension)
            return known.kind << 16 | known.format;
    return 0;
}

bool FilterTakes(DWORD filter, DWORD fileFlags) {
    if (filter == kFilterEveryFile)
        return true;
    return (filter >> 16 & fileFlags >> 16) != 0 && (filter & fileFlags & 0xFFFF) != 0;
}

}  // namespace nm_list
