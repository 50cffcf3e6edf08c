// Screenshots and PNG files read back as pixels (see screenshot.h), with libpng's simplified
// reader.
#include <nemar/testing/screenshot.h>

#include <nemar/testing/devicectl.h>

#include <png.h>

#include <cstdio>

namespace nemar::testing {

// Decodes PNG files into one integer per pixel, and captures a device output by having devicectl
// write a PNG that then goes through the same decoder. A failed run or an unreadable file gives
// nullopt.
std::optional<Picture> ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    // Has to be set before PNG_IMAGE_SIZE, which derives the size from it: 2 by 2 pixels need 12
    // bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return std::nullopt;
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.pixels.resize(rgb.size() / 3);
    // Red ends up highest: the bytes 255, 128, 0 become 0xFF8000.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] =
            std::uint32_t{rgb[i * 3]} << 16 | std::uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
    return picture;
}

std::optional<Picture> TakeScreenshot(const std::string& root, const std::string& output) {
    const std::string path = root + "/run/" + output + "-probe.png";
    ProgramResult shot = RunDevicectl(root, {"screenshot", "--output", output, path});
    if (shot.exitCode != 0) {
        std::fprintf(stderr, "devicectl screenshot: %s", shot.output.c_str());
        return std::nullopt;
    }
    return ReadPng(path);
}

}  // namespace nemar::testing
