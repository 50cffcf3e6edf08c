// Device path <-> host path (see device_path.h). The walk stays lexical until each component
// is looked up in its folder: ".." is resolved on the device path's own components, so it can
// never reach the host's "..", and a component can never contain '/'.
#include "kernel/device_path.h"

#include <nemar/device_env.h>
#include <nemar/utf.h>
#include <winerror.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace nemar {

namespace {

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

bool IsForbiddenInName(char16_t c) {
    if (c < 0x20)
        return true;
    for (char16_t forbidden : u"<>:\"|?*")
        if (forbidden != 0 && c == forbidden)
            return true;
    return false;
}

// Splits the path into the components it names after "." and ".." are applied.
DWORD SplitComponents(std::u16string_view path, std::vector<std::u16string_view>& components) {
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t end = pos;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        std::u16string_view part = path.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == u".")
            continue;
        if (part == u"..") {
            if (components.empty())
                return ERROR_PATH_NOT_FOUND;  // would leave the root
            components.pop_back();
            continue;
        }
        for (char16_t c : part)
            if (IsForbiddenInName(c))
                return ERROR_INVALID_NAME;
        components.push_back(part);
    }
    return ERROR_SUCCESS;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Whether a stored (UTF-8) name folds to wanted, which is already folded. ASCII names, the
// usual case, are compared in place; others are converted and folded whole.
bool FoldsTo(std::string_view stored, std::u16string_view wanted) {
    const bool ascii = std::all_of(stored.begin(), stored.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return FoldCase(Utf8ToUtf16(stored)) == wanted;
    if (stored.size() != wanted.size())
        return false;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (FoldCase(static_cast<char16_t>(stored[i])) != wanted[i])
            return false;
    return true;
}

// The stored name in folder that equals name without regard to case, if any.
std::optional<std::string> FindFoldedName(const std::string& folder, std::u16string_view name) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return std::nullopt;
    std::u16string wanted = FoldCase(name);
    std::optional<std::string> best;
    while (dirent* entry = readdir(dir.get())) {
        std::string_view stored = entry->d_name;
        if (stored == "." || stored == "..")
            continue;
        if (!FoldsTo(stored, wanted))
            continue;
        // Two host names that differ only in case cannot come from the device; when a host
        // tool made them, the smallest one wins so that every lookup picks the same file.
        if (!best || stored < *best)
            best = std::string(stored);
    }
    return best;
}

}  // namespace

DWORD MapDevicePath(const std::string& root, std::u16string_view devicePath, MappedPath& out) {
    out = MappedPath{};
    if (root.empty() || devicePath.empty())
        return ERROR_PATH_NOT_FOUND;
    std::vector<std::u16string_view> components;
    if (DWORD error = SplitComponents(devicePath, components))
        return error;

    std::string host = root;
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    struct stat info{};
    for (std::size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        std::string exact = Utf16ToUtf8(components[i]);
        std::string folder = host;
        host += '/';
        if (stat((host + exact).c_str(), &info) == 0) {
            host += exact;
        } else if (auto stored = FindFoldedName(folder, components[i])) {
            host += *stored;
            if (stat(host.c_str(), &info) != 0) {
                if (!last)
                    return ERROR_PATH_NOT_FOUND;
                out.hostPath = std::move(host);  // a dangling link: the name exists, no target
                return ERROR_SUCCESS;
            }
        } else {
            if (!last)
                return ERROR_PATH_NOT_FOUND;
            out.hostPath = host + exact;  // a new entry keeps the caller's case
            return ERROR_SUCCESS;
        }
        if (!last && !S_ISDIR(info.st_mode))
            return ERROR_PATH_NOT_FOUND;
    }
    if (components.empty() && stat(host.c_str(), &info) != 0)
        return ERROR_PATH_NOT_FOUND;  // the root itself is gone
    out.hostPath = std::move(host);
    out.exists = true;
    return ERROR_SUCCESS;
}

DWORD MapDevicePath(std::u16string_view devicePath, MappedPath& out) {
    return MapDevicePath(DeviceRoot(), devicePath, out);
}

DWORD MapExistingDevicePath(std::u16string_view devicePath, std::string& hostPath) {
    MappedPath mapped;
    if (DWORD error = MapDevicePath(devicePath, mapped))
        return error;
    if (!mapped.exists)
        return ERROR_FILE_NOT_FOUND;
    hostPath = std::move(mapped.hostPath);
    return ERROR_SUCCESS;
}

namespace {

// The absolute path with links, "." and ".." resolved as far as the path exists; the missing
// tail is appended as given.
std::string ResolveHostPath(std::string_view path) {
    std::string existing(path);
    std::string tail;
    while (!existing.empty()) {
        if (char* resolved = realpath(existing.c_str(), nullptr)) {
            std::string result(resolved);
            std::free(resolved);
            if (tail.empty())
                return result;
            return result == "/" ? "/" + tail : result + "/" + tail;
        }
        std::size_t slash = existing.find_last_of('/');
        if (slash == std::string::npos)
            break;
        std::string name = existing.substr(slash + 1);
        if (name == "..")
            return {};  // cannot tell where ".." over a missing folder leads: not under the root
        if (!name.empty() && name != ".")
            tail = tail.empty() ? name : name + "/" + tail;
        existing.resize(slash == 0 ? 1 : slash);  // keep "/" when the parent is the top
    }
    return {};
}

}  // namespace

std::optional<std::u16string> HostPathToDevicePath(const std::string& root,
                                                   std::string_view hostPath) {
    if (root.empty() || hostPath.empty() || hostPath.front() != '/')
        return std::nullopt;
    std::string resolvedRoot = ResolveHostPath(root);
    std::string resolved = ResolveHostPath(hostPath);
    if (resolvedRoot.empty() || resolved.empty())
        return std::nullopt;
    if (resolved == resolvedRoot)
        return u"\\";
    if (resolvedRoot != "/")
        resolvedRoot += '/';
    if (resolved.compare(0, resolvedRoot.size(), resolvedRoot) != 0)
        return std::nullopt;
    std::u16string device = u"\\" + Utf8ToUtf16(resolved.substr(resolvedRoot.size()));
    for (char16_t& c : device)
        if (c == u'/')
            c = u'\\';
    return device;
}

std::optional<std::u16string> HostPathToDevicePath(std::string_view hostPath) {
    return HostPathToDevicePath(DeviceRoot(), hostPath);
}

}  // namespace nemar
