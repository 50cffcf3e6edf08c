// WriteScreenshot over libpng's simplified API.
#include "devicehost/panel_screenshot.h"

#include <winerror.h>

#include <png.h>

#include <vector>

namespace nemar::host {

// Copies the compositor's pixels into a packed RGB buffer under its lock, then has libpng write
// that copy to the path.
DWORD WriteScreenshot(PanelCompositor& compositor, const std::string& path) {
    int width = 0;
    int height = 0;
    // XRGB words become RGB bytes: the unused byte would otherwise read as a transparent alpha.
    std::vector<png_byte> rgb;
    {
        // Size and pixels are read under one lock so they belong together. The lock ends with this
        // block, so the slow compression and file write do not hold up the compositor.
        std::lock_guard lock(compositor.Lock());
        width = compositor.Width();
        height = compositor.Height();
        const PixelBuffer& pixels = compositor.Pixels();
        rgb.resize(pixels.size() * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // Red is in bits 16 to 23: 0x00FF8040 becomes the bytes FF, 80, 40.
            rgb[i * 3] = static_cast<png_byte>(pixels[i] >> 16);
            rgb[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
            rgb[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // The row stride is width * 3 because the rows are packed without padding.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr)) {
        png_image_free(&image);
        return ERROR_CANNOT_MAKE;
    }
    return 0;
}

}  // namespace nemar::host
