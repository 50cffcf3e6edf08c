// A fresh, empty device root for one test or benchmark (folder: platform/testing): a temporary
// folder the process is pointed at while the object lives (nemar::SetDeviceEnvironment, without
// a devicehost), removed with everything in it afterwards. For code that needs files and the
// registry of a device but no other program; DeviceTest adds a model's registry and a
// devicehost.
#pragma once

#include <nemar/testing/temp_folder.h>

#include <string>
#include <string_view>

namespace nemar::testing {

class TempDeviceRoot {
public:
    explicit TempDeviceRoot(std::string_view prefix = "nemar-root");
    // Points the process back at the device it had before.
    ~TempDeviceRoot();
    TempDeviceRoot(const TempDeviceRoot&) = delete;
    TempDeviceRoot& operator=(const TempDeviceRoot&) = delete;

    // The root's host folder; empty when it could not be made.
    const std::string& Path() const { return m_folder.Path(); }
    std::string DatabasePath() const { return m_folder.Join("registry.db"); }
    // The host path of a device path ("\Windows\x.dll" -> "<root>/Windows/x.dll"), separators
    // turned and nothing looked up.
    std::string HostPath(std::string_view devicePath) const;

private:
    std::string m_oldRoot;
    std::string m_oldHost;
    TempFolder m_folder;
};

}  // namespace nemar::testing
