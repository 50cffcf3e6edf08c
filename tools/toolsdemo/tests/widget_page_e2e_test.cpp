// toolsdemo's widget page on a test device, driven with devicectl taps as a user would: a
// popup entry, a drop-down entry and a sheet's second tab and OK chosen on the panel, a ".dmo"
// file planted in "\NAND" opened through the chooser, and the next start reopening it at the
// slider's place. Each screen is saved as a PNG under the test's root for a look.
#include <nemar/testing/device_test.h>
#include <nemar/testing/devicectl.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/panel_probe.h>
#include <nemar/testing/screenshot.h>

#include <windows.h>

#include <string>

namespace {

using nemar::testing::RunDevicectl;

constexpr WCHAR kSettings[] = u"NEMAR\\CONFIG\\Tools\\toolsdemo";

class WidgetPageTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Windows/QvEvl.dll"));
        ASSERT_TRUE(InstallFromImage("NAND/Program Files/Tools/toolsdemo.exe"));
    }
    void TearDown() override {
        Stop();
        DeviceTest::TearDown();
    }
    void Start() {
        m_process = StartProgram(u"\\NAND\\Program Files\\Tools\\toolsdemo.exe");
        ASSERT_NE(m_process, nullptr);
        ASSERT_TRUE(nemar::testing::Eventually(
            [] { return FindWindowW(nullptr, u"toolsdemo") != nullptr; }));
    }
    void Stop() {
        if (!m_process)
            return;
        PostMessageW(FindWindowW(nullptr, u"toolsdemo"), WM_CLOSE, 0, 0);
        if (WaitExit(m_process) != 0)
            TerminateProcess(m_process, 1);
        CloseHandle(m_process);
        m_process = nullptr;
    }
    void Tap(int x, int y) {
        ASSERT_EQ(RunDevicectl(Root(), {"tap", std::to_string(x), std::to_string(y)}).exitCode, 0);
    }
    // Waits until the panel shows `rgb` at x, y, then saves the screen as `name`.
    void WaitForScreen(int x, int y, std::uint32_t rgb, const std::string& name) {
        EXPECT_TRUE(nemar::testing::PanelShows(Root(), {{x, y, rgb}})) << name;
        RunDevicectl(Root(), {"screenshot", Root() + "/" + name});
    }
    std::u16string Status() {
        WCHAR text[MAX_PATH] = u"";
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettings, 0, 0, &key) == ERROR_SUCCESS) {
            DWORD size = sizeof(text);
            RegQueryValueExW(key, u"Status", nullptr, nullptr, reinterpret_cast<BYTE*>(text),
                             &size);
            RegCloseKey(key);
        }
        return text;
    }
    bool StatusBecomes(const std::u16string& expected) {
        return nemar::testing::Eventually([&] { return Status() == expected; });
    }
    HANDLE m_process = nullptr;
};

// Rows the chooser shows in "\NAND" before the demo's file: "..", then the folders.
int RowOfPlantedFile() {
    int folders = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\NAND\\*", &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::u16string name = data.cFileName;
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != u"." && name != u"..")
                ++folders;
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    return 1 + folders;
}

TEST_F(WidgetPageTest, TapsChooseEntriesAndTheChosenFileReopensAtTheNextStart) {
    HANDLE file =
        CreateFileW(u"\\NAND\\demo.dmo", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    Start();
    WaitForScreen(400, 28, 0x1A3153, "page.png");  // the title bar's gradient at mid height

    // The drop-down opens under its box; its third row is "Entry 3".
    Tap(150, 96);
    WaitForScreen(150, 180, 0xE6E6E6, "dropdown.png");
    Tap(150, 117 + 2 * 40 + 20);
    EXPECT_TRUE(StatusBecomes(u"List: Entry 3"));

    // The popup opens above the Menu button; "Home" heads the second row of its right column.
    Tap(240, 436);
    WaitForScreen(300, 300, 0xF0F0F0, "popup.png");
    Tap(300, 327);
    EXPECT_TRUE(StatusBecomes(u"Menu: Home"));

    // The sheet: the second tab, then OK.
    Tap(380, 436);
    WaitForScreen(780, 100, 0x0F1C2E, "sheet.png");
    Tap(500, 90);
    Tap(592, 446);
    EXPECT_TRUE(StatusBecomes(u"Sheet: OK"));

    // The chooser starts in "\NAND"; the planted file follows the folders.
    int row = RowOfPlantedFile();
    ASSERT_LT(row, 8) << "the file must be on the chooser's first screen";
    Tap(100, 436);
    WaitForScreen(400, 100, 0x0F1822, "chooser.png");
    Tap(100, 56 + row * 48 + 24);
    EXPECT_TRUE(StatusBecomes(u"Opened \\NAND\\demo.dmo"));
    // The slider stands for the page: a tap right of its thumb moves it a page (5) on.
    Tap(500, 370);
    Stop();

    Start();
    EXPECT_TRUE(StatusBecomes(u"Opened \\NAND\\demo.dmo"));
    // Page 5 of 20 on a 680-pixel slider with a 40-pixel thumb: the thumb at x 200..240.
    WaitForScreen(220, 370, 0xE6EDF7, "reopened.png");
}

}  // namespace
