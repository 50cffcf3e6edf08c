// Loading in-process servers (see server_modules.h). A DLL's exports are looked up once and the
// module is kept in a table, so creating many objects of a class loads its DLL once.
#include "server_modules.h"

#include <errhandlingapi.h>
#include <libloaderapi.h>
#include <nemar/trace.h>
#include <nemar/utf.h>

#include <mutex>
#include <string>
#include <vector>

NEMAR_TRACE_CHANNEL(com);

namespace nemar::com {

namespace {

struct LoadedServer {
    std::u16string key;  // the case-folded name as registered
    HMODULE module;
    ServerExports exports;
};

std::mutex g_mutex;
std::vector<LoadedServer> g_servers;

// Loads a DLL as LoadLibrary does: a device path, or a bare name looked up in the program's
// folder and then in \Windows.
HMODULE OpenModule(const std::u16string& path) {
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        NEMAR_WARN("%s: not loaded (%lu)", trace::DebugStr(path.c_str()).c_str(),
                   static_cast<unsigned long>(GetLastError()));
    return module;
}

// An export as the function type it has (through the generic function type, as a cast between
// unrelated function types would be refused).
template <class Function>
Function ExportOf(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddressA(module, name)));
}

}  // namespace

HRESULT LoadServer(std::u16string_view modulePath, ServerExports* exports) {
    std::u16string path(modulePath);
    std::u16string key = FoldCase(path);
    std::lock_guard lock(g_mutex);
    for (const LoadedServer& server : g_servers) {
        if (server.key == key) {
            *exports = server.exports;
            return S_OK;
        }
    }
    HMODULE module = OpenModule(path);
    if (!module)
        return CO_E_DLLNOTFOUND;
    ServerExports found;
    found.getClassObject = ExportOf<LPFNGETCLASSOBJECT>(module, "DllGetClassObject");
    found.canUnloadNow = ExportOf<LPFNCANUNLOADNOW>(module, "DllCanUnloadNow");
    if (!found.getClassObject) {
        NEMAR_WARN("%s has no DllGetClassObject", trace::DebugStr(path.c_str()).c_str());
        FreeLibrary(module);
        return CO_E_ERRORINDLL;
    }
    g_servers.push_back({std::move(key), module, found});
    *exports = found;
    return S_OK;
}

void FreeUnusedServers() {
    std::lock_guard lock(g_mutex);
    for (auto it = g_servers.begin(); it != g_servers.end();) {
        if (it->exports.canUnloadNow && it->exports.canUnloadNow() == S_OK) {
            NEMAR_TRACE("unloading %s", trace::DebugStr(it->key.c_str()).c_str());
            FreeLibrary(it->module);
            it = g_servers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace nemar::com
