// Files of the build's images for the fixtures: the device image (the set's programs and DLLs
// under their device names) and the test image (programs made for tests).
#pragma once

#include <string>
#include <string_view>

namespace nemar::testing {

// Copies the file at imagePath ("Windows/bootkick.exe") of the device image, or of the test
// image when the device image has none, to hostPath, making its folders; false when neither
// image has it or the copy fails.
bool CopyFromImage(std::string_view imagePath, const std::string& hostPath);

}  // namespace nemar::testing
