// A fresh, empty device root for one test: a temporary folder the process is pointed at while
// the object lives, removed with everything in it afterwards. Stands in for the device fixture
// of platform/testing in the registry's tests and the registry helpers' tests.
#pragma once

#include <nemar/device_env.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace nemar::testing_support {

class TempDeviceRoot {
public:
    TempDeviceRoot() : m_oldRoot(DeviceRoot()), m_oldHost(HostSocketPath()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "nemar-reg-XXXXXX");
        if (mkdtemp(pattern.data()))
            m_root = pattern;
        EXPECT_FALSE(m_root.empty()) << "mkdtemp failed";
        SetDeviceEnvironment(m_root, "");
    }
    ~TempDeviceRoot() {
        SetDeviceEnvironment(m_oldRoot, m_oldHost);
        std::error_code ignored;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ignored);
    }
    TempDeviceRoot(const TempDeviceRoot&) = delete;
    TempDeviceRoot& operator=(const TempDeviceRoot&) = delete;

    const std::string& Path() const { return m_root; }
    std::string DatabasePath() const { return m_root + "/registry.db"; }

private:
    std::string m_oldRoot;
    std::string m_oldHost;
    std::string m_root;
};

}  // namespace nemar::testing_support
