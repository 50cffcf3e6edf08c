// listdemo on a test device, touched through the panel as a user would (devicectl): a tap
// browses \NAND\Media, a drag scrolls the list, a text file chosen there is paged. The window
// title tells what the panels show; screenshots show that they drew it.
#include <nemar/testing.h>
#include <nemar/testing/devicectl.h>
#include <nemar/testing/screenshot.h>
#include <nemar/unique_handle.h>
#include <nemar/utf.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr char16_t kProgram[] = u"\\Program Files\\NemarApp\\listdemo.exe";
constexpr int kListX = 560;
int RowY(int row) {
    return 40 + row * 44 + 22;
}

class ListDemoE2e : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        for (const char* file :
             {"Windows/libnemar_platform.so", "Program Files/NemarApp/listdemo.exe",
              "Program Files/NemarApp/NM_LIST.dll", "Program Files/NemarApp/NM_TEXTVIEW.dll"})
            ASSERT_TRUE(InstallFromImage(file)) << file;
        std::string story;
        for (int i = 0; i < 300; ++i)
            story += "Line " + std::to_string(i) + " of the story.\n";
        File(u"\\NAND\\Media\\Docs\\Story.txt", story);
        for (int i = 0; i < 30; ++i) {
            std::string name = "song" + std::to_string(100 + i) + ".mp3";
            File(u"\\NAND\\Media\\Many\\" + std::u16string(name.begin(), name.end()), "x");
        }
    }

    void File(const std::u16string& path, const std::string& bytes) {
        std::u16string folder = path.substr(0, path.find_last_of(u'\\'));
        CreateDirectoryW(u"\\NAND", nullptr);
        CreateDirectoryW(u"\\NAND\\Media", nullptr);
        CreateDirectoryW(folder.c_str(), nullptr);
        HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }

    static std::u16string Title(HWND hwnd) {
        WCHAR text[256] = {};
        GetWindowTextW(hwnd, text, 256);
        return text;
    }

    void Devicectl(const std::vector<std::string>& arguments) {
        auto result = nemar::testing::RunDevicectl(Root(), arguments);
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }
    void Tap(int x, int y) { Devicectl({"tap", std::to_string(x), std::to_string(y)}); }

    // Waits until the title starts with `expected`.
    static bool TitleStarts(HWND window, const std::u16string& expected) {
        return nemar::testing::Eventually([&] { return Title(window).rfind(expected, 0) == 0; });
    }
};

TEST_F(ListDemoE2e, TapsBrowseMediaAndPageAText) {
    nemar::UniqueHandle process(StartProgram(kProgram));
    ASSERT_TRUE(process);
    HWND window = nullptr;
    ASSERT_TRUE(nemar::testing::Eventually(
        [&] { return (window = FindWindowW(u"NemarListDemo", nullptr)) != nullptr; }));
    ASSERT_TRUE(TitleStarts(window, u"listdemo: \\NAND\\Media | Docs | "))
        << nemar::Utf16ToUtf8(Title(window));

    Tap(kListX, RowY(0));  // Docs is current: the tap enters it
    ASSERT_TRUE(TitleStarts(window, u"listdemo: \\NAND\\Media\\Docs | Story.txt | "))
        << nemar::Utf16ToUtf8(Title(window));
    Tap(kListX, RowY(0));  // Story.txt is current: the tap opens it in the text view
    ASSERT_TRUE(TitleStarts(window, u"listdemo: \\NAND\\Media\\Docs | Story.txt | Story.txt @0"))
        << nemar::Utf16ToUtf8(Title(window));
    Tap(200, 400);  // the text's lower half: the next page
    ASSERT_TRUE(nemar::testing::Eventually([&] {
        std::u16string title = Title(window);
        return title.find(u"Story.txt @") != std::u16string::npos &&
               title.find(u"Story.txt @0") == std::u16string::npos;
    })) << nemar::Utf16ToUtf8(Title(window));

    // The text view drew dark text on its light page; the list its title bar.
    auto picture = nemar::testing::TakeScreenshot(Root());
    ASSERT_TRUE(picture.has_value());
    int dark = 0;
    for (int y = 10; y < 440; y += 2)
        for (int x = 10; x < 430; x += 2)
            dark += (picture->At(x, y) & 0x808080) == 0;
    EXPECT_GT(dark, 100);
    EXPECT_EQ(picture->At(300, 445 - 440), 0xF4F4F4u) << "the page's background";

    // Back up, into Many (30 songs), and a drag up by about six rows scrolls the list: a tap
    // on the top row then takes the seventh song.
    Tap(kListX, 20);
    ASSERT_TRUE(TitleStarts(window, u"listdemo: \\NAND\\Media | Docs | "))
        << nemar::Utf16ToUtf8(Title(window));
    Tap(kListX, RowY(1));
    Tap(kListX, RowY(1));
    ASSERT_TRUE(TitleStarts(window, u"listdemo: \\NAND\\Media\\Many | song100.mp3 | "))
        << nemar::Utf16ToUtf8(Title(window));
    Devicectl(
        {"drag", std::to_string(kListX), "400", std::to_string(kListX), "136", "--ms", "300"});
    Tap(kListX, RowY(0));
    EXPECT_TRUE(TitleStarts(window, u"listdemo: \\NAND\\Media\\Many | song106.mp3 | "))
        << nemar::Utf16ToUtf8(Title(window));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitExit(process.get()), std::optional<DWORD>(0));
}

}  // namespace
