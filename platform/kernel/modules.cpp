// LoadLibraryW, FreeLibrary, GetProcAddress, GetModuleHandleW and GetModuleFileName over the
// dynamic loader. The process keeps the modules it handed out, with their use counts, so a
// stale or foreign HMODULE is refused instead of reaching dlclose or dlsym.
#include "kernel/device_path.h"
#include "kernel/errno_map.h"
#include "kernel/guarded_call.h"
#include "kernel/module_search.h"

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
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

NEMAR_TRACE_CHANNEL(module);

namespace nemar::kernel {

namespace {

struct ModuleTable {
    std::mutex mutex;
    std::unordered_map<void*, int> uses;  // 0: known (GetModuleHandleW) but not counted
};

ModuleTable& Modules() {
    static ModuleTable* table = new ModuleTable;  // outlives the DLLs' own teardown
    return *table;
}

void* ProgramHandle() {
    static void* program = dlopen(nullptr, RTLD_NOW);
    return program;
}

bool IsKnownModule(void* handle) {
    if (handle && handle == ProgramHandle())
        return true;
    auto& table = Modules();
    std::lock_guard lock(table.mutex);
    return table.uses.count(handle) != 0;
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
    auto& table = Modules();
    std::lock_guard lock(table.mutex);
    ++table.uses[handle];
    return reinterpret_cast<HMODULE>(handle);
}

// The host path of a module: the program's from /proc, a DLL's from the loader.
std::string ModuleHostPath(void* handle) {
    if (handle != ProgramHandle()) {
        link_map* map = nullptr;
        if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
            return map->l_name;
    }
    char exe[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    return length > 0 ? std::string(exe, static_cast<std::size_t>(length)) : std::string();
}

std::u16string ModuleFileName(HMODULE module) {
    void* handle = module ? reinterpret_cast<void*>(module) : ProgramHandle();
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
    void* handle = reinterpret_cast<void*>(module);
    if (!IsKnownModule(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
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
    void* handle = reinterpret_cast<void*>(module);
    {
        auto& table = Modules();
        std::lock_guard lock(table.mutex);
        auto it = table.uses.find(handle);
        if (it == table.uses.end() || it->second == 0)
            return FailWith(ERROR_INVALID_HANDLE);
        if (--it->second == 0)
            table.uses.erase(it);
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
        return reinterpret_cast<HMODULE>(ProgramHandle());
    return Guarded(static_cast<HMODULE>(nullptr), [&]() -> HMODULE {
        std::string hostPath;
        void* handle = nullptr;
        if (FindModule(moduleName, ProgramFolder(), hostPath) == ERROR_SUCCESS)
            handle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        dlclose(handle);  // RTLD_NOLOAD still counted one use; the module stays loaded
        auto& table = Modules();
        std::lock_guard lock(table.mutex);
        table.uses.try_emplace(handle, 0);
        return reinterpret_cast<HMODULE>(handle);
    });
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    return Guarded(DWORD{0}, [&]() -> DWORD {
        if (module && !IsKnownModule(reinterpret_cast<void*>(module))) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        return StoreName(ModuleFileName(module), fileName, size);
    });
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    return Guarded(DWORD{0}, [&]() -> DWORD {
        if (module && !IsKnownModule(reinterpret_cast<void*>(module))) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        std::u16string wide = ModuleFileName(module);
        int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                        nullptr, 0, nullptr, nullptr);
        std::string narrow(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
        if (bytes > 0)
            WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                narrow.data(), bytes, nullptr, nullptr);
        return StoreName(narrow, fileName, size);
    });
}
