// The drivers devicehost plays, reached as programs reach them (CreateFileW, DeviceIoControl,
// KernelIoControl), with the hardware changed and read through devicectl's controls.
#include "host/hardware_client.h"

#include <nemar/driver_contract.h>
#include <nemar/testing.h>

#include <dbt.h>
#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <pkfuncs.h>
#include <pm.h>
#include <winerror.h>
#include <winioctl.h>
#include <winuser.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace nemar::host::testing {
namespace {

using nemar::testing::DeviceTest;
using nemar::UniqueHandle;
using Bytes = std::vector<BYTE>;

using SimulatedHardware = DeviceTest;

// Returns an empty handle when the open fails. CreateFileW reports failure as
// INVALID_HANDLE_VALUE, which is not null, so without the translation a failed open would pass the
// ASSERT_TRUE checks on the handle.
UniqueHandle OpenDevice(const char16_t* name) {
    HANDLE handle = CreateFileW(name, 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// Outcome of one driver call, shared by the helpers below. Check ok before reading output: Ioctl
// leaves it empty on failure, while ReadEdid hands back its buffer whether or not the read
// succeeded.
struct Result {
    bool ok;
    DWORD error;  // the last error when !ok
    Bytes output;
};

// One DeviceIoControl on a fresh open, as most callers do it.
Result Ioctl(const char16_t* device, DWORD code, Bytes in, DWORD outSize) {
    // The handle closes when this function returns, so a setting that a later Ioctl reads back has
    // outlived the open that made it.
    UniqueHandle handle = OpenDevice(device);
    EXPECT_TRUE(handle) << "open failed";
    if (!handle)
        return {false, GetLastError(), {}};
    // The filler makes an unwritten byte visible: one that the driver counts as returned but does
    // not fill shows up as 0xCC instead of passing for a zero.
    Bytes out(outSize, 0xCC);
    DWORD returned = 0;
    // Cleared so that an error left by an earlier call cannot be taken for this one's.
    SetLastError(0);
    // Empty input and zero output size go down as null pointers, the form a program uses when a
    // code takes or gives no data.
    BOOL ok = DeviceIoControl(handle.get(), code, in.empty() ? nullptr : in.data(),
                              static_cast<DWORD>(in.size()), out.empty() ? nullptr : out.data(),
                              outSize, &returned, nullptr);
    // Cut to the count the driver reported, so comparing output with an expected value checks the
    // length too: a status compared with Word(0) must be exactly four bytes.
    out.resize(ok ? returned : 0);
    // The last error is read before the handle's destructor runs, so closing the device cannot
    // overwrite it.
    return {ok != FALSE, ok ? 0 : GetLastError(), out};
}

// The value's four bytes as they lie in memory. On a little-endian machine Word(7) is {7, 0, 0,
// 0}. Serves both as driver input and as the expected output of a read.
Bytes Word(std::uint32_t value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// Copies instead of casting, so the offset needs no alignment. There is no range check: offset + 4
// must not exceed bytes.size().
std::uint32_t WordAt(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// A fresh snapshot of the hardware. A failed read is recorded as a test failure but still returns
// a zeroed record, so a caller's comparison with 0 may hold while the test fails here.
HardwareReply State() {
    HardwareReply state{};
    EXPECT_EQ(ReadHardwareState(&state), 0u);
    return state;
}

// Several sizes sit one byte under a size that other tests use with success: 127 against 128 for
// the identity, 755 against 756 for a USB client, 3 against 4 for the backlight status. They pin
// the exact limit, not just that tiny buffers fail.
TEST_F(SimulatedHardware, UnknownCodesShortBuffersAndUnknownDevicesAreRefused) {
    struct Case {
        const char16_t* device;
        DWORD code;
        Bytes in;
        DWORD outSize;
        DWORD error;
    };
    // The HDM1: rows that expect ERROR_NOT_READY rely on no row powering HDMI up. In the speaker
    // words the low byte carries the level: 0x02000019 asks for 0x19 = 25 and is refused, while
    // 0x02000010, level 16, is accepted in the settings test.
    const Case kCases[] = {
        {u"BTN1:", 0x80001099, {}, 10, ERROR_INVALID_PARAMETER},         // unknown code
        {u"BTN1:", IOCTL_BUTTON_READ, {}, 1, ERROR_INVALID_PARAMETER},   // key read into 1 byte
        {u"BTN1:", IOCTL_BTN_SET_BUSY, {}, 0, ERROR_INVALID_PARAMETER},  // busy without its byte
        {u"BKL1:", IOCTL_BKL_SET, {1, 2}, 0, ERROR_INVALID_PARAMETER},   // brightness in 2 bytes
        {u"BKL1:", IOCTL_BKL_STATUS, {}, 3, ERROR_INVALID_PARAMETER},    // status into 3 bytes
        {u"BKL1:", IOCTL_BKL_COLOR, Bytes(20), 0, ERROR_INVALID_PARAMETER},    // colour of 5 words
        {u"SPK1:", IOCTL_SPK_WRITEDATA, Word(3), 0, ERROR_INVALID_PARAMETER},  // route 3
        {u"SPK1:", IOCTL_SPK_WRITEDATA, Word(0x02000019), 0, ERROR_INVALID_PARAMETER},  // level 25
        {u"SPK1:", IOCTL_SPK_WRITEDATA, Word(0x08000000), 0,
         ERROR_INVALID_PARAMETER},  // no such setting
        {u"PMU1:",
         IOCTL_PMU_GET_SYSTEMPARAM,
         {},
         127,
         ERROR_INVALID_PARAMETER},                                        // identity into 127
        {u"PMU1:", IOCTL_PMU_SET_WIFI, {1}, 0, ERROR_INVALID_PARAMETER},  // WiFi word cut short
        {u"TVO1:",
         IOCTL_TVO_SET_BRIGHTNESS,
         {},
         0,
         ERROR_INVALID_PARAMETER},  // brightness, no byte
        {u"HDM1:", IOCTL_HDMI_FORMAT_WORDS, Bytes(39), 0,
         ERROR_INVALID_PARAMETER},                                      // timing cut short
        {u"HDM1:", IOCTL_HDMI_START, {}, 0, ERROR_NOT_READY},           // start, unpowered
        {u"HDM1:", IOCTL_HDMI_LINK_MODE, Word(1), 0, ERROR_NOT_READY},  // link mode, unpowered
        {u"UFN1:", IOCTL_UFN_CHANGE_CURRENT_CLIENT, Bytes(200), 0,
         ERROR_INVALID_PARAMETER},  // name cut short
        {u"UFN1:",
         IOCTL_UFN_GET_CURRENT_CLIENT,
         {},
         755,
         ERROR_INVALID_PARAMETER},                               // client into 755
        {u"I2C1:", 0x00222FE4, {}, 0, ERROR_INVALID_PARAMETER},  // unknown code
    };
    for (const Case& c : kCases) {
        // Names the failing row by its control code, in hex as the codes are written in the table.
        SCOPED_TRACE(::testing::Message() << std::hex << c.code);
        Result result = Ioctl(c.device, c.code, c.in, c.outSize);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
    }
    // The open is made directly because OpenDevice would turn INVALID_HANDLE_VALUE into null, and
    // that value is part of what is checked. Clearing the last error first ties
    // ERROR_FILE_NOT_FOUND to this open.
    SetLastError(0);
    EXPECT_EQ(CreateFileW(u"XYZ1:", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(SimulatedHardware, KeysHoldAndCablesShowInTheButtonStatus) {
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_EARPHONE, 1), 0u);
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_USB, 1), 0u);
    ASSERT_EQ(ControlHardware(HardwareOp::SetHold, 1), 0u);
    // The last argument is how long the key stays down, in milliseconds. A minute keeps it pressed
    // across both reads below, however slow the machine.
    ASSERT_EQ(ControlHardware(HardwareOp::PressKey, KEYCODE_VOLUP, 60'000), 0u);
    // Ten bytes are the full record: the key in byte 0 and the status bits together in byte 2.
    Result read = Ioctl(u"BTN1:", IOCTL_BUTTON_READ, {}, 10);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.output,
              (Bytes{KEYCODE_VOLUP, 0, KEYSTATUS_EARPHONE | KEYSTATUS_USB | KEYSTATUS_HOLD, 0, 0, 0,
                     0, 0, 0, 0}));

    // A caller that wants only the key asks for two bytes.
    EXPECT_EQ(Ioctl(u"BTN1:", IOCTL_BUTTON_READ, {}, 2).output, (Bytes{KEYCODE_VOLUP, 0}));

    // USB is left plugged on purpose. The next check compares the whole status byte, so it fails
    // if the earphone or hold bit lingers and also if clearing them took the USB bit along.
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_EARPHONE, 0), 0u);
    ASSERT_EQ(ControlHardware(HardwareOp::SetHold, 0), 0u);
    EXPECT_EQ(Ioctl(u"BTN1:", IOCTL_BUTTON_READ, {}, 10).output[2], KEYSTATUS_USB);
    // Only the cable and card bits plug; keys and unknown bits are refused.
    EXPECT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_HOLD, 1),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Both bits are accepted when plugged alone, so what is refused here is the combination: one
    // call plugs one thing.
    EXPECT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_USB | KEYSTATUS_HDMI, 1),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ControlHardware(HardwareOp::PressKey, 2), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The K3 powers its HDMI cable detection separately.
class SimulatedK3 : public DeviceTest {
public:
    // The model goes in through the base constructor, so it is settled before the fixture's SetUp
    // runs.
    SimulatedK3() : DeviceTest(Options{"K3", "en"}) {}
};

// The cable is plugged once and stays in to the end. Just the detection power changes, so each
// change of the bit comes from the power unit and not from the plug.
TEST_F(SimulatedK3, TheHdmiBitNeedsTheDetectionPower) {
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_HDMI, 1), 0u);
    // at(2) throws if the read failed and left the output empty, which ends the test with a clear
    // error where operator[] would be undefined.
    auto hdmiBit = [] {
        return Ioctl(u"BTN1:", IOCTL_BUTTON_READ, {}, 10).output.at(2) & KEYSTATUS_HDMI;
    };
    EXPECT_EQ(hdmiBit(), 0);
    ASSERT_TRUE(Ioctl(u"PMU1:", IOCTL_PMU_SET_HDMIDETECTPOWER, Word(1), 0).ok);
    EXPECT_EQ(hdmiBit(), KEYSTATUS_HDMI);
    ASSERT_TRUE(
        Ioctl(u"PMU1:", IOCTL_PMU_SET_HDMIDETECTPOWER, Bytes{0}, 0).ok);  // the one-byte form
    EXPECT_EQ(hdmiBit(), 0);
}

