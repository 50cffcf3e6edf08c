// A fresh host folder for one test or benchmark (folder: platform/testing), removed with
// everything in it when the object goes, so that a run leaves nothing behind. Every temporary
// folder of the tests and benchmarks is made here.
#pragma once

#include <string>
#include <string_view>

namespace nemar::testing {

class TempFolder {
public:
    // A new folder in the host's temporary folder, named "<prefix>-XXXXXX" so that a reader of
    // /tmp can tell whose it is. On failure Path() is empty and the reason goes to stderr.
    explicit TempFolder(std::string_view prefix = "nemar");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // The host path of a name inside the folder ("<folder>/name").
    std::string Join(std::string_view name) const;

private:
    std::string m_path;
};

}  // namespace nemar::testing
