// PNG streams through libpng's simplified interface.
#include "png_stream.h"

#include <png.h>

#include <cstring>

namespace qvevl {

std::optional<PlainPicture> DecodePng(const std::uint8_t* bytes, std::size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!bytes || !png_image_begin_read_from_memory(&image, bytes, size))
        return std::nullopt;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        // After a successful begin the image holds libpng's read state. png_image_finish_read
        // releases it, so a return before that call needs the explicit free.
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_BGR;
    PlainPicture picture;
    picture.width = image.width;
    picture.height = image.height;
    // The resize fills the buffer with zeros, and without a background colour libpng composes
    // transparent pixels onto the buffer's own contents: that makes the black. The row stride of 0
    // below means packed rows of 3 bytes a pixel.
    picture.bgr.resize(PNG_IMAGE_SIZE(image));
    // A transparent stream is laid on black; memos carry no transparency of their own.
    if (!png_image_finish_read(&image, nullptr, picture.bgr.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

std::vector<std::uint8_t> EncodePng(const PlainPicture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    // The stream is made twice: once without a buffer to learn its size, then into a buffer of
    // that size.
    if (!png_image_write_get_memory_size(image, size, 0, picture.bgr.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.bgr.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

}  // namespace qvevl
