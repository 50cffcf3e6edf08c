// The ANSI code page comes from the device's registry, is read at first use, and is read again
// when the process is pointed at another device; anything malformed falls back to 1252.
#include "tests/registry_values.h"

#include <nemar/testing/temp_device_root.h>

#include <winnls.h>

#include <gtest/gtest.h>

#include <memory>

namespace nemar::kernel::testing {
namespace {

constexpr const char16_t* kCodePageKey = u"System\\CurrentControlSet\\Control\\Nls\\CodePage";

TEST(LocaleSettings, AnsiCodePageFromTheRegistry) {
    struct Case {
        const char* name;
        DWORD type;
        std::u16string text;
        UINT expected;
    };
    const Case kCases[] = {
        {"Korean", REG_SZ, u"949", 949},
        {"Russian", REG_SZ, u"1251", 1251},
        {"not a number", REG_SZ, u"abc", 1252},
        {"empty", REG_SZ, u"", 1252},
        {"unknown page", REG_SZ, u"12345", 1252},
        {"too long", REG_SZ, u"000000000000000000000949", 1252},
        {"wrong type", REG_BINARY, u"949", 1252},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        nemar::testing::TempDeviceRoot root;
        SetMachineValue(kCodePageKey, u"ACP", c.type, c.text.c_str(),
                        static_cast<DWORD>((c.text.size() + 1) * sizeof(char16_t)));
        EXPECT_EQ(GetACP(), c.expected);
    }
}

TEST(LocaleSettings, ReadAgainForAnotherDevice) {
    auto korean = std::make_unique<nemar::testing::TempDeviceRoot>();
    SetMachineString(kCodePageKey, u"ACP", u"949");
    EXPECT_EQ(GetACP(), 949u);
    EXPECT_EQ(GetOEMCP(), 949u);
    korean.reset();

    nemar::testing::TempDeviceRoot plain;  // no value at all
    EXPECT_EQ(GetACP(), 1252u);
}

}  // namespace
}  // namespace nemar::kernel::testing
