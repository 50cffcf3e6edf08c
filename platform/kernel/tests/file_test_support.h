// Helpers for the tests of the file calls: a fresh device root per test, files laid on it from
// the host side, and a file handle that closes itself.
#pragma once

#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <nemar/device_env.h>
#include <nemar/testing/temp_device_root.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace nemar::kernel::testing {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() {
        if (m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr)
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }

private:
    HANDLE m_handle;
};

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
