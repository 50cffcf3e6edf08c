// The empty device root of temp_device_root.h.
#include <nemar/testing/temp_device_root.h>

#include <nemar/testing/device_paths.h>

#include <nemar/device_env.h>

namespace nemar::testing {

// Points the process's device environment at a temporary folder while the object lives, then
// restores the earlier root and host path.
TempDeviceRoot::TempDeviceRoot(std::string_view prefix)
    : m_oldRoot(DeviceRoot()), m_oldHost(HostSocketPath()), m_folder(prefix) {
    SetDeviceEnvironment(m_folder.Path(), "");
}

TempDeviceRoot::~TempDeviceRoot() {
    // Runs before m_folder is destroyed, as members go after the destructor's body.
    SetDeviceEnvironment(m_oldRoot, m_oldHost);
}

std::string TempDeviceRoot::HostPath(std::string_view devicePath) const {
    return JoinDevicePath(Path(), devicePath);
}

}  // namespace nemar::testing
