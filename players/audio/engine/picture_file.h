// The picture file shown for a music file without an embedded picture: one with the same base
// name (.JPG, .GIF, .BMP), else "cover.JPG" in the folder, else the first *.JPG, *.GIF or
// *.BMP the folder listing gives.
#pragma once

#include <windows.h>

#include <string>

namespace tunora {

// The picture's device path, or empty when the folder has none.
std::u16string FindPictureFile(const WCHAR* musicPath);

}  // namespace tunora
