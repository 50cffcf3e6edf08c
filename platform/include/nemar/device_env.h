// The device a process belongs to (folder: platform/kernel): its root folder and devicehost's
// socket. Programs learn both from NEMAR_ROOT and NEMAR_HOST, set by devicehost when it starts
// them; a test fixture sets them for its own process with SetDeviceEnvironment.
#pragma once

#include <cstdint>
#include <string>

namespace nemar {

// The host folder that holds the device's file system ("" when no device is set).
std::string DeviceRoot();

// devicehost's socket ("" when none: named objects then stay process-local and calls that need
// the host fail with ERROR_SERVICE_NOT_ACTIVE).
std::string HostSocketPath();

// Points this process at another device. Caches keyed to the device (the registry database,
// the host connection, the ANSI code page) notice through DeviceGeneration() and reopen.
void SetDeviceEnvironment(const std::string& root, const std::string& hostSocket);

// Increases each time SetDeviceEnvironment is called.
std::uint64_t DeviceGeneration();

}  // namespace nemar
