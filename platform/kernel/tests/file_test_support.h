// Helpers for the tests of the file calls: a fresh device root per test, files laid on it from
// the host side.
#pragma once

#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <nemar/device_env.h>
#include <nemar/unique_handle.h>
#include <nemar/testing/temp_device_root.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace nemar::kernel::testing {

using nemar::FileHandle;

class DeviceFilesTest : public ::testing::Test {
protected:
    // Host path of a device-relative path written with '/'.
    std::string Host(const std::string& relative) const { return m_root.Path() + "/" + relative; }

    void MakeFolder(const std::string& relative) const {
        std::filesystem::create_directories(Host(relative));
    }
    void MakeFile(const std::string& relative, const std::string& bytes = "") const {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        std::ofstream(Host(relative), std::ios::binary) << bytes;
    }
    std::string HostBytes(const std::string& relative) const {
        std::ifstream in(Host(relative), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    bool HostExists(const std::string& relative) const {
        return std::filesystem::exists(std::filesystem::symlink_status(Host(relative)));
    }

    nemar::testing::TempDeviceRoot m_root;
};

}  // namespace nemar::kernel::testing