// Counterpart of the K3 test on the fixture's default model: the same plug, with no power request
// before the read. The whole status byte is compared, so no other bit may be set either.
TEST_F(SimulatedHardware, OtherModelsSenseTheHdmiCableWithoutDetectionPower) {
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_HDMI, 1), 0u);
    EXPECT_EQ(Ioctl(u"BTN1:", IOCTL_BUTTON_READ, {}, 10).output.at(2), KEYSTATUS_HDMI);
}

TEST_F(SimulatedHardware, AShortKeyPressEndsByItself) {
    ASSERT_EQ(ControlHardware(HardwareOp::PressKey, KEYCODE_POWER, 1), 0u);
    // Pressed for one millisecond: by the time devicehost is asked again it is up.
    for (int i = 0; i < 1000 && State().pressedKey != 0; ++i) {
    }
    // The loop above gives up after 1000 reads, so a key that stays down fails here instead of
    // hanging the test. Reading the state this way does not use up the press: the button read
    // below still reports it.
    EXPECT_EQ(State().pressedKey, 0u);
    // The key poll that came too late still hears of the press, once.
    EXPECT_EQ(Ioctl(u"BTN1:", IOCTL_BUTTON_READ, {}, 10).output[0], KEYCODE_POWER);
    // The read before this one consumed the remembered press, so a second poll finds no key.
    // Otherwise one press would be handled twice.
    EXPECT_EQ(Ioctl(u"BTN1:", IOCTL_BUTTON_READ, {}, 10).output[0], 0);
}

