// The driver wrappers against recording fakes of the drivers: the bytes each wrapper sends, its
// results and fallbacks when a device is missing or a call fails.
#include "device/device_drivers.h"
#include "device/registry_helpers.h"

#include <nemar/driver_contract.h>
#include <nemar/driver_fake.h>
#include <nemar/testing/temp_device_root.h>
#include <pkfuncs.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using nemar::devices::ScopedDriverFake;
using Bytes = std::vector<BYTE>;

// The value as four bytes, lowest first, as the drivers receive a DWORD: Word(0x1000001) is 01 00
// 00 01.
Bytes Word(DWORD value) {
    return Bytes{BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
}

// A reply for the button driver's read: all zero except the one byte that holds the key and cable
// bits.
Bytes KeyStatus(BYTE bits) {
    Bytes status(kKeyStatusSize, 0);
    status[kKeyStatusBitsAt] = bits;
    return status;
}

// Each row calls one wrapper and compares the payloads recorded under one control code, so a row
// with an empty list proves that the wrapper sent nothing under that code.
TEST(DeviceDriversTest, BrightnessContrastColourAndTvTables) {
    ScopedDriverFake bkl(u"BKL1:");
    ScopedDriverFake tvo(u"TVO1:");
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture and each spells out
        // its own arguments.
        void (*send)();
        DWORD code;
        std::vector<Bytes> inputs;  // empty: nothing sent
    };
    const Case cases[] = {
        {"7968 level 11 clamps", [] { NM_SetLCDBrightness(7968, 11); }, IOCTL_BKL_SET, {Word(54)}},
        {"bit 0x200 table", [] { NM_SetLCDBrightness(4905, 3); }, IOCTL_BKL_SET, {Word(6)}},
        {"5417 table", [] { NM_SetLCDBrightness(5417, 10); }, IOCTL_BKL_SET, {Word(23)}},
        {"others at 0", [] { NM_SetLCDBrightness(4119, 0); }, IOCTL_BKL_SET, {Word(0)}},
        {"negative level", [] { NM_SetLCDBrightness(4119, DWORD(-1)); }, IOCTL_BKL_SET, {Word(42)}},
        {"contrast 21", [] { NM_SetLCDContrast(21); }, IOCTL_BKL_CONTRAST, {}},
        {"contrast 0", [] { NM_SetLCDContrast(0); }, IOCTL_BKL_CONTRAST, {Word(22)}},
        {"colour neutral", [] { NM_SetLCDColor(7, 7, 7); }, IOCTL_BKL_COLOR, {Bytes(24, 0)}},
        {"colour 0/14/7", [] { NM_SetLCDColor(0, 14, 7); }, IOCTL_BKL_COLOR,
         {[] {
             // The payload is three groups of eight bytes. Arguments 0, 14 and 7 give 0x99 in the
             // first, 0x77 in the second and zeros in the last, in line with the all-zero neutral
             // case above.
             Bytes b(24, 0);
             std::memset(b.data(), 0x99, 8);
             std::memset(b.data() + 8, 0x77, 8);
             return b;
         }()}},
        {"colour 15", [] { NM_SetLCDColor(15, 7, 7); }, IOCTL_BKL_COLOR, {}},
        {"tv brightness 0", [] { NM_SetTVOutBrightness(0); }, IOCTL_TVO_SET_BRIGHTNESS, {{0xE7}}},
        {"tv contrast 10", [] { NM_SetTVOutContrast(10); }, IOCTL_TVO_SET_CONTRAST, {{25}}},
        {"tv mode 288", [] { NM_SetTVOutMode288(); }, IOCTL_TVO_SET_MODE, {Word(288)}},
    };
    for (const Case& c : cases) {
        // Both recordings are emptied before each row; otherwise inputs from earlier rows with the
        // same control code would be compared too.
        bkl->Clear();
        tvo->Clear();
        c.send();
        // The upper 16 bits of a control code are its device type. Type 0x0022 selects the TVO1:
        // fake and the rest go to BKL1:, so a new row needs a code that follows this split.
        auto& driver = (c.code & 0xFFFF0000) == 0x00220000 ? *tvo : *bkl;
        EXPECT_EQ(driver.InputsOf(c.code), c.inputs) << c.what;
    }
    // Relies on the mode row being the last in the table: a row added after it would clear the
    // recorded start.
    EXPECT_EQ(tvo->InputsOf(IOCTL_TVO_START).size(), 1u);  // the mode starts the output
}

