// Icons from a module's icon groups, for LoadIcon and LoadImage (see icons.cpp).
#pragma once

#include <windef.h>

namespace nemar::resources {

// LoadIcon's icon: the group's image nearest 32x32, one handle per module and name for the
// life of the process (DestroyIcon leaves it). A NULL instance gives the platform's icon.
HICON LoadIconShared(HINSTANCE instance, LPCWSTR name);
// A new icon of the group's image nearest width x height.
HICON LoadIconSized(HINSTANCE instance, LPCWSTR name, int width, int height);

}  // namespace nemar::resources
