// Fuzz target of the lyrics reader: the input is a file searched as MP3, WMA and Ogg Vorbis;
// a block that is found is paged through at a few times.
#include "tags/byte_source.h"
#include "tags/lyrics_reader.h"

#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::vector<BYTE> buffer(131072);
    static BYTE work[512];
    WCHAR lines[4 * 26];
    using Find = bool (tunora::LyricsReader::*)(tunora::ByteSource&);
    for (Find find : {&tunora::LyricsReader::FindInId3, &tunora::LyricsReader::FindInAsf,
                      &tunora::LyricsReader::FindInOgg}) {
        tunora::MemoryByteSource source(std::span<const BYTE>(data, size));
        tunora::LyricsReader reader;
        reader.SetDataBuffer(buffer.data(), buffer.size());
        reader.SetWorkBuffer(work, sizeof work);
        if (!(reader.*find)(source))
            continue;
        for (int time : {-5, 0, 100, 5000, 0xFFFFFF}) {
            reader.SeekPage(lines, time);
            for (int i = 0; i < 4; ++i)
                reader.NextPage(lines, time + 100 * i);
        }
    }
    return 0;
}
