// Fuzz target of one tag reader: the input is the whole file, read through the same sequence
// as a file the player opens (file size, reader, picture hand-over, trimming). Built once per
// extension; TAGS_FUZZ_FILE_NAME names the file and so chooses the reader.
#include "tags/byte_source.h"
#include "tags/tag_info.h"
#include "tags/tag_reader_factory.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tunora::MemoryByteSource source(std::span<const BYTE>(data, size));
    tunora::TagInfo info{};
    tunora::ReadTagInfo(TAGS_FUZZ_FILE_NAME, source, &info);
    // Touch every picture byte so the sanitizers check the sizes the reader reported.
    volatile BYTE sum = 0;
    for (DWORD i = 0; i < info.pictureCount; ++i)
        for (DWORD k = 0; k < info.pictures[i].size; ++k)
            sum = sum + info.pictures[i].data[k];
    tunora::FreeTagPictures(&info);
    return 0;
}
