// The tools' settings store: where the values go, and a missing or mistyped value leaving the
// caller's buffer as it was.
#include "qvevl/afk.h"

#include <nemar/testing/device_test.h>

#include <winreg.h>

namespace {

using QvRegistryTest = nemar::testing::DeviceTest;

TEST_F(QvRegistryTest, ValuesLiveUnderTheToolsKeyOfTheApplication) {
    QvRegistry store;
    store.SetApplication(u"globetime");
    ASSERT_TRUE(store.SetDword(u"City", 7));
    ASSERT_TRUE(store.SetString(u"Home", u"서울"));
    // Read past the store, so that the key path itself is checked; the store's own reads would
    // agree with its writes even under a wrong key.
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\Tools\\globetime", "City"), "dword:00000007");
    DWORD city = 0;
    EXPECT_TRUE(store.GetDword(u"City", &city));
    EXPECT_EQ(city, 7u);
    WCHAR home[16] = {};
    EXPECT_TRUE(store.GetString(u"Home", home, 16));
    EXPECT_EQ(std::u16string(home), u"서울");
}

TEST_F(QvRegistryTest, AMissingOrUnfitValueLeavesTheTargetAlone) {
    QvRegistry store;
    store.SetApplication(u"scribble");
    ASSERT_TRUE(store.SetDword(u"Number", 5));
    ASSERT_TRUE(store.SetString(u"Long", u"0123456789"));
    struct Case {
        const char* name;
        const WCHAR* value;
        DWORD capacity;
    };
    // The text of "Long" has ten characters and needs an eleventh place for its closing zero, so
    // capacity 10 is one short. The buffer itself has 16, so only the capacity passed can cause
    // the refusal.
    const Case kCases[] = {
        {"missing value", u"Nothing", 16},
        {"a DWORD read as text", u"Number", 16},
        {"too long for the buffer", u"Long", 10},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Filled anew for each case, so that a partial write shows up.
        WCHAR buffer[16] = u"keep";
        EXPECT_FALSE(store.GetString(c.value, buffer, c.capacity));
        EXPECT_EQ(std::u16string(buffer), u"keep");
    }
    DWORD number = 99;
    // The mismatch the other way round: text read as a DWORD fails too and leaves the 99.
    EXPECT_FALSE(store.GetDword(u"Long", &number));
    EXPECT_FALSE(store.GetDword(u"Nothing", &number));
    EXPECT_EQ(number, 99u);

    QvRegistry other;
    // Nothing was stored for this application, so the read fails without any of its values to look
    // at.
    other.SetApplication(u"NeverWritten");
    WCHAR buffer[8] = u"keep";
    EXPECT_FALSE(other.GetString(u"Any", buffer, 8));
    EXPECT_EQ(std::u16string(buffer), u"keep");
}

}  // namespace
