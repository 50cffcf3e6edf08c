// LoadLibraryW, FreeLibrary, GetProcAddress, GetModuleHandleW and GetModuleFileName over the
// dynamic loader. An HMODULE is the module's image base, as on the device; the process keeps
// the modules it handed out with their loader handles and use counts, so a stale or foreign
// HMODULE is refused instead of reaching dlclose or dlsym.
#include "errno_map.h"
#include "module_search.h"

#include "kernel/device_path.h"
#include "kernel/guarded_call.h"

#include <errhandlingapi.h>
#include <libloaderapi.h>
#include <nemar/trace.h>
#include <nemar/utf.h>
#include <stringapiset.h>
#include <winerror.h>
#include <winnls.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

NEMAR_TRACE_CHANNEL(module);

namespace nemar::kernel {

namespace {

// A module the process handed out: the loader's handle behind the HMODULE.
struct ModuleEntry {
    void* handle;
    int uses;  // 0: known through GetModuleHandleW, not counted
};

struct ModuleTable {
    std::mutex mutex;
    std::unordered_map<HMODULE, ModuleEntry> modules;
};

ModuleTable& Modules() {
    static ModuleTable* table = new ModuleTable;  // outlives the DLLs' own teardown
    return *table;
}

struct BaseSearch {
    ElfW(Addr) bias;
    std::uintptr_t base = 0;
};

// The lowest mapped address of the loaded object with the given load bias.
int FindBase(dl_phdr_info* info, std::size_t, void* data) {
    auto* search = static_cast<BaseSearch*>(data);
    if (info->dlpi_addr != search->bias)
        return 0;
    std::uintptr_t lowest = UINTPTR_MAX;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD)
            lowest = std::min<std::uintptr_t>(lowest, info->dlpi_phdr[i].p_vaddr);
    search->base = lowest == UINTPTR_MAX ? 0 : info->dlpi_addr + lowest;
    return 1;
}

// A module's HMODULE is its image base, as on the device: for the program the address of its
// first byte (the hInstance the platform's main() passes to WinMain), for a DLL the same.
HMODULE ImageBaseOf(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return nullptr;
    BaseSearch search{map->l_addr};
    dl_iterate_phdr(&FindBase, &search);
    return reinterpret_cast<HMODULE>(search.base);
}

struct ProgramModule {
    void* handle = dlopen(nullptr, RTLD_NOW);
    HMODULE base = ImageBaseOf(handle);
};

const ProgramModule& Program() {
    static const ProgramModule* program = new ProgramModule;
    return *program;
}

// The loader's handle of a module the process knows, or null with ERROR_INVALID_HANDLE.
void* LoaderHandle(HMODULE module) {
    if (module && module == Program().base)
        return Program().handle;
    auto& table = Modules();
    std::lock_guard lock(table.mutex);
    auto it = table.modules.find(module);
    if (it == table.modules.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second.handle;
}

// A loader failure for a file that exists: a missing dependency reads as the device's
// "module not found", anything else as a file that is not a module.
DWORD LoadError(const char* message) {
    if (message && std::strstr(message, "cannot open shared object file"))
        return ERROR_MOD_NOT_FOUND;
    return ERROR_BAD_EXE_FORMAT;
}

HMODULE Load(std::u16string_view name) {
    std::string hostPath;
    if (DWORD error = FindModule(name, ProgramFolder(), hostPath)) {
        SetLastError(error);
        return nullptr;
    }
    void* handle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* message = dlerror();
        NEMAR_WARN("%s: %s", hostPath.c_str(), message ? message : "");
        SetLastError(LoadError(message));
        return nullptr;
    }
    HMODULE base = ImageBaseOf(handle);
    if (!base) {
        dlclose(handle);
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    auto& table = Modules();
    std::lock_guard lock(table.mutex);
    auto [it, added] = table.modules.try_emplace(base, ModuleEntry{handle, 0});
    ++it->second.uses;
    return base;
}

// The host path of a module: the program's from /proc, a DLL's from the loader.
std::string ModuleHostPath(void* handle) {
    if (handle != Program().handle) {
        link_map* map = nullptr;
        if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
            return map->l_name;
    }
    char exe[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    return length > 0 ? std::string(exe, static_cast<std::size_t>(length)) : std::string();
}

// The device path of a module (its host path when outside the root); nullopt for a module the
// process does not know.
std::optional<std::u16string> ModuleFileName(HMODULE module) {
    void* handle = module ? LoaderHandle(module) : Program().handle;
    if (!handle)
        return std::nullopt;
    std::string hostPath = ModuleHostPath(handle);
    if (auto device = HostPathToDevicePath(hostPath))
        return *device;
    return Utf8ToUtf16(hostPath);
}

// Stores text cut to size - 1 units and terminated; the GetModuleFileName result.
template <class Char>
DWORD StoreName(const std::basic_string<Char>& text, Char* buffer, DWORD size) {
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::size_t stored = std::min<std::size_t>(text.size(), size - 1);
    std::copy_n(text.data(), stored, buffer);
    buffer[stored] = Char{};
    if (stored < text.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(stored);
}

FARPROC Lookup(HMODULE module, const char* name) {
    void* handle = LoaderHandle(module);
    if (!handle)
        return nullptr;
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

// Exports by ordinal pass a number below 0x10000 where the name would be.
bool IsOrdinal(const void* name) {
    return reinterpret_cast<std::uintptr_t>(name) < 0x10000;
}

}  // namespace

}  // namespace nemar::kernel

using namespace nemar;
using namespace nemar::kernel;

HMODULE LoadLibraryW(LPCWSTR fileName) {
    return Guarded(static_cast<HMODULE>(nullptr), [&]() -> HMODULE {
        if (!fileName) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return Load(fileName);
    });
}

BOOL FreeLibrary(HMODULE module) {
    void* handle = nullptr;
    {
        auto& table = Modules();
        std::lock_guard lock(table.mutex);
        auto it = table.modules.find(module);
        if (it == table.modules.end() || it->second.uses == 0)
            return FailWith(ERROR_INVALID_HANDLE);
        handle = it->second.handle;
        if (--it->second.uses == 0)
            table.modules.erase(it);
    }
    dlclose(handle);
    return TRUE;
}

FARPROC GetProcAddressA(HMODULE module, LPCSTR procName) {
    if (IsOrdinal(procName)) {
        NEMAR_FIXME("exports by ordinal are not provided");
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return Lookup(module, procName);
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName) {
    if (IsOrdinal(procName))
        return GetProcAddressA(module, reinterpret_cast<LPCSTR>(procName));
    return Guarded(static_cast<FARPROC>(nullptr), [&]() -> FARPROC {
        return Lookup(module, Utf16ToUtf8(procName).c_str());
    });
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    if (!moduleName)
        return Program().base;
    return Guarded(static_cast<HMODULE>(nullptr), [&]() -> HMODULE {
        std::string hostPath;
        void* handle = nullptr;
        if (FindModule(moduleName, ProgramFolder(), hostPath) == ERROR_SUCCESS)
            handle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
        HMODULE base = handle ? ImageBaseOf(handle) : nullptr;
        if (handle)
            dlclose(handle);  // RTLD_NOLOAD still counted one use; the module stays loaded
        if (!base) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        auto& table = Modules();
        std::lock_guard lock(table.mutex);
        table.modules.try_emplace(base, ModuleEntry{handle, 0});
        return base;
    });
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    return Guarded(DWORD{0}, [&]() -> DWORD {
        auto name = ModuleFileName(module);
        return name ? StoreName(*name, fileName, size) : 0;
    });
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    return Guarded(DWORD{0}, [&]() -> DWORD {
        auto wide = ModuleFileName(module);
        if (!wide)
            return 0;
        int bytes = WideCharToMultiByte(CP_ACP, 0, wide->data(), static_cast<int>(wide->size()),
                                        nullptr, 0, nullptr, nullptr);
        std::string narrow(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
        if (bytes > 0)
            WideCharToMultiByte(CP_ACP, 0, wide->data(), static_cast<int>(wide->size()),
                                narrow.data(), bytes, nullptr, nullptr);
        return StoreName(narrow, fileName, size);
    });
}
