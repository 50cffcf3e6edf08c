/*
 * Decides by its leading characters whether a path lies on the memory card, and polls the key
 * driver for the card's status bit to go off. If the driver cannot be opened, the wait ends at
 * once.
 */
#include "card_removal.h"

#include "device/device_drivers.h"

#include <nemar/driver_contract.h>
#include <windows.h>

namespace cinora {

namespace {
constexpr std::u16string_view kCardPrefix = u"\\SD Card";
constexpr BYTE kCardPresentBit = 0x04;  // of status byte 2
constexpr int kReads = 5;
constexpr DWORD kReadGapMs = 20;
}  // namespace

bool IsCardPath(std::u16string_view path) {
    if (path.size() < kCardPrefix.size())
        return false;
    for (size_t i = 0; i < kCardPrefix.size(); ++i) {
        if (towlower(path[i]) != towlower(kCardPrefix[i]))
            return false;
    }
    return true;
}

void WaitForCardAbsent() {
    HANDLE keys = CreateFileW(u"BTN1:", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (keys == INVALID_HANDLE_VALUE)
        return;
    for (int i = 0; i < kReads; ++i) {
        Sleep(kReadGapMs);
        BYTE status[10] = {};
        DWORD returned = 0;
        // A failed read, or one shorter than 3 bytes, says nothing about byte 2, so polling goes
        // on. Without these checks the zeroed status would look like an absent card.
        if (DeviceIoControl(keys, IOCTL_BUTTON_READ, nullptr, 0, status, sizeof(status),
                            &returned, nullptr) &&
            returned >= 3 && !(status[2] & kCardPresentBit))
            break;
    }
    CloseHandle(keys);
}

}  // namespace cinora