// The Ioctl calls here are counted and indexed further down: 14 in all, reads included, numbered 0
// to 13 in the order they are made. Adding, removing or moving one means changing those numbers as
// well.
TEST_F(SimulatedHardware, SettingsAreKeptAndEveryCallIsLogged) {
    HardwareReply cleared{};
    // Passing true empties the call log, so that index 0 below is the first call of this test and
    // not something done while the device started.
    ASSERT_EQ(ReadHardwareState(&cleared, nullptr, true), 0u);

    EXPECT_TRUE(Ioctl(u"BKL1:", IOCTL_BKL_SET, Word(7), 0).ok);
    EXPECT_TRUE(Ioctl(u"BKL1:", IOCTL_BKL_OFF, {}, 0).ok);
    // Switching off makes the status read 0 but does not forget the brightness: the state further
    // down still has level 7 beside backlightOn 0.
    EXPECT_EQ(Ioctl(u"BKL1:", IOCTL_BKL_STATUS, {}, 4).output, Word(0));
    EXPECT_TRUE(Ioctl(u"BKL1:", IOCTL_BKL_POWERMODE, {2, 1}, 0).ok);  // the two-byte form
    EXPECT_TRUE(Ioctl(u"SPK1:", IOCTL_SPK_WRITEDATA, Word(2), 0).ok);
    // Sets the amplifier level, 0x10 = 16, through the same code that set the route one line up.
    // The route must still be 2 afterwards, so the two settings are stored apart.
    EXPECT_TRUE(Ioctl(u"SPK1:", IOCTL_SPK_WRITEDATA, Word(0x02000010), 0).ok);
    EXPECT_TRUE(Ioctl(u"PMU1:", IOCTL_PMU_SET_WIFI, Word(1), 0).ok);
    EXPECT_EQ(Ioctl(u"PMU1:", IOCTL_PMU_GET_WIFI, {}, 4).output, Word(1));
    EXPECT_TRUE(Ioctl(u"TVO1:", IOCTL_TVO_SET_MODE, Word(288), 0).ok);
    EXPECT_TRUE(Ioctl(u"TVO1:", IOCTL_TVO_START, {}, 0).ok);
    // Has to precede the link mode and the start, since both are refused with ERROR_NOT_READY
    // while HDMI is unpowered.
    EXPECT_TRUE(Ioctl(u"HDM1:", IOCTL_HDMI_POWER_UP, {}, 0).ok);
    EXPECT_EQ(Ioctl(u"HDM1:", IOCTL_HDMI_PHY_READY, {}, 1).output, Bytes{1});
    EXPECT_TRUE(Ioctl(u"HDM1:", IOCTL_HDMI_LINK_MODE, Word(1), 0).ok);
    EXPECT_TRUE(Ioctl(u"HDM1:", IOCTL_HDMI_START, {}, 0).ok);

    HardwareReply state{};
    std::vector<devices::DriverCall> calls;
    // Fetches state and log together and leaves out the clearing argument.
    ASSERT_EQ(ReadHardwareState(&state, &calls), 0u);
    EXPECT_EQ(state.backlightLevel, 7u);
    EXPECT_EQ(state.backlightOn, 0u);
    EXPECT_EQ(state.speakerRoute, 2u);
    EXPECT_EQ(state.amplifierLevel, 16u);
    EXPECT_EQ(state.wifiOn, 1u);
    EXPECT_EQ(state.tvMode, 288u);
    EXPECT_EQ(state.tvStarted, 1u);
    EXPECT_EQ(state.hdmiPowered, 1u);
    EXPECT_EQ(state.hdmiStarted, 1u);
    EXPECT_EQ(state.hdmiLinkMode, 1u);

    // Status reads count like settings: BKL_STATUS is call 2, PMU_GET_WIFI call 7 and
    // HDMI_PHY_READY call 11.
    ASSERT_EQ(calls.size(), 14u);
    EXPECT_EQ(calls[0].device, u"BKL1:");
    EXPECT_EQ(calls[0].code, IOCTL_BKL_SET);
    EXPECT_EQ(calls[0].input, Word(7));
    // The log keeps the input at the length the caller passed. The two-byte power mode stays two
    // bytes and is not widened to a word.
    EXPECT_EQ(calls[3].input, (Bytes{2, 1}));
    EXPECT_EQ(calls[13].device, u"HDM1:");
    EXPECT_EQ(calls[13].code, DWORD{IOCTL_HDMI_START});

    // Powering down stops the output too.
    EXPECT_TRUE(Ioctl(u"HDM1:", IOCTL_HDMI_POWER_DOWN, {}, 0).ok);
    // Nothing sent IOCTL_HDMI_START's opposite; the power-down alone cleared the started flag that
    // was 1 in the snapshot above.
    EXPECT_EQ(State().hdmiStarted, 0u);
}

