// The launcher's decision road at boot: wait briefly for a USB host, then start the USB screen,
// else the shell, else the recovery (the updater from the model's firmware package, the factory
// test program on the SD card) and, failing all, ask for the message window. The road only
// decides; every effect on the device goes through BootActions, so tests run the road over a
// recording fake.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace bootkick {

inline constexpr WCHAR kUsbScreenPath[] = u"\\Windows\\tethermode.exe";
inline constexpr WCHAR kUsbScreenArgs[] = u"/L";
inline constexpr WCHAR kShellPath[] = u"\\Program Files\\NemarApp\\hubcore.exe";
inline constexpr WCHAR kUpdaterPath[] = u"\\Program Files\\NemarApp\\updater.exe";
inline constexpr WCHAR kFactoryTestPath[] = u"\\SD Card\\K1TestApp\\K1TestMain.exe";

// How the launcher looks for a USB host before it decides: a pause, then a number of tests a
// fixed time apart. No tests at all on the models that detect a host only on external power
// while they run on battery.
struct HostPollPlan {
    DWORD firstPauseMs = 0;
    int tests = 0;
    DWORD intervalMs = 0;
    bool traceDetection = false;  // "Detected UMS connection after %dms."
};
HostPollPlan HostPollFor(DWORD productId, bool onExternalPower);

// The state of the model's firmware package in "\NAND".
enum class PackageState {
    Missing,
    Bad,   // present, but fails the whole-package check: never unpacked or run
    Good,
};

// The model string and package path of a product id; null for a product id outside the table.
struct BootPackage {
    const WCHAR* modelName;
    std::u16string path;
};
std::optional<BootPackage> PackageForProductId(DWORD productId);

class BootActions {
public:
    virtual ~BootActions() = default;

    // One host test: a USB host is attached in mass-storage or MTP mode.
    virtual bool HostAttached() = 0;
    virtual void Pause(DWORD ms) = 0;
    // Starts a program when it is present; true once its process runs.
    virtual bool Start(const WCHAR* path, const WCHAR* commandLine) = 0;
    // Puts the USB function back to mass storage and creates the program folder.
    virtual void PrepareRecovery() = 0;
    virtual PackageState CheckPackage(const BootPackage& package) = 0;
    // Copies the updater out of a package that passed the check; true when it was written.
    virtual bool UnpackUpdater(const BootPackage& package) = 0;
};

enum class BootOutcome {
    UsbScreen,     // a host was attached: the USB screen was started (or tried); exit
    Shell,         // the shell runs; exit
    FactoryTest,   // the factory test program runs; exit
    Updater,       // the updater runs; wait for its WM_FIRMWARE_UPGRADE
    Message,       // nothing could be started: show the reinstall message
};

BootOutcome RunBootRoad(DWORD productId, bool onExternalPower, BootActions& actions);

// What is left of the recovery after the updater answers WM_FIRMWARE_UPGRADE with a value other
// than 1: the factory test program, else the message.
BootOutcome ResumeRecovery(BootActions& actions);

}  // namespace bootkick
