// The viewer's settings rows: what reading makes of stored values, the steps of each row and
// what a step and a reset write.
#include "viewer_settings.h"

#include "device/registry_helpers.h"

#include <nemar/testing/device_test.h>

#include <gtest/gtest.h>

namespace pictora {
namespace {

// Drives a ViewerSettings object against the test device's registry: a test stores values or
// starts with none, calls Read, Step or ResetDefaults, and checks both the row's value in the
// object and the text the registry then holds. The constructor's flag decides whether the stereo
// rows take part, which also decides who may touch Set3D. The two functions that choose the next
// shorter or longer slide interval need no device and are checked as a table.
constexpr char kImageKey[] = "HKLM\\NEMAR\\CONFIG\\Image";

class ViewerSettingsTest : public nemar::testing::DeviceTest {
protected:
    static void Store(const WCHAR* key, const WCHAR* name, DWORD value) {
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, key, name, value);
    }
};

// A value between two stops goes to its nearest neighbour on the side of the step: 7000 gives 5000
// or 10000. The ends wrap, so shorter from 1000 is 60000 and longer from 60000 is 1000.
TEST(SlideIntervalSteps, MoveBetweenTheStopsAndWrapAround) {
    struct Case {
        DWORD from, shorter, longer;
    } cases[] = {
        {1000, 60000, 2000}, {2000, 1000, 3000},    {4000, 3000, 5000},    {5000, 4000, 10000},
        {7000, 5000, 10000}, {15000, 10000, 20000}, {30000, 20000, 60000}, {60000, 30000, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShorterInterval(c.from), c.shorter) << c.from;
        EXPECT_EQ(LongerInterval(c.from), c.longer) << c.from;
    }
}

TEST_F(ViewerSettingsTest, StoredValuesOutOfRangeReadAsDefaults) {
    Store(kImageSettingsKey, u"SlideShow Timer", 7000);
    Store(kImageSettingsKey, u"DivideImage", 5);
    Store(kDisplaySettingsKey, u"LCD Brightness", 0);
    Store(kDisplaySettingsKey, u"LCD Brightness 3D", 11);
    ViewerSettings settings(true);
    settings.Read();
    EXPECT_EQ(settings.Value(SettingRow::kSlideInterval), 7000u);  // kept: the steps go on from it
    EXPECT_EQ(settings.Value(SettingRow::kDivideImage), 0u);
    EXPECT_EQ(settings.Value(SettingRow::kBrightness), 7u);
    EXPECT_EQ(settings.Value(SettingRow::kBrightness3D), 9u);
    // Unlike 7000, a stored zero is not kept as an interval: reading replaces it with 2000.
    Store(kImageSettingsKey, u"SlideShow Timer", 0);
    settings.Read();
    EXPECT_EQ(settings.Value(SettingRow::kSlideInterval), 2000u);
}

TEST_F(ViewerSettingsTest, StepsWriteTheirRowAtOnce) {
    ViewerSettings settings(true);
    // A step back from the default 0 wraps to 2, the row's last value. No Read has run before it.
    EXPECT_EQ(settings.Step(SettingRow::kDivideImage, false), 2u);
    EXPECT_EQ(RegRead(kImageKey, "DivideImage"), "dword:00000002");
    EXPECT_EQ(settings.Step(SettingRow::kExif, true), 1u);
    EXPECT_EQ(RegRead(kImageKey, "Exif"), "dword:00000001");
    EXPECT_EQ(settings.Step(SettingRow::kStereo, true), 1u);
    EXPECT_EQ(settings.Step(SettingRow::kStereoOrder, true), 1u);
    // Both stereo rows share one registry value, stereo as bit 0 and the order as bit 1, so two
    // rows at 1 are stored as 1 | 2 = 3.
    EXPECT_EQ(RegRead(kImageKey, "Set3D"), "dword:00000003");
    // The brightness levels stop at 1 and 10 and are not written here.
    settings.SetBrightness(1, true);
    EXPECT_EQ(settings.Step(SettingRow::kBrightness, false), 1u);
    settings.SetBrightness(10, false);
    EXPECT_EQ(settings.Step(SettingRow::kBrightness3D, true), 10u);
    EXPECT_FALSE(RegRead("HKLM\\NEMAR\\CONFIG\\Display", "LCD Brightness").has_value());

    settings.ResetDefaults();
    // 0x7d0 is 2000, the same default that reading falls back to.
    EXPECT_EQ(RegRead(kImageKey, "SlideShow Timer"), "dword:000007d0");
    EXPECT_EQ(RegRead(kImageKey, "DivideImage"), "dword:00000000");
    EXPECT_EQ(RegRead(kImageKey, "Set3D"), "dword:00000000");
    // The step test left this level at 10, so 9 shows that the reset also reaches rows it is not
    // seen to write.
    EXPECT_EQ(settings.Value(SettingRow::kBrightness3D), 9u);
}

TEST_F(ViewerSettingsTest, WithoutTheStereoRowsSet3DIsNeitherReadNorWritten) {
    Store(kImageSettingsKey, u"Set3D", 3);
    ViewerSettings settings(false);
    settings.Read();
    EXPECT_EQ(settings.Get3DState(), 0u);
    settings.ResetDefaults();
    // The stored 3 survives the reset. With the stereo rows on, the same call writes 0 here.
    EXPECT_EQ(RegRead(kImageKey, "Set3D"), "dword:00000003");
}

}  // namespace
}  // namespace pictora