// The layout checked here: the serial in bytes 80 to 95, one word at 108, one at 112. Ioctl fills
// its buffer with 0xCC beforehand, so the zeros found are zeros the driver wrote.
TEST_F(SimulatedHardware, PowerUnitIdentityRecord) {
    Result identity = Ioctl(u"PMU1:", IOCTL_PMU_GET_SYSTEMPARAM, {}, 128);
    ASSERT_TRUE(identity.ok);
    ASSERT_EQ(identity.output.size(), 128u);
    // Built from a byte range, not as a C string, so it spans all 16 bytes even if one of them is
    // zero.
    std::string serial(identity.output.begin() + 80, identity.output.begin() + 96);
    EXPECT_EQ(serial.size(), 16u);
    EXPECT_NE(serial[0], '\0');
    EXPECT_EQ(WordAt(identity.output, 108), 1u);
    EXPECT_EQ(WordAt(identity.output, 112), 0u);
    // First and last byte of the three stretches around the fields: 0 to 79 before the serial, 96
    // to 107 between it and the words, 116 to 127 after them. A field that is misplaced or too
    // long would spill into one of these.
    for (std::size_t i : {0u, 79u, 96u, 107u, 116u, 127u})
        EXPECT_EQ(identity.output[i], 0) << "byte " << i;
    EXPECT_EQ(Ioctl(u"PMU1:", IOCTL_PMU_GET_BOOTMODE, {}, 1).output, Bytes{0});
}

// Reads the name as UTF-16, low byte first, from the front of a client record. It stops at a zero
// unit or after 256 bytes, which is 128 units. The record must therefore hold 256 bytes unless the
// name's terminator comes sooner.
std::u16string ClientName(const Bytes& record) {
    std::u16string name;
    for (std::size_t i = 0; i + 1 < 256 && (record[i] || record[i + 1]); i += 2)
        name += static_cast<char16_t>(record[i] | record[i + 1] << 8);
    return name;
}

// Builds the 256-byte input for changing the client, the reverse of ClientName. The vector starts
// zeroed, so the space after the name terminates it; a name may have at most 127 units for that to
// hold. The length is not checked.
Bytes ChangeRecord(std::u16string_view name) {
    Bytes record(256);
    for (std::size_t i = 0; i < name.size(); ++i) {
        record[i * 2] = static_cast<BYTE>(name[i]);
        record[i * 2 + 1] = static_cast<BYTE>(name[i] >> 8);
    }
    return record;
}

TEST_F(SimulatedHardware, UsbFunctionClientsEnumerateAndSwitch) {
    // One handle serves the whole enumeration. Ioctl would open the device anew for each step.
    UniqueHandle ufn = OpenDevice(u"UFN1:");
    ASSERT_TRUE(ufn);
    EXPECT_TRUE(DeviceIoControl(ufn.get(), IOCTL_UFN_GET_CLIENT_DATA_BUFFER_SIZE, nullptr, 0,
                                nullptr, 0, nullptr, nullptr));
    std::vector<std::u16string> names;
    Bytes record(756);
    DWORD returned = 0;
    // Each successful call yields the next client, and a failing call ends the loop.
    while (DeviceIoControl(ufn.get(), IOCTL_UFN_ENUMERATE_AVAILABLE_CLIENTS, nullptr, 0,
                           record.data(), 756, &returned, nullptr)) {
        EXPECT_EQ(returned, 756u);
        names.push_back(ClientName(record));
    }
    // Must directly follow the loop: it reads the error of the call that ended it.
    // ERROR_NO_MORE_ITEMS separates a finished list from an enumeration that broke off.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Mass_Storage_Class", u"MtpClient",
                                                  u"Serial_Class"}));

    // The list spells this client "MtpClient", so the lower-case form shows that names match
    // without regard to case. "Printer_Class" is not in the list and is refused.
    EXPECT_TRUE(Ioctl(u"UFN1:", IOCTL_UFN_CHANGE_CURRENT_CLIENT, ChangeRecord(u"mtpclient"), 0).ok);
    EXPECT_EQ(
        Ioctl(u"UFN1:", IOCTL_UFN_CHANGE_CURRENT_CLIENT, ChangeRecord(u"Printer_Class"), 0).error,
        static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // A mass-storage host plugs the cable and is served by its client; unplugging the cable
    // detaches it.
    ASSERT_EQ(ControlHardware(HardwareOp::SetUsbHost,
                              static_cast<std::uint32_t>(UsbHostKind::MassStorage)),
              0u);
    // The MTP client was selected a moment ago, yet the storage client is reported: an attached
    // host determines the current client, not the last selection.
    EXPECT_EQ(ClientName(Ioctl(u"UFN1:", IOCTL_UFN_GET_CURRENT_CLIENT, {}, 756).output),
              u"Mass_Storage_Class");
    // No Plug call was made for USB; setting a host raised the cable bit by itself. The reverse
    // holds as well: pulling the cable below resets usbHost to 0.
    EXPECT_EQ(State().keyStatus & KEYSTATUS_USB, KEYSTATUS_USB);
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_USB, 0), 0u);
    EXPECT_EQ(State().usbHost, 0u);
}

