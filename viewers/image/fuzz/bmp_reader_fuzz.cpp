// Fuzz target: any bytes as a BMP file for the viewer's own reader, which reads files by
// device path: each input is written into a device root made once, loaded, and its pixels
// taken at 32 and 16 bits. Whatever the bytes, the reader answers and stays within its buffers.
#include "bmp_reader.h"

#include <nemar/testing/temp_device_root.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static nemar::testing::TempDeviceRoot root("bmp-fuzz");
    {
        std::ofstream out(root.HostPath("\\input.bmp"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    pictora::CBitmap reader;
    if (!reader.Load(u"\\input.bmp"))
        return 0;
    UINT bytes = 0;
    reader.GetPixels(nullptr, &bytes, 32, FALSE);
    std::vector<std::uint8_t> pixels(bytes);
    reader.GetPixels(pixels.data(), &bytes, 32, FALSE);
    bytes = UINT(pixels.size() / 2);
    reader.GetPixels(pixels.data(), &bytes, 16, TRUE);
    return 0;
}
