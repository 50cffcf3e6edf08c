// The temporary folders of temp_folder.h.
#include <nemar/testing/temp_folder.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace nemar::testing {

namespace fs = std::filesystem;

// Creates a uniquely named folder under the system's temporary directory and deletes it with its
// contents on destruction. Failures are printed, not thrown, and leave m_path empty.
TempFolder::TempFolder(std::string_view prefix) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        std::fprintf(stderr, "TempFolder: no temporary folder: %s\n", ec.message().c_str());
        return;
    }
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "TempFolder: mkdtemp %s: %s\n", pattern.c_str(), std::strerror(errno));
        return;
    }
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // An empty path means no folder was made, so there is nothing to remove.
    if (!m_path.empty())
        fs::remove_all(m_path, ignored);
}

std::string TempFolder::Join(std::string_view name) const {
    return m_path + "/" + std::string(name);
}

}  // namespace nemar::testing
