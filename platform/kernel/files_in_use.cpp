// The register of files in use by media sources (kernel/files_in_use.h).
#include "kernel/files_in_use.h"

#include <map>
#include <mutex>

namespace nemar {

namespace {

std::mutex g_lock;
// Callers must hold g_lock while they use the returned map.
std::map<std::string, int>& Files() {
    static std::map<std::string, int> files;
    return files;
}

}  // namespace

void MarkFileInUse(const std::string& hostPath) {
    std::lock_guard<std::mutex> hold(g_lock);
    // A new path starts at 0, so two marks need two releases.
    ++Files()[hostPath];
}

void ReleaseFileInUse(const std::string& hostPath) {
    std::lock_guard<std::mutex> hold(g_lock);
    auto found = Files().find(hostPath);
    // IsFileInUse tests presence, not the count, so the entry must go at zero; an unmarked path is
    // ignored.
    if (found != Files().end() && --found->second <= 0)
        Files().erase(found);
}

bool IsFileInUse(const std::string& hostPath) {
    std::lock_guard<std::mutex> hold(g_lock);
    return Files().count(hostPath) != 0;
}

}  // namespace nemar
