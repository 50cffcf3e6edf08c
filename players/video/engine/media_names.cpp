// The names the media control traces for container types and audio codec ids.
#include "media_control.h"

#include <iterator>

namespace _Video {

namespace {

// Turns numeric container and audio codec ids into text with two constant tables and one linear
// search. Both lookup methods just pick their table and pass it on, so the first row with a
// matching id decides the result. The texts are string literals, which the caller may keep and
// must not free. An id outside the table gives "Unknown" instead of null, so the result can go
// straight into a trace format.
struct Name {
    int id;
    const WCHAR* text;
};

constexpr Name kContainers[] = {
    {1, u"MKV"}, {2, u"MP4"},  {3, u"AVI"},   {4, u"MPG"}, {5, u"TS"},
    {6, u"ASF"}, {7, u"RMFF"}, {8, u"AUDIO"}, {9, u"OGG"}, {10, u"FLV"},
};

// The search is linear, so the rows need no order. An id must fit a signed int; a larger constant
// would not compile inside these braces.
constexpr Name kAudioCodecs[] = {
    {1, u"PCM"},
    {2, u"ADPCM_MS"},
    {6, u"ALAW"},
    {7, u"MULAW"},
    {10, u"WMA Voice"},
    {17, u"ADPCM_IMA"},
    {22, u"BSAC_MP4"},
    {69, u"ADPCM_G726"},
    {80, u"MP2"},
    {85, u"MP3"},
    {86, u"AMR_WP"},
    {87, u"AMR_NB"},
    {88, u"AMR_WB"},
    {255, u"AAC_MS"},
    {304, u"ACELP"},
    {352, u"MSA"},
    {353, u"WMA Standard"},
    {354, u"WMA Professional"},
    {355, u"WMA Lossless"},
    {1104, u"QDESIGN2"},
    {2718, u"APE"},
    {8192, u"A52"},
    {8193, u"DTS"},
    {26447, u"VORBIS_MODE1"},
    {26448, u"VORBIS_MODE2"},
    {26449, u"VORBIS_MODE3"},
    {26479, u"VORBIS_MODE1P"},
    {26480, u"VORBIS_MODE2P"},
    {26481, u"VORBIS_MODE3P"},
    {28781, u"AAC_706D"},
    {30625, u"TTA"},
    {41225, u"SPEEX"},
    {43712, u"AAC"},
    {43713, u"BSAC_CDK"},
    {52224, u"QCELP"},
    {52480, u"EVRC"},
    {52481, u"EVRC_B"},
    {52482, u"EVRC_WB"},
    {52496, u"VMR"},
    {52512, u"SMV"},
    {61868, u"FLAC"},
    {0x10011, u"ADPCM_IMA_QT"},
    {0x1674F, u"VORBIS_INTERNAL_VIDEO"},
    {0x2674F, u"VORBIS_PACKET"},
    {0x3674F, u"VORBIS_INTERNAL_AUDIO"},
    {0x636F6F6B, u"COOK"},
    {0x72616163, u"RAAAC"},
    {0x72616370, u"RACP"},
};

// The row count is deduced from the array, so a new row needs no other change. Id 85 gives "MP3"
// from the codec table but "Unknown" from the container table.
template <std::size_t N>
const WCHAR* Lookup(const Name (&names)[N], int id) {
    for (const Name& name : names)
        if (name.id == id)
            return name.text;
    return u"Unknown";
}

}  // namespace

const WCHAR* CDSHOWMediaControl::GetContainerName(int type) {
    return Lookup(kContainers, type);
}

const WCHAR* CDSHOWMediaControl::GetAudioCodecName(int id) {
    return Lookup(kAudioCodecs, id);
}

}  // namespace _Video