TEST(DeviceDriversTest, ModelIdFromTheUsbProductId) {
    nemar::testing::TempDeviceRoot root;
    const WCHAR kKey[] = u"Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class";
    // Has to come before any write of idProduct, because GetModelID stores the default itself and
    // the value is missing only once.
    EXPECT_EQ(GetModelID(), 4103u);  // missing: 8707 is written and maps to K1
    DWORD written = 0;
    EXPECT_TRUE(RegReadDWORD(HKEY_LOCAL_MACHINE, kKey, u"idProduct", &written));
    EXPECT_EQ(written, 8707u);

    const std::pair<DWORD, DWORD> table[] = {{8705, 4119}, {8709, 4199}, {8711, 4327},
                                             {8713, 4135}, {8961, 4905}, {9217, 5417},
                                             {9473, 5929}, {9475, 7968}, {1234, 4103}};
    // Each pass overwrites the same value, so GetModelID must read the registry on every call; an
    // answer kept from the first call would fail at 8705. The last row, 1234, shows that an
    // unlisted product gets the same model as a missing value.
    for (auto [product, model] : table) {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kKey, u"idProduct", product);
        EXPECT_EQ(GetModelID(), model) << product;
    }
}

TEST(DeviceDriversTest, SpeakerWordsAndTheirForms) {
    ScopedDriverFake spk(u"SPK1:");
    NM_SetSPDIFOutput(TRUE);
    NM_SetSpeakerMode2();
    audioplayer::NM_SetSpeakerLevel(30);
    audioplayer::NM_SetStereoWidening(99);
    videoplayer::NM_SetStereoWidening(TRUE);
    // The payloads are compared in call order. Level 30 arrives as 0x18 (24) and widening 99 as
    // 0x0F (15), so both are cut to a maximum in the low bits, while the video player's TRUE sends
    // 0x0A.
    EXPECT_EQ(spk->InputsOf(IOCTL_SPK_WRITEDATA),
              (std::vector<Bytes>{Word(0x1000001), Word(2), Word(0x2000018), Word(0x400000F),
                                  Word(0x400000A)}));
    EXPECT_EQ(audioplayer::LastSpeakerLevel(), 24u);

    // First the device opens but the write fails, then it does not open at all; both must give -1.
    spk->SetCallFails(IOCTL_SPK_WRITEDATA, true);
    EXPECT_EQ(NM_SetSpeakerMode(1), -1);
    spk->SetOpenFails(true);
    EXPECT_EQ(audioplayer::NM_SetSpeakerMode(1), -1);
}

TEST(DeviceDriversTest, FallbacksWhenDevicesAreMissingOrFail) {
    // No drivers at all.
    EXPECT_TRUE(NM_GetLCDStatus());
    EXPECT_EQ(NM_GetBootMode(), 1);
    EXPECT_FALSE(NM_GetButtonState(KEYSTATUS_EARPHONE));
    BYTE serial[16];
    // The fill pattern shows that without a driver the caller's buffer keeps its contents.
    std::memset(serial, 0xAB, sizeof serial);
    NM_GetSerialNumber(serial);
    EXPECT_EQ(serial[0], 0xAB);

    ScopedDriverFake pmu(u"PMU1:");
    Bytes params(kSystemParamSize, 0);
    // The serial number fills bytes 80 to 95 of the parameter block, and the two version numbers
    // start at 108 and 112. The other bytes are zero, so a wrong offset shows up in the
    // comparisons.
    for (int i = 0; i < 16; ++i) params[80 + i] = BYTE('A' + i);
    params[108] = 2;
    params[112] = 7;
    pmu->SetOutput(IOCTL_PMU_GET_SYSTEMPARAM, params);
    pmu->SetOutput(IOCTL_PMU_GET_BOOTMODE, {2});
    NM_GetSerialNumber(serial);
    EXPECT_EQ(std::memcmp(serial, "ABCDEFGHIJKLMNOP", 16), 0);
    DWORD major = 0, minor = 0;
    NM_GetBootVersion(&major, &minor);
    EXPECT_EQ(major, 2u);
    EXPECT_EQ(minor, 7u);
    EXPECT_EQ(NM_GetBootMode(), 2);

    ScopedDriverFake bkl(u"BKL1:");
    bkl->SetOutput(IOCTL_BKL_STATUS, Word(0));
    EXPECT_FALSE(NM_GetLCDStatus());
    // A failed status call must answer TRUE, as a missing driver does above, even though the last
    // good reply said off.
    bkl->SetCallFails(IOCTL_BKL_STATUS, true);
    EXPECT_TRUE(NM_GetLCDStatus());
    bkl->SetCallFails(IOCTL_BKL_ON, true);
    EXPECT_FALSE(NM_SetLCDOn());
    EXPECT_TRUE(NM_SetLCDOff());
}