// The rows are steps of one sequence, not independent cases. "host gone, cable in" needs the cable
// that the storage host brought, and "cable pulled" needs the serial host before it. Reordering
// them changes what they test.
TEST_F(SimulatedHardware, NoCurrentUsbClientWithoutAHostBehindTheCable) {
    struct Case {
        const char* what;
        HardwareOp op;
        std::uint32_t value;
        std::uint32_t extra;
        const char16_t* client;  // null: the call fails as not ready
    };
    // The first row unplugs an earphone that was not in, a change without effect that lets the
    // untouched state go through the same loop. The serial row expects Serial_Class although the
    // storage client stays selected.
    const Case kCases[] = {
        {"nothing plugged", HardwareOp::Plug, KEYSTATUS_EARPHONE, 0, nullptr},
        {"cable alone", HardwareOp::Plug, KEYSTATUS_USB, 1, nullptr},
        {"storage host", HardwareOp::SetUsbHost,
         static_cast<std::uint32_t>(UsbHostKind::MassStorage), 0, u"Mass_Storage_Class"},
        {"host gone, cable in", HardwareOp::SetUsbHost,
         static_cast<std::uint32_t>(UsbHostKind::None), 0, nullptr},
        {"serial host", HardwareOp::SetUsbHost, static_cast<std::uint32_t>(UsbHostKind::Serial), 0,
         u"Serial_Class"},
        {"cable pulled", HardwareOp::Plug, KEYSTATUS_USB, 0, nullptr},
    };
    // The storage client is the chosen one throughout, as the shell leaves it at boot.
    ASSERT_TRUE(
        Ioctl(u"UFN1:", IOCTL_UFN_CHANGE_CURRENT_CLIENT, ChangeRecord(u"Mass_Storage_Class"), 0)
            .ok);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(ControlHardware(c.op, c.value, c.extra), 0u);
        Result current = Ioctl(u"UFN1:", IOCTL_UFN_GET_CURRENT_CLIENT, {}, 756);
        // A null client means the call itself must fail. Success with an empty name would not do,
        // because callers tell "no host" by ERROR_NOT_READY.
        if (c.client) {
            EXPECT_EQ(ClientName(current.output), c.client);
        } else {
            EXPECT_FALSE(current.ok);
            EXPECT_EQ(current.error, static_cast<DWORD>(ERROR_NOT_READY));
        }
    }
}

// The bus transfers of the DDC and the PHY, as the device's callers fill them.
Result Transfer(HANDLE bus, BYTE channel, BYTE address, BYTE kind, Bytes write) {
    // The descriptor takes the address before the channel, while this function's parameters come
    // the other way round. Both are BYTE, so a swap would compile without a word. The write length
    // and pointer are filled, the read length and pointer stay 0 and null.
    I2C_TRANSFER_DESCRIPTOR d{address, channel, kind, 0, static_cast<DWORD>(write.size()), 0,
                              write.data(), nullptr, 100};
    BOOL ok = DeviceIoControl(bus, IOCTL_I2C_TRANSFER, &d, sizeof d, nullptr, 0, nullptr,
                              nullptr);
    return {ok != FALSE, ok ? 0 : GetLastError(), {}};
}

// Reads by the DDC sequence: select the segment, write the offset, then read. A segment spans 256
// bytes, two blocks of 128, so segment 1 with offset 128 is byte 384, the start of block 3. A
// refused step ends the sequence and its error is returned.
Result ReadEdid(HANDLE bus, BYTE segment, BYTE offset, DWORD length) {
    // Segment 0 is not written, so a read of it relies on the segment having fallen back to 0
    // after an earlier read.
    if (segment) {
        Result r =
            Transfer(bus, I2C_CHANNEL_DDC, I2C_ADDRESS_EDID_SEGMENT, I2C_KIND_WRITE, {segment});
        if (!r.ok)
            return r;
    }
    // Sets where the read begins. It has to come after the segment and directly before the read.
    Result r = Transfer(bus, I2C_CHANNEL_DDC, I2C_ADDRESS_EDID_WRITE, I2C_KIND_WRITE, {offset});
    if (!r.ok)
        return r;
    // Zeroed, and filled through the pointer in the descriptor below.
    Bytes data(length);
    I2C_TRANSFER_DESCRIPTOR d{I2C_ADDRESS_EDID_READ,
                              I2C_CHANNEL_DDC,
                              I2C_KIND_READ,
                              0,
                              0,
                              length,
                              nullptr,
                              data.data(),
                              100};
    // The EDID bytes arrive through the descriptor's read pointer; what lands in this output
    // buffer is not looked at.
    BYTE unused[8];
    BOOL ok = DeviceIoControl(bus, IOCTL_I2C_READ, &d, sizeof d, unused, sizeof unused, nullptr,
                              nullptr);
    return {ok != FALSE, ok ? 0 : GetLastError(), data};
}

