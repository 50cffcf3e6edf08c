// The modules of the process that carry resources, and how an HMODULE finds its own. A module
// is named by the loader's handle (what LoadLibrary and GetModuleHandle return), by its load
// address (the hInstance WinMain gets), or by NULL for the program itself.
#pragma once

#include "res_directory.h"

#include <windef.h>

#include <memory>

namespace nemar::resources {

// The resources of a module, or null (ERROR_RESOURCE_DATA_NOT_FOUND) when it has none. The
// directory lives while the module is loaded.
std::shared_ptr<const ResourceDirectory> ModuleDirectory(HMODULE module);

}  // namespace nemar::resources
