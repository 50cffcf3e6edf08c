// The process's table of modules with embedded resources (see module_table.h and
// nemar/module_resources.h).
#include "module_table.h"

#include <nemar/module_resources.h>
#include <nemar/trace.h>

#include <errhandlingapi.h>
#include <winerror.h>

#include <dlfcn.h>
#include <link.h>

#include <mutex>
#include <vector>

// Keeps the process's list of modules with resources and finds a module's directory by handle. A
// ModuleResources object registers its data when constructed, asking the dynamic loader which
// module holds those bytes, and its destructor takes the entry out again. ModuleDirectory searches
// the list under the same mutex.
NEMAR_TRACE_CHANNEL(resources);

namespace nemar::resources {

namespace {

struct Module {
    // Identifies the registration; the destructor removes by this address.
    const void* data;
    const void* base;      // load address of the module (dladdr's dli_fbase)
    const void* linkMap;   // the loader's handle of the module
    std::shared_ptr<const ResourceDirectory> directory;
};

struct Table {
    std::mutex mutex;
    std::vector<Module> modules;
};

Table& Modules() {
    static Table* table = new Table;  // outlives the modules' own static destructors
    return *table;
}

const void* ProgramLinkMap() {
    // A null path makes dlopen return the main program's handle, which is used as the key when no
    // module is named.
    static void* program = dlopen(nullptr, RTLD_NOW);
    return program;
}

}  // namespace

std::shared_ptr<const ResourceDirectory> ModuleDirectory(HMODULE module) {
    const void* key = module ? static_cast<const void*>(module) : ProgramLinkMap();
    Table& table = Modules();
    std::lock_guard lock(table.mutex);
    for (const Module& m : table.modules) {
        // Callers may hold either the loader's handle or the load address, so both are compared.
        if (m.linkMap == key || m.base == key)
            return m.directory;
    }
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
}

}  // namespace nemar::resources

namespace nemar {

ModuleResources::ModuleResources(const void* data, std::size_t size) noexcept : m_data(data) {
    try {
        Dl_info info{};
        link_map* map = nullptr;
        // The data is embedded in the module's image, so its address is enough to find the module.
        if (!dladdr1(data, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP)) {
            NEMAR_ERR("no module holds the resources at %p", data);
            return;
        }
        auto directory = std::make_shared<resources::ResourceDirectory>(
            resources::ResourceDirectory::Read(static_cast<const std::uint8_t*>(data), size));
        // A damaged directory is still registered, with the entries read before the damage.
        if (directory->damaged)
            NEMAR_ERR("the resources of %s are damaged", info.dli_fname ? info.dli_fname : "?");
        auto& table = resources::Modules();
        std::lock_guard lock(table.mutex);
        table.modules.push_back({data, info.dli_fbase, map, std::move(directory)});
    } catch (const std::bad_alloc&) {
        NEMAR_ERR("no memory for the resources at %p", data);
    }
}

ModuleResources::~ModuleResources() {
    auto& table = resources::Modules();
    std::lock_guard lock(table.mutex);
    std::erase_if(table.modules, [&](const resources::Module& m) { return m.data == m_data; });
}

}  // namespace nemar