TEST_F(SimulatedHardware, DdcServesEveryBlockOfTheAttachedDisplay) {
    UniqueHandle bus = OpenDevice(u"I2C1:");
    ASSERT_TRUE(bus);
    // With no display attached nobody answers on the DDC, and the offset write already fails.
    EXPECT_EQ(ReadEdid(bus.get(), 0, 0, 128).error, static_cast<DWORD>(ERROR_GEN_FAILURE));

    Bytes edid(512);
    // The counting pattern repeats every 256 bytes, so blocks 0 and 2 would be identical, and so
    // would 1 and 3. The marker in each first byte is what exposes a driver that ignores the
    // segment.
    std::iota(edid.begin(), edid.end(), 0);  // byte i is i mod 256 ...
    for (std::size_t block = 0; block < 4; ++block)
        edid[block * 128] = static_cast<BYTE>(0xB0 + block);  // ... and each block says which
    ASSERT_EQ(ControlHardware(HardwareOp::AttachDisplay, 0, 0, std::as_bytes(std::span(edid))),
              0u);
    EXPECT_EQ(State().keyStatus & KEYSTATUS_HDMI, KEYSTATUS_HDMI);
    EXPECT_EQ(State().edidBytes, 512u);

    struct Case {
        BYTE segment, offset;
        std::size_t block;
    };
    // The last case reads block 0 again after segment 1 was used. It would return block 2, marked
    // 0xB2, if the segment stuck.
    for (Case c : {Case{0, 0, 0}, Case{0, 128, 1}, Case{1, 0, 2}, Case{1, 128, 3}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.block);
        Result block = ReadEdid(bus.get(), c.segment, c.offset, 128);
        ASSERT_TRUE(block.ok);
        EXPECT_EQ(block.output, Bytes(edid.begin() + c.block * 128,
                                      edid.begin() + (c.block + 1) * 128));
    }
    // A segment past the display's blocks reads as an idle bus.
    EXPECT_EQ(ReadEdid(bus.get(), 2, 0, 4).output, Bytes(4, 0xFF));

    // The PHY's bus takes its register writes; addresses nobody answers are not acknowledged.
    EXPECT_TRUE(
        Transfer(bus.get(), I2C_CHANNEL_HDMI_PHY, I2C_ADDRESS_HDMI_PHY, I2C_KIND_PHY, {0x28, 0})
            .ok);
    // The same bytes on the same channel as the accepted transfer above; just the address differs,
    // so the address alone causes the refusal.
    EXPECT_EQ(Transfer(bus.get(), I2C_CHANNEL_HDMI_PHY, 0x72, I2C_KIND_PHY, {0x28, 0}).error,
              static_cast<DWORD>(ERROR_GEN_FAILURE));

    // An EDID must be whole blocks, at most four.
    EXPECT_EQ(ControlHardware(HardwareOp::AttachDisplay, 0, 0,
                              std::as_bytes(std::span(edid).first(100))),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Attaching without EDID bytes is the detach. The checks after it expect the status bit gone
    // and the DDC silent, as at the start of the test.
    ASSERT_EQ(ControlHardware(HardwareOp::AttachDisplay, 0), 0u);  // detach
    EXPECT_EQ(State().keyStatus & KEYSTATUS_HDMI, 0u);
    EXPECT_EQ(ReadEdid(bus.get(), 0, 0, 128).error, static_cast<DWORD>(ERROR_GEN_FAILURE));
}

// One display sub-system request on channel 1, as a program sends it.
Result DssRequest(HANDLE channel, DWORD code, std::vector<DWORD> args) {
    // The request holds a count and a pointer, not the words themselves. Taking args by value
    // keeps them alive here until the call returns.
    DSS_REQUEST request{1, 0, static_cast<DWORD>(args.size()), args.data()};
    DWORD returned = 0;
    SetLastError(0);
    BOOL ok = DeviceIoControl(channel, code, &request, sizeof request, nullptr, 0, &returned,
                              nullptr);
    return {ok != FALSE, ok ? 0 : GetLastError(), {}};
}

// The expected form of a logged request: the words packed one after another, four bytes each.
Bytes Words(std::vector<DWORD> words) {
    Bytes bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

TEST_F(SimulatedHardware, TheDisplayChannelKeepsItsRequestsArgumentWords) {
    UniqueHandle channel = OpenDevice(u"DSS1:");
    ASSERT_TRUE(channel);
    HardwareReply cleared{};
    ASSERT_EQ(ReadHardwareState(&cleared, nullptr, true), 0u);

    EXPECT_TRUE(DssRequest(channel.get(), IOCTL_DSS_SOURCE_PLANES,
                           {0x46100000, 0x46300000, 0x46380000}).ok);
    EXPECT_TRUE(DssRequest(channel.get(), IOCTL_DSS_PLACE, {0, 0, 1920, 1080}).ok);
    // A request short of its words, or with more than the channel information holds, is refused
    // before it leaves the program.
    EXPECT_EQ(DssRequest(channel.get(), IOCTL_DSS_PLACE, {0, 0}).error,
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DssRequest(channel.get(), IOCTL_DSS_CLEAR, std::vector<DWORD>(90)).error,
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Claims three argument words but gives no pointer to them. The call must fail rather than
    // read through the null.
    DSS_REQUEST noWords{1, 0, 3, nullptr};
    EXPECT_FALSE(DeviceIoControl(channel.get(), IOCTL_DSS_CLEAR, &noWords, sizeof noWords,
                                 nullptr, 0, nullptr, nullptr));

    std::vector<devices::DriverCall> calls;
    HardwareReply state{};
    ASSERT_EQ(ReadHardwareState(&state, &calls), 0u);
    ASSERT_EQ(calls.size(), 3u);  // the refused one reached the driver
    // The log holds the argument words in place of the caller's pointer, which would mean nothing
    // in another process. Three leading words, 1, 0 and the count 3, are followed by the three
    // arguments: six words, 24 bytes.
    EXPECT_EQ(calls[0].input, Words({1, 0, 3, 0x46100000, 0x46300000, 0x46380000}));
    EXPECT_EQ(calls[1].input, Words({1, 0, 4, 0, 0, 1920, 1080}));
}

TEST_F(SimulatedHardware, TheChannelInformationSaysHowTheHdmiOutputRuns) {
    UniqueHandle channel = OpenDevice(u"DSS1:");
    ASSERT_TRUE(channel);
    // The filler 7 marks the words that should come back as written. The first word is set apart
    // because the driver answers it with the state of the output.
    std::vector<DWORD> written(kDssMaxArguments, 7);
    written[0] = kDssConfigUpdate;
    ASSERT_TRUE(DssRequest(channel.get(), IOCTL_DSS_CHANNEL_INFO, written).ok);

    // The format words whose active width is 1920 (HDMI's 1080-line format is interlaced).
    Bytes format1080(kHdmiFormatWordsSize, 0);
    // Two words settle the width: 280 at offset 0, and 2200 at offset 8, shifted up by 12 bits.
    // 2200 - 280 = 1920. The other words stay zero.
    std::memcpy(format1080.data(), Word(280).data(), 4);
    std::memcpy(format1080.data() + 8, Word(2200u << 12).data(), 4);
    struct Case {
        const char* what;
        bool started;
        Bytes format;
        DWORD config;
    };
    // The first row still powers HDMI up but does not start it, so the TV mode bit is shown to
    // follow the start and not the power. The second sends no format words and gets the
    // progressive setting the output has without them.
    const Case kCases[] = {
        {"HDMI off", false, {}, kDssConfigProgressive},
        {"HDMI at 1280x720", true, {}, kDssConfigTvMode | kDssConfigProgressive},
        {"HDMI at 1080i", true, format1080, kDssConfigTvMode},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Ioctl(u"HDM1:", IOCTL_HDMI_POWER_UP, {}, 0).ok);
        if (!c.format.empty()) {
            EXPECT_TRUE(Ioctl(u"HDM1:", IOCTL_HDMI_FORMAT_WORDS, c.format, 0).ok);
        }
        if (c.started) {
            EXPECT_TRUE(Ioctl(u"HDM1:", IOCTL_HDMI_START, {}, 0).ok);
        }
        Result info = Ioctl(u"DSS1:", IOCTL_DSS_CHANNEL_INFO, {}, kDssChannelInfoBytes);
        ASSERT_TRUE(info.ok);
        ASSERT_EQ(info.output.size(), kDssChannelInfoBytes);
        // The update bit written at the top is kept, and the mode bits are worked out at the time
        // of the read. Nothing is written between rows, yet the answer changes.
        EXPECT_EQ(WordAt(info.output, 0), kDssConfigUpdate | c.config);
        // The last word of the record, still the 7 written before the loop: reading the
        // configuration leaves the other settings alone.
        EXPECT_EQ(WordAt(info.output, kDssChannelInfoBytes - 4), 7u);
        // Stops the output too, so the next row begins unstarted and its own start flag decides.
        EXPECT_TRUE(Ioctl(u"HDM1:", IOCTL_HDMI_POWER_DOWN, {}, 0).ok);
    }
}

TEST_F(SimulatedHardware, TheSdCardFolderComesAndGoesWithItsFiles) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(Root()) / "SD Card";
    EXPECT_FALSE(fs::exists(folder));
    // The folder is checked right after the call without waiting, so it must exist by the time
    // ControlHardware returns.
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_SDCARD, 1), 0u);
    ASSERT_TRUE(fs::is_directory(folder));
    // The stream is a temporary, destroyed at the end of the statement. The file is therefore
    // flushed and closed before the card is pulled.
    std::ofstream(folder / "song.mp3") << "music";

    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_SDCARD, 0), 0u);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(State().keyStatus & KEYSTATUS_SDCARD, 0u);

    // Putting the card back must bring the same files, not an empty folder: the contents are kept
    // somewhere while the card is out.
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_SDCARD, 1), 0u);
    std::ifstream kept(folder / "song.mp3");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "music");
    EXPECT_EQ(State().keyStatus & KEYSTATUS_SDCARD, KEYSTATUS_SDCARD);
}

