// The launcher's decision road (see boot_road.h).
#include "boot_road.h"

#include "device/firmware_package.h"

namespace bootkick {

namespace {

// The models whose host detection needs external power: without it they cannot see a host,
// so the launcher does not wait for one.
bool DetectsHostOnlyOnPower(DWORD productId) {
    return productId == 9217 || productId == 9473 || productId == 9475;
}

// Tests come first and pauses between them, so a host attached at the start costs only
// firstPauseMs. An empty plan runs no test and returns false at once.
bool WaitForHost(DWORD productId, bool onExternalPower, BootActions& actions) {
    HostPollPlan plan = HostPollFor(productId, onExternalPower);
    if (plan.firstPauseMs)
        actions.Pause(plan.firstPauseMs);
    for (int test = 0; test < plan.tests; ++test) {
        if (test > 0)
            actions.Pause(plan.intervalMs);
        if (actions.HostAttached()) {
            // The test index times 100 gives the elapsed time because the one plan that traces
            // also pauses 100 ms between tests: a host found on the third test has index 2 and is
            // reported after 200 ms.
            if (plan.traceDetection)
                NKDbgPrintfW(u"[LAUNCHER APP] Detected UMS connection after %dms.\n",
                             test * 100);
            return true;
        }
    }
    return false;
}

}  // namespace

HostPollPlan HostPollFor(DWORD productId, bool onExternalPower) {
    if (DetectsHostOnlyOnPower(productId)) {
        if (!onExternalPower)
            return {};
        // 22 tests have 21 pauses between them, so the last one comes about 2100 ms after the
        // first.
        return {0, 22, 100, true};
    }
    // The last of the 10 tests comes at about 300 + 9 * 50 = 750 ms.
    return {300, 10, 50, false};
}

std::optional<BootPackage> PackageForProductId(DWORD productId) {
    const FirmwareModel* model = FindFirmwareModelByProductId(productId);
    if (!model)
        return std::nullopt;
    return BootPackage{model->name, std::u16string(u"\\NAND\\") + model->packageFileName};
}

BootOutcome RunBootRoad(DWORD productId, bool onExternalPower, BootActions& actions) {
    if (WaitForHost(productId, onExternalPower, actions)) {
        // The result of Start is not looked at: an attached host settles the outcome, and the
        // shell is not tried even when the USB screen fails to start.
        actions.Start(kUsbScreenPath, kUsbScreenArgs);
        return BootOutcome::UsbScreen;
    }
    if (actions.Start(kShellPath, u""))
        return BootOutcome::Shell;

    // This has to come before the unpack, since it creates the folder that kUpdaterPath lies in.
    actions.PrepareRecovery();
    if (std::optional<BootPackage> package = PackageForProductId(productId)) {
        switch (actions.CheckPackage(*package)) {
        case PackageState::Missing:
            break;
        case PackageState::Bad:
            // A package that fails the check may have been written over USB by anyone: its
            // updater is never run.
            NKDbgPrintfW(u"[LAUNCHER APP] Failed to unpack '%s'\n", package->path.c_str());
            break;
        case PackageState::Good:
            if (!actions.UnpackUpdater(*package))
                NKDbgPrintfW(u"[LAUNCHER APP] Failed to unpack '%s'\n", package->path.c_str());
            else if (actions.Start(kUpdaterPath, package->path.c_str()))
                return BootOutcome::Updater;
            break;
        }
    }
    // Reached for an unknown product id, a missing or bad package, and an updater that could not
    // be unpacked or started.
    return ResumeRecovery(actions);
}

BootOutcome ResumeRecovery(BootActions& actions) {
    if (actions.Start(kFactoryTestPath, u""))
        return BootOutcome::FactoryTest;
    return BootOutcome::Message;
}

}  // namespace bootkick
