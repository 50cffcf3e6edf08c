// The Linux libraries behind the registry and GDI are mapped on their first call, not with the
// platform library at the program's start, and calls through the first-call path give what the
// library gives.
#include <nemar/testing/dib_dc.h>
#include <nemar/testing/temp_device_root.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool Mapped(const char* soname) {
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// The libraries the platform library names in its dynamic section (what the loader maps with
// it at every program's start).
std::vector<std::string> PlatformLibraryNeeds() {
    std::vector<std::string> needed;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libnemar_platform.so"))
                return 0;
            auto* out = static_cast<std::vector<std::string>*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type != PT_DYNAMIC)
                    continue;
                auto* dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr +
                                                                   info->dlpi_phdr[i].p_vaddr);
                ElfW(Addr) strings = 0;
                for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
                    if (entry->d_tag == DT_STRTAB)
                        strings = entry->d_un.d_ptr;
                }
                // The loader has usually turned the table's address absolute; else it is
                // relative to the load address.
                if (strings < info->dlpi_addr)
                    strings += info->dlpi_addr;
                for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
                    if (entry->d_tag == DT_NEEDED)
                        out->push_back(reinterpret_cast<const char*>(strings) + entry->d_un.d_val);
                }
            }
            return 1;
        },
        &needed);
    return needed;
}

// The platform library does not name SQLite, pixman or FreeType; the first registry, drawing
// and text calls map them, and their results are those of the plain calls: the value read
// back, the filled pixels, the text's extent.
TEST(LazyLibrary, EachLibraryIsMappedByTheFirstCallThatNeedsIt) {
    const std::vector<std::string> needed = PlatformLibraryNeeds();
    ASSERT_FALSE(needed.empty());
    for (const char* soname : {"libsqlite3.so.0", "libpixman-1.so.0", "libfreetype.so.6"}) {
        EXPECT_EQ(std::find(needed.begin(), needed.end(), soname), needed.end()) << soname;
    }
    nemar::testing::TempDeviceRoot root;

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\LazyTest", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD written = 0x12345678, read = 0, size = sizeof read, type = 0;
    EXPECT_EQ(RegSetValueExW(key, u"Value", 0, REG_DWORD, reinterpret_cast<BYTE*>(&written),
                             sizeof written),
              ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, u"Value", nullptr, &type, reinterpret_cast<BYTE*>(&read),
                               &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(read, written);
    EXPECT_TRUE(Mapped("libsqlite3.so.0"));

    nemar::testing::DibDc dib(8, 8, 0x000000);
    HBRUSH brush = CreateSolidBrush(RGB(0x10, 0x20, 0x30));
    RECT rect{2, 2, 6, 6};
    EXPECT_NE(FillRect(dib.Dc(), &rect, brush), 0);
    DeleteObject(brush);
    EXPECT_EQ(dib.At(3, 3), 0x102030u);
    EXPECT_EQ(dib.At(1, 1), 0x000000u);
    EXPECT_TRUE(Mapped("libpixman-1.so.0"));

    SIZE extent{};
    EXPECT_TRUE(GetTextExtentPoint32W(dib.Dc(), u"Wm", 2, &extent));
    EXPECT_GT(extent.cx, 0);
    EXPECT_GT(extent.cy, 0);
    EXPECT_TRUE(Mapped("libfreetype.so.6"));
}

}  // namespace
