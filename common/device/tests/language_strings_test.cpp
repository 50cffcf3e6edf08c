// The language-library holder and the message-box holders on a device root that carries the
// built stand-ins, as a program of the set uses them.
#include "device/language_strings.h"

#include "../../../platform/registry/tests/temp_device_root.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class LanguageStringsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path image = fs::path(std::getenv("NEMAR_IMAGE_DIR")) / "Program Files" / "NemarApp";
        fs::path target = fs::path(m_root.Path()) / "Program Files" / "NemarApp";
        fs::create_directories(target);
        for (const char* name : {"NM_RSCENG.dll", "NM_RSCKOR.dll"}) {
            fs::copy_file(image / name, target / name);
        }
    }

    nemar::testing_support::TempDeviceRoot m_root;
};

TEST_F(LanguageStringsTest, StringDllLoadsByLanguage) {
    StringDll strings;
    ASSERT_TRUE(strings.Load(9, 1));
    EXPECT_EQ(strings.Primary(), 9);
    EXPECT_EQ(strings.Sub(), 1);
    EXPECT_EQ(std::u16string(strings.GetString(0)), u"English");

    ASSERT_TRUE(strings.Load(18, 1));  // the English library is freed first
    EXPECT_EQ(strings.Primary(), 18);
    EXPECT_EQ(std::u16string(strings.GetString(0)), u"\uD55C\uAD6D\uC5B4");

    EXPECT_FALSE(strings.Load(12, 1));  // French: no library
    EXPECT_EQ(strings.GetString(0), nullptr);
    EXPECT_FALSE(strings.Unload());
    EXPECT_FALSE(strings.Load(7, 1));  // German is not on this device
}

}  // namespace
