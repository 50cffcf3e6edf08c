// A fresh device root for tests of COM servers (folder: platform/testing), with COM
// initialised on the test's thread and the DLLs the test installs in \Windows. Leaves nothing
// loaded behind: it unloads every server whose objects are gone.
#pragma once

#include <nemar/testing/temp_device_root.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace nemar::testing {

class ComTestRoot {
public:
    ComTestRoot() {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        std::filesystem::create_directories(m_root.Path() + "/Windows");
    }
    ~ComTestRoot() {
        CoFreeUnusedLibraries();
        CoUninitialize();
    }
    ComTestRoot(const ComTestRoot&) = delete;
    ComTestRoot& operator=(const ComTestRoot&) = delete;

    // Copies a host file into the root's \Windows under the given name.
    void InstallDll(const std::string& hostFile, const std::string& deviceName) {
        std::filesystem::copy_file(hostFile, m_root.Path() + "/Windows/" + deviceName,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::string& Path() const { return m_root.Path(); }

private:
    TempDeviceRoot m_root;
};

}  // namespace nemar::testing