TEST(DeviceDriversTest, CablesCardAndHdmiDetection) {
    ScopedDriverFake btn(u"BTN1:");
    ScopedDriverFake pmu(u"PMU1:");
    btn->SetOutput(IOCTL_BUTTON_READ, KeyStatus(KEYSTATUS_EARPHONE | KEYSTATUS_USB));
    EXPECT_TRUE(NM_IsEarphoneAttached());
    EXPECT_FALSE(NM_IsAVCableAttached());
    // Only one of the two requested bits is set, so this fails if the wrapper accepts any bit
    // instead of requiring all of them.
    EXPECT_FALSE(NM_GetButtonState(KEYSTATUS_EARPHONE | KEYSTATUS_HDMI));

    // No card: five reads, and no wait for the folder.
    btn->Clear();
    NM_WaitForSDCard();
    EXPECT_EQ(btn->InputsOf(IOCTL_BUTTON_READ).size(), 5u);

    // Model without detect power: the cable bit alone.
    btn->SetOutput(IOCTL_BUTTON_READ, KeyStatus(KEYSTATUS_HDMI));
    // 4103 is 0x1007, in which bit 0x08 is clear, so the PMU driver must not be called at all.
    EXPECT_TRUE(NM_CheckHDMICableAttached(4103));
    EXPECT_TRUE(pmu->Calls().empty());
    // With bit 0x08 and no cable, detect power is switched on and off again.
    btn->SetOutput(IOCTL_BUTTON_READ, KeyStatus(0));
    EXPECT_FALSE(NM_CheckHDMICableAttached(0x08));
    EXPECT_EQ(pmu->InputsOf(IOCTL_PMU_SET_HDMIDETECTPOWER),
              (std::vector<Bytes>{Word(1), Word(0)}));

    NM_SetKeyBusy(7);
    // Any nonzero argument is not passed through as it stands: 7 arrives as the single byte 1.
    EXPECT_EQ(btn->InputsOf(IOCTL_BTN_SET_BUSY), (std::vector<Bytes>{{1}}));
}

TEST(DeviceDriversTest, WiFiPowerAndTheDisplayClock) {
    ScopedDriverFake pmu(u"PMU1:");
    ScopedDriverFake pm(u"PM");
    ScopedDriverFake hal(u"HAL");
    NM_SetWiFiPowerOn();
    NM_SetWiFiPowerOff();
    EXPECT_EQ(pmu->InputsOf(IOCTL_PMU_SET_WIFI), (std::vector<Bytes>{Word(1), Word(0)}));
    auto requests = pm->Calls();
    ASSERT_EQ(requests.size(), 4u);
    // Each WiFi call makes two power requests: -1 then 0 when switching on, -1 then 4 when
    // switching off.
    const int expectedStates[] = {-1, 0, -1, 4};
    for (size_t i = 0; i < 4; ++i) {
        std::int32_t state;
        std::memcpy(&state, requests[i].input.data(), 4);
        EXPECT_EQ(state, expectedStates[i]);
    }
    // The device name follows the 4-byte state and runs to the end of the request. A terminator
    // sent along would make the string one unit longer and fail the comparison.
    std::u16string name(reinterpret_cast<const char16_t*>(requests[0].input.data() + 4),
                        (requests[0].input.size() - 4) / 2);
    EXPECT_EQ(name, u"{98C5250D-C29A-4985-AE5F-AFE5367E5006}\\AR6K_SD1");

    NM_SetDDIClockForHDMI(TRUE);
    auto clocks = hal->InputsOf(IOCTL_HAL_SET_DDI_CLOCK);
    // One call sends two requests, each starting with its own subcode: the flag is read at byte 72
    // of the first and the clock at byte 84 of the second.
    ASSERT_EQ(clocks.size(), 2u);
    DWORD sub0, sub1, clock, flag;
    std::memcpy(&sub0, clocks[0].data(), 4);
    std::memcpy(&sub1, clocks[1].data(), 4);
    std::memcpy(&flag, clocks[0].data() + 72, 4);
    std::memcpy(&clock, clocks[1].data() + 84, 4);
    EXPECT_EQ(sub0, 0x2229E8u);
    EXPECT_EQ(sub1, 0x2229C4u);
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(clock, 3600000u);
    EXPECT_EQ(clocks[0].size(), 112u);
}

}  // namespace
