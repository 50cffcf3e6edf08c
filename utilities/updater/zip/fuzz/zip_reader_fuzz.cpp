// Fuzz target: any bytes as a zip in memory. Every item is described and inflated in 4 KiB
// pieces; whatever the bytes, the reader must answer with result codes and stay within them.
#include "zip/zip_reader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DWORD result = 0;
    ZipHandlePtr zip(OpenZipMemory(data, static_cast<DWORD>(size), &result));
    if (!zip)
        return 0;
    ZipEntryInfo info;
    if (GetZipItem(zip.get(), -1, &info) != kZipOk)
        return 0;
    std::vector<BYTE> buffer(4096);
    // Bounded work per input: a directory may claim many items and large sizes.
    int items = info.index < 64 ? info.index : 64;
    for (int i = 0; i < items; ++i) {
        if (GetZipItem(zip.get(), i, &info) != kZipOk)
            continue;
        for (int piece = 0; piece < 256; ++piece) {
            if (UnzipItemToMemory(zip.get(), i, buffer.data(), 4096) != kZipMore)
                break;
        }
    }
    return 0;
}
