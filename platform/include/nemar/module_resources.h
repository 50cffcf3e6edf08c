// Resources embedded in a program or DLL (folder: platform/resources). The build compiles a
// module's .rc into a .res and links it into the module with a ModuleResources object (see
// nemar_add_resources in cmake/nemar_resources.cmake); FindResource and the Load calls then
// read it through the module's HINSTANCE. Programs do not use this header themselves.
#pragma once

#include <cstddef>

namespace nemar {

// Registers the .res bytes of the module that holds `data` for as long as the object lives
// (a DLL's ends with dlclose).
class ModuleResources {
public:
    ModuleResources(const void* data, std::size_t size) noexcept;
    ~ModuleResources();
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;

private:
    const void* m_data;
};

}  // namespace nemar
