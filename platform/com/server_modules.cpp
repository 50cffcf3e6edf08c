// Loading in-process servers (see server_modules.h). A DLL's exports are looked up once and the
// module is kept in a table, so creating many objects of a class loads its DLL once.
#include "com/server_modules.h"

#include "kernel/device_path.h"

#include <nemar/trace.h>
#include <nemar/utf.h>

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <vector>

NEMAR_TRACE_CHANNEL(com);

namespace nemar::com {

namespace {

struct LoadedServer {
    std::u16string key;  // the case-folded device path
    void* module;
    ServerExports exports;
};

std::mutex g_mutex;
std::vector<LoadedServer> g_servers;

std::u16string DevicePathOf(std::u16string_view modulePath) {
    bool hasFolder = modulePath.find_first_of(u"\\/") != std::u16string_view::npos;
    return hasFolder ? std::u16string(modulePath) : u"\\Windows\\" + std::u16string(modulePath);
}

// Opens a DLL of the device by its device path.
void* OpenModule(const std::u16string& devicePath) {
    std::string hostPath;
    if (MapExistingDevicePath(devicePath, hostPath) != ERROR_SUCCESS) {
        NEMAR_WARN("%s: not found", trace::DebugStr(devicePath.c_str()).c_str());
        return nullptr;
    }
    void* module = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        NEMAR_ERR("%s: %s", trace::DebugStr(devicePath.c_str()).c_str(), dlerror());
    return module;
}

}  // namespace

HRESULT LoadServer(std::u16string_view modulePath, ServerExports* exports) {
    std::u16string devicePath = DevicePathOf(modulePath);
    std::u16string key = FoldCase(devicePath);
    std::lock_guard lock(g_mutex);
    for (const LoadedServer& server : g_servers) {
        if (server.key == key) {
            *exports = server.exports;
            return S_OK;
        }
    }
    void* module = OpenModule(devicePath);
    if (!module)
        return CO_E_DLLNOTFOUND;
    ServerExports found;
    found.getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(dlsym(module, "DllGetClassObject"));
    found.canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(dlsym(module, "DllCanUnloadNow"));
    if (!found.getClassObject) {
        NEMAR_WARN("%s has no DllGetClassObject", trace::DebugStr(devicePath.c_str()).c_str());
        dlclose(module);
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
            dlclose(it->module);
            it = g_servers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace nemar::com
