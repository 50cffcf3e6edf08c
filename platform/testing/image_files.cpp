// The build's images, as the build names them (NEMAR_BUILD_IMAGE_DIR, NEMAR_BUILD_TEST_IMAGE_DIR).
#include "image_files.h"

#include <filesystem>
#include <system_error>

namespace nemar::testing {

namespace fs = std::filesystem;

// Tries the device image first, then the test image. Errors land in ec instead of being thrown,
// and the copy alone decides the result, since it also fails when the folder could not be made.
bool CopyFromImage(std::string_view imagePath, const std::string& hostPath) {
    fs::path from = fs::path(NEMAR_BUILD_IMAGE_DIR) / imagePath;
    std::error_code ec;
    if (!fs::exists(from, ec))
        from = fs::path(NEMAR_BUILD_TEST_IMAGE_DIR) / imagePath;
    fs::path to = hostPath;
    fs::create_directories(to.parent_path(), ec);
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

}  // namespace nemar::testing
