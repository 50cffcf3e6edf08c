// Resources embedded in this test program and in a test DLL: lookups by id, name and type,
// strings, bitmaps in three layouts, icons, and the per-module separation.
#include <nemar/testing/temp_device_root.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>

#ifndef NEMAR_TEST_LIBRARY
#error "the build names the test DLL"
#endif

namespace {

// Exercises the resource calls against what is embedded in this test program and, for module
// separation, in a DLL opened with dlopen. A null instance stands for the test program itself,
// except for LoadIconW, where it gives the platform's own icon. Expected values are written out by
// hand, so a change to the embedded resources must be matched here. LoadText turns a string lookup
// into a value that compares directly, with a missing id giving an empty string, and PixelOf reads
// colors back through a temporary memory DC. The last test goes through bitmap files under a
// temporary device root instead of embedded data.
std::u16string LoadText(HINSTANCE instance, UINT id) {
    WCHAR buffer[64];
    int length = LoadStringW(instance, id, buffer, 64);
    return std::u16string(buffer, static_cast<std::size_t>(length));
}

// Ids are spread on purpose: string tables hold blocks of 16, so 1 to 4 share a block, 17 lies in
// the next one and 2000 far away. Id 4 is an empty slot in a block that has other strings, while
// 9999 has no text at all; both must read as empty.
TEST(ResourceTest, StringsByIdWithCopyLimitsAndTheReadOnlyPointer) {
    struct Case {
        UINT id;
        const char16_t* text;
    };
    const Case kCases[] = {
        {1, u"Title"},       {2, u"W\u00E9de"},        {3, u"\uD55C\uAD6D\uC5B4"},
        {17, u"seventeen"},  {2000, u"Error 2000"},    {4, u""},
        {9999, u""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LoadText(nullptr, c.id), c.text);
    }
    // Filled with x so that a missing terminator shows up in the comparison below. Of the nine
    // letters of "seventeen" three fit beside the NUL, and the result counts only those three.
    WCHAR small[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(LoadStringW(nullptr, 17, small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"sev");
    // A buffer size of 0 makes LoadStringW store a pointer to the resource's own characters
    // instead of copying. That text need not end in a NUL, so the returned length 5 must bound the
    // read.
    const WCHAR* direct = nullptr;
    EXPECT_EQ(LoadStringW(nullptr, 1, reinterpret_cast<LPWSTR>(&direct), 0), 5);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(std::u16string(direct, 5), u"Title");
}

TEST(ResourceTest, CustomTypesAndNamedResources) {
    HRSRC skin = FindResourceW(nullptr, MAKEINTRESOURCE(131), u"SKIN");
    ASSERT_NE(skin, nullptr);
    auto* text = static_cast<const WCHAR*>(LockResource(LoadResource(nullptr, skin)));
    // SizeofResource counts bytes, while the script is 16-bit text; the size must be even before
    // it is halved into a character count.
    DWORD size = SizeofResource(nullptr, skin);
    ASSERT_EQ(size % 2, 0u);
    // Read to the size or the first NUL, as the programs do.
    std::u16string script(text, size / 2);
    // Without a NUL, find gives npos and substr keeps the whole text.
    script = script.substr(0, script.find(u'\0'));
    EXPECT_EQ(script, u"1:6|2:4 N|");
    // Type names compare without regard to case, and "#131" names the number.
    EXPECT_EQ(FindResourceW(nullptr, u"#131", u"skin"), skin);
    HRSRC logo = FindResourceW(nullptr, u"logo", RT_RCDATA);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, logo), 6u);  // three 16-bit numbers
}

// A type the module lacks altogether and a name missing within a known type are told apart by the
// error code, not by the null result.
TEST(ResourceTest, MissingResourcesSayWhatIsMissing) {
    struct Case {
        const char* name;
        LPCWSTR resource;
        LPCWSTR type;
        DWORD error;
    };
    const Case kCases[] = {
        {"unknown type", MAKEINTRESOURCE(1), u"NOSUCHTYPE", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"unknown name", MAKEINTRESOURCE(999), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"icon 102 of the set's programs", MAKEINTRESOURCE(102), RT_GROUP_ICON,
         ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a code left by the previous one can't satisfy the check.
        SetLastError(0);
        EXPECT_EQ(FindResourceW(nullptr, c.resource, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCE(999)), nullptr);
}

// GetPixel needs a DC, so the bitmap is selected into a memory DC for one read. The old object
// goes back before the DC is deleted, which leaves the bitmap free to be selected elsewhere or
// deleted by the caller. Row 0 is the top row.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
}

// Whatever depth the resource has, LoadBitmapW must give 32 bits per pixel. Bitmap 101, for one,
// is stored with 8 bits, as the DIB section test shows.
TEST(ResourceTest, BitmapsBecomeThirtyTwoBitDdbs) {
    struct Case {
        WORD id;
        int width, height;
        std::vector<std::pair<POINT, COLORREF>> pixels;
    };
    const Case kCases[] = {
        {101, 2, 2,
         {{{0, 0}, RGB(255, 0, 0)}, {{1, 0}, RGB(0, 255, 0)}, {{0, 1}, RGB(0, 0, 255)},
          {{1, 1}, RGB(255, 255, 255)}}},
        {102, 3, 1, {{{0, 0}, RGB(255, 0, 0)}, {{1, 0}, RGB(0, 255, 0)}, {{2, 0}, RGB(0, 0, 255)}}},
        {103, 2, 1, {{{0, 0}, RGB(255, 0, 0)}, {{1, 0}, RGB(128, 128, 128)}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.id);
        HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCE(c.id));
        ASSERT_NE(bitmap, nullptr);
        BITMAP bm{};
        GetObjectW(bitmap, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, c.width);
        EXPECT_EQ(bm.bmHeight, c.height);
        EXPECT_EQ(bm.bmBitsPixel, 32);
        for (const auto& [point, color] : c.pixels)
            EXPECT_EQ(PixelOf(bitmap, point.x, point.y), color) << point.x << "," << point.y;
        DeleteObject(bitmap);
    }
}

// A 32-bit picture keeps its alpha: AlphaBlend with per-pixel alpha shows the background
// through the half-transparent pixel.
TEST(ResourceTest, ThirtyTwoBitBitmapsKeepTheirAlpha) {
    HBITMAP picture = LoadBitmapW(nullptr, MAKEINTRESOURCE(103));
    ASSERT_NE(picture, nullptr);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSource = SelectObject(source, picture);
    // No initial bits are given, so the target has to be filled before anything is blended onto
    // it.
    HBITMAP target = CreateBitmap(2, 1, 1, 32, nullptr);
    HDC dest = CreateCompatibleDC(nullptr);
    HGDIOBJ oldDest = SelectObject(dest, target);
    RECT all{0, 0, 2, 1};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dest, &all, blue);
    // The constant alpha of 255 leaves the weighting to the per-pixel alpha. AC_SRC_ALPHA expects
    // source colors already multiplied by their alpha.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dest, 0, 0, 2, 1, source, 0, 0, 2, 1, blend));
    EXPECT_EQ(GetPixel(dest, 0, 0), RGB(255, 0, 0));
    // The source pixel is (128, 128, 128) with alpha of about 128. Over blue that gives red 128 +
    // 0 = 128 and blue 128 + 255 * 127 / 255 = 255; the tolerance of 2 leaves room for rounding.
    COLORREF mixed = GetPixel(dest, 1, 0);
    EXPECT_NEAR(GetRValue(mixed), 128, 2);
    EXPECT_NEAR(GetBValue(mixed), 255, 2);
    SelectObject(dest, oldDest);
    SelectObject(source, oldSource);
    DeleteDC(dest);
    DeleteDC(source);
    DeleteObject(blue);
    DeleteObject(target);
    DeleteObject(picture);
}

TEST(ResourceTest, LoadImageKeepsTheLayoutOfADibSection) {
    auto bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, MAKEINTRESOURCE(101), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION ds{};
    // GetObjectW returns the full DIBSECTION size only for a DIB section, so this also proves the
    // kind of bitmap.
    ASSERT_EQ(GetObjectW(bitmap, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
    ASSERT_NE(ds.dsBm.bmBits, nullptr);
    // Rows are stored bottom-up, so the first byte belongs to pixel (0, 1). It is a palette index,
    // not a color, and entry 2 is blue.
    EXPECT_EQ(static_cast<const std::uint8_t*>(ds.dsBm.bmBits)[0], 2);  // bottom-left: blue
    EXPECT_EQ(PixelOf(bitmap, 0, 1), RGB(0, 0, 255));
    DeleteObject(bitmap);
}

TEST(ResourceTest, IconsPickTheSizeAndDrawWithTheirMask) {
    HICON shared = LoadIconW(nullptr, MAKEINTRESOURCE(101));
    EXPECT_NE(shared, nullptr);  // a null instance gives the platform's own icon
    HINSTANCE self = GetModuleHandleW(nullptr);
    HICON big = LoadIconW(self, MAKEINTRESOURCE(101));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(LoadIconW(self, MAKEINTRESOURCE(101)), big);  // shared: the same handle
    // Loaded without LR_SHARED, so this handle belongs to the test and must be destroyed by it.
    auto small = static_cast<HICON>(
        LoadImageW(self, MAKEINTRESOURCE(101), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, big);

    HBITMAP target = CreateBitmap(32, 32, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    RECT all{0, 0, 32, 32};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(DrawIcon(dc, 0, 0, big));
    // The 32x32 image: red where its mask is clear, the background where it is set.
    EXPECT_EQ(GetPixel(dc, 31, 5), RGB(255, 0, 0));
    // Column 0 has its mask bit set, so the white fill must still be there.
    EXPECT_EQ(GetPixel(dc, 0, 5), RGB(255, 255, 255));
    // Width and height 0 without DI_DEFAULTSIZE mean the icon's own size. The 16x16 image
    // therefore covers (15, 15), while (16, 16) keeps the red of the larger icon drawn before.
    ASSERT_TRUE(DrawIconEx(dc, 0, 0, small, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 16, 16), RGB(255, 0, 0));
    EXPECT_FALSE(DrawIcon(dc, 0, 0, reinterpret_cast<HICON>(0x1234)));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
    EXPECT_TRUE(DestroyIcon(small));
    // The first call ended the handle, so a second one must fail.
    EXPECT_FALSE(DestroyIcon(small));
    EXPECT_TRUE(DestroyIcon(big));  // shared icons stay
}

TEST(ResourceTest, EachModuleHasItsOwnResources) {
    void* library = dlopen(NEMAR_TEST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // The handle from dlopen serves directly as the module handle.
    auto module = reinterpret_cast<HMODULE>(library);
    EXPECT_EQ(LoadText(module, 1), u"From the library");
    EXPECT_EQ(LoadText(nullptr, 1), u"Title");
    SetLastError(0);
    // The test program does have SKIN 131, so a null result proves that the lookup doesn't fall
    // back to it.
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCE(131), u"SKIN"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    dlclose(library);
    // Unloaded: its resources are gone with it.
    SetLastError(0);
    // The handle is now only a value to look up. An unknown module gives a different error from a
    // loaded module that lacks the type.
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCE(6), RT_STRING), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
}

TEST(ResourceTest, ShLoadDibitmapReadsBmpFiles) {
    nemar::testing::TempDeviceRoot root("nemar-res");
    ASSERT_FALSE(root.Path().empty());
    std::filesystem::create_directories(root.HostPath("\\NAND"));
    std::filesystem::copy_file(NEMAR_TEST_ART "/rgb24.bmp", root.HostPath("\\NAND\\Theme.bmp"));
    // A file cut short in its pixels.
    std::filesystem::copy_file(NEMAR_TEST_ART "/rgb24.bmp", root.HostPath("\\NAND\\cut.bmp"));
    // The two usual BMP headers take 14 + 40 = 54 bytes, which leaves 6 bytes of pixels.
    std::filesystem::resize_file(root.HostPath("\\NAND\\cut.bmp"), 60);
    // The case differs from the copied Theme.bmp, because device paths must match without regard
    // to it.
    HBITMAP theme = SHLoadDIBitmap(u"\\NAND\\theme.BMP");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(PixelOf(theme, 2, 0), RGB(0, 0, 255));
    DeleteObject(theme);
    SetLastError(0);
    EXPECT_EQ(SHLoadDIBitmap(u"\\NAND\\cut.bmp"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(SHLoadDIBitmap(u"\\NAND\\none.bmp"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