// What a window heard of the card: the event, the record's type and the driver it names.
struct CardNotice {
    WPARAM event;
    DWORD deviceType;
    // A copy of the text, since the record behind lParam is valid just while the message is
    // handled.
    std::u16string name;
    bool operator==(const CardNotice&) const = default;
};
// Global because a window procedure has no other link to the test. It needs no lock: Windows runs
// the procedure on the thread that created the window, the same one that pumps and compares. A
// test must clear it before use.
std::vector<CardNotice> g_cardNotices;

LRESULT CALLBACK CardWatcherProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DEVICECHANGE) {
        const auto* port = reinterpret_cast<const DEV_BROADCAST_PORT*>(lParam);
        // A notice without a record is kept too, with type 0 and an empty name, so it shows up in
        // the comparison instead of crashing the test.
        g_cardNotices.push_back({wParam, port ? port->dbcp_devicetype : 0,
                                 port ? std::u16string(port->dbcp_name) : u""});
        return TRUE;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Waits until at least that many notices have come, or returns false when Eventually gives up.
// More than asked for also counts as success, so the caller must compare the list itself to catch
// extras.
bool PumpUntil(std::size_t notices) {
    return nemar::testing::Eventually([&] {
        MSG msg;
        // Pumping is part of the wait: the window's procedure runs on this thread, and just while
        // the thread looks for messages. Sleeping instead would leave the broadcast undelivered.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        return g_cardNotices.size() >= notices;
    });
}

TEST_F(SimulatedHardware, CardChangesAreBroadcastToEveryTopLevelWindow) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = CardWatcherProc;
    cls.lpszClassName = u"CardWatcher";
    RegisterClassW(&cls);
    // Hidden windows hear it too.
    HWND watcher = CreateWindowExW(0, cls.lpszClassName, u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
    ASSERT_TRUE(watcher);
    // Emptied after the window exists and before the card moves, so the list holds nothing but
    // what this test causes.
    g_cardNotices.clear();

    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_SDCARD, 1), 0u);
    ASSERT_TRUE(PumpUntil(1));
    // Nothing is said when nothing changed: the card is already in.
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_SDCARD, 1), 0u);
    // If the repeated plug above had been announced, the list would hold a second arrival ahead of
    // this removal, and the comparison with exactly two notices would fail.
    ASSERT_EQ(ControlHardware(HardwareOp::Plug, KEYSTATUS_SDCARD, 0), 0u);
    ASSERT_TRUE(PumpUntil(2));
    const std::vector<CardNotice> expected{
        {DBT_DEVICEARRIVAL, DBT_DEVTYP_PORT, u"DSK2:"},
        {DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_PORT, u"DSK2:"},
    };
    EXPECT_EQ(g_cardNotices, expected);
    // A record cannot be posted: its pointer would not travel to another program.
    DEV_BROADCAST_HDR header{sizeof header, DBT_DEVTYP_PORT, 0};
    // The record is well formed, so the refusal is about posting. A posted message is handled
    // after the call returns, when the sender's record may be gone.
    EXPECT_FALSE(PostMessageW(watcher, WM_DEVICECHANGE, DBT_DEVICEARRIVAL,
                              reinterpret_cast<LPARAM>(&header)));
    DestroyWindow(watcher);
}

