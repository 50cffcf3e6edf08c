// The "SKIN" layout script of a program, as stored in its resources.
#pragma once

#include <windows.h>

#include <string>

namespace skin {

// The text of the "SKIN" resource with the id in module (null: the program itself): UTF-16LE
// up to the resource's size or its first NUL, byte-order mark included. Empty when the module
// has no such resource.
std::u16string LoadSkinResource(int resourceId, HINSTANCE module = nullptr);

}  // namespace skin
