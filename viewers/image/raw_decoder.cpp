// Raw previews through LibRaw, one LibRaw object per call, so the viewer's threads share no
// decoder state.
//
// A bitmap preview is written as a standard PPM: the header, then the samples. (The device's
// writer put the header's terminating zero byte before the samples, which shifted every pixel
// by one byte in a standard reader.) A preview stored as raw samples is refused.
#include "raw_decoder.h"

#include <libraw/libraw.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace pictora {

namespace {

struct RawCloser {
    void operator()(libraw_data_t* raw) const { libraw_close(raw); }
};
struct ImageFreer {
    void operator()(libraw_processed_image_t* image) const { libraw_dcraw_clear_mem(image); }
};

void* CopyOut(const void* header, std::size_t headerBytes, const void* data,
              std::size_t dataBytes, std::size_t* size) {
    auto* block = static_cast<unsigned char*>(std::malloc(headerBytes + dataBytes));
    if (!block)
        return nullptr;
    std::memcpy(block, header, headerBytes);
    std::memcpy(block + headerBytes, data, dataBytes);
    *size = headerBytes + dataBytes;
    return block;
}

}  // namespace

void* ExtractRawPreview(const unsigned char* bytes, std::size_t length, std::size_t* size) {
    if (!bytes || !size)
        return nullptr;
    std::unique_ptr<libraw_data_t, RawCloser> raw(libraw_init(0));
    if (!raw || libraw_open_buffer(raw.get(), const_cast<unsigned char*>(bytes), length) != LIBRAW_SUCCESS ||
        libraw_unpack_thumb(raw.get()) != LIBRAW_SUCCESS)
        return nullptr;
    int error = 0;
    std::unique_ptr<libraw_processed_image_t, ImageFreer> thumb(
        libraw_dcraw_make_mem_thumb(raw.get(), &error));
    if (!thumb || error != LIBRAW_SUCCESS)
        return nullptr;
    if (thumb->type == LIBRAW_IMAGE_JPEG)
        return CopyOut("", 0, thumb->data, thumb->data_size, size);
    if (thumb->type != LIBRAW_IMAGE_BITMAP || thumb->bits != 8 ||
        (thumb->colors != 1 && thumb->colors != 3))
        return nullptr;
    const std::size_t samples = std::size_t(thumb->width) * thumb->height * thumb->colors;
    if (samples > thumb->data_size)
        return nullptr;
    char header[64];
    int headerBytes = std::snprintf(header, sizeof header, "P%d\n%d %d\n255\n",
                                    thumb->colors == 1 ? 5 : 6, thumb->width, thumb->height);
    return CopyOut(header, std::size_t(headerBytes), thumb->data, samples, size);
}

}  // namespace pictora