TEST_F(SimulatedHardware, KernelAndPowerManagerRequestsAreAnsweredAndLogged) {
    HardwareReply cleared{};
    ASSERT_EQ(ReadHardwareState(&cleared, nullptr, true), 0u);

    Bytes request(112);
    std::memcpy(request.data(), "\xE8\x29\x22\x00", 4);
    // Filled with 0xCC so that the zero expected at offset 136 has to be written by the driver.
    Bytes reply(328, 0xCC);
    DWORD returned = 0;
    ASSERT_TRUE(KernelIoControl(IOCTL_HAL_SET_DDI_CLOCK, request.data(), kDdiClockRequestSize,
                                reply.data(), kDdiClockReplySize, &returned));
    EXPECT_EQ(returned, 328u);
    EXPECT_EQ(WordAt(reply, 136), 0u);  // "on"
    // 100 bytes is short of the request's 112. The refused call is logged all the same: it is call
    // 1, which puts the power manager's request at index 2.
    EXPECT_FALSE(
        KernelIoControl(IOCTL_HAL_SET_DDI_CLOCK, request.data(), 100, nullptr, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    EXPECT_EQ(SetDevicePower(const_cast<char16_t*>(u"{98C5250D-C29A-4985-AE5F-AFE5367E5006}\\W"),
                             POWER_NAME, D4),
              static_cast<DWORD>(ERROR_SUCCESS));

    HardwareReply state{};
    std::vector<devices::DriverCall> calls;
    ASSERT_EQ(ReadHardwareState(&state, &calls), 0u);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].device, u"HAL");
    EXPECT_EQ(calls[0].input, request);
    EXPECT_EQ(calls[2].device, u"PM");
    EXPECT_EQ(WordAt(calls[2].input, 0), static_cast<std::uint32_t>(D4));
    // One word for the power state, then the device name in UTF-16 without a terminator: 38
    // characters of braced GUID, the backslash and the W make 40 units of two bytes, 84 bytes in
    // all.
    EXPECT_EQ(calls[2].input.size(), 4 + 2 * 40u);
}

TEST_F(SimulatedHardware, PowerStatusFollowsTheBattery) {
    struct Case {
        std::uint32_t percent;
        bool ac;
        BYTE flag;
    };
    // The rows sit on both sides of each limit: 11 is high and 10 low, 6 is low and 5 critical.
    // Mains power is mixed in to show that the flag depends on the percentage alone: 3 percent on
    // AC is still critical.
    const Case kCases[] = {{100, false, BATTERY_FLAG_HIGH}, {11, false, BATTERY_FLAG_HIGH},
                           {10, true, BATTERY_FLAG_LOW},    {6, false, BATTERY_FLAG_LOW},
                           {5, false, BATTERY_FLAG_CRITICAL}, {3, true, BATTERY_FLAG_CRITICAL},
                           {0, false, BATTERY_FLAG_CRITICAL}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.percent);
        ASSERT_EQ(ControlHardware(HardwareOp::SetBattery, c.percent, c.ac ? 1 : 0), 0u);
        SYSTEM_POWER_STATUS_EX status;
        // Filled with 0xCC so that the zero expected in Reserved1 shows the call wrote that field
        // too.
        std::memset(&status, 0xCC, sizeof status);
        ASSERT_TRUE(GetSystemPowerStatusEx(&status, FALSE));
        EXPECT_EQ(status.BatteryLifePercent, c.percent);
        EXPECT_EQ(status.ACLineStatus, c.ac ? AC_LINE_ONLINE : AC_LINE_OFFLINE);
        EXPECT_EQ(status.BatteryFlag, c.flag);
        EXPECT_EQ(status.Reserved1, 0);
    }
    // One above the 100 that the first row accepts.
    EXPECT_EQ(ControlHardware(HardwareOp::SetBattery, 101), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(GetSystemPowerStatusEx(nullptr, FALSE));
}

}  // namespace
}  // namespace nemar::host::testing
