// uikitdemo on a test device, touched as a user would: pointer messages posted to its window
// from this process, and taps on the panel through devicectl. The window title tells what the
// screen did ("uikitdemo: #n text", n counting the commands the screen has had); screenshots
// show it.
#include <nemar/testing.h>
#include <nemar/testing/devicectl.h>
#include <nemar/testing/posted_input.h>
#include <nemar/testing/screenshot.h>
#include <nemar/utf.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using nemar::testing::DeviceTest;
using nemar::testing::Pen;
using nemar::testing::PenStep;

constexpr char16_t kProgram[] = u"\\Program Files\\NemarApp\\uikitdemo.exe";

class UikitDemoE2e : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Windows/libnemar_platform.so"));
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/uikitdemo.exe"));
    }

    HWND Start(nemar::UniqueHandle* process) {
        process->reset(StartProgram(kProgram));
        if (!*process)
            return nullptr;
        return WaitFor([] { return FindWindowW(u"NemarUikitDemo", nullptr); });
    }

    static std::u16string Title(HWND hwnd) {
        WCHAR text[128] = {};
        GetWindowTextW(hwnd, text, 128);
        return text;
    }

    // Polls until `check` gives a non-null value or the long wait has passed.
    template <class Check>
    static auto WaitFor(Check check) -> decltype(check()) {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < nemar::testing::kLongWaitMs) {
            if (auto value = check())
                return value;
            Sleep(10);
        }
        return check();
    }
};

TEST_F(UikitDemoE2e, TouchesReachTheControls) {
    using enum Pen;
    struct Case {
        const char* name;
        std::vector<PenStep> steps;
        const char16_t* title;
    };
    // Play (40, 76) 160 x 56; Disabled (220, 76); radio B at (160, 156); slider thumb at
    // (420, 166) 24 x 36 on a 300-wide track; hotspot (40, 236) 200 x 64.
    const Case kCases[] = {
        {"tap on Play", {{Down, 120, 100}, {Up, 120, 100}}, u"uikitdemo: #2 Play released"},
        {"slide off Play, then tap the hotspot",
         {{Down, 120, 100}, {Move, 120, 310}, {Up, 120, 310}, {Down, 60, 250}, {Up, 60, 250}},
         u"uikitdemo: #3 Hotspot released"},
        {"the disabled button, then the hotspot",
         {{Down, 300, 100}, {Up, 300, 100}, {Down, 60, 250}, {Up, 60, 250}},
         u"uikitdemo: #2 Hotspot released"},
        {"radio B", {{Down, 180, 180}, {Up, 180, 180}}, u"uikitdemo: #1 Radio B"},
        {"drag the slider",
         {{Down, 430, 184}, {Move, 558, 184}, {Up, 558, 184}},
         u"uikitdemo: #2 Slider at 50%"},
        {"double tap on the hotspot",
         {{Down, 60, 250}, {Up, 60, 250}, {DoubleTap, 60, 250}, {Up, 60, 250}},
         u"uikitdemo: #4 Hotspot released"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        nemar::UniqueHandle process;
        HWND window = Start(&process);
        ASSERT_NE(window, nullptr);
        nemar::testing::PostPen(window, c.steps);
        std::u16string expected = c.title;
        bool reached = WaitFor([&] { return Title(window) == expected; });
        EXPECT_TRUE(reached) << nemar::Utf16ToUtf8(Title(window));
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitExit(process.get()), std::optional<DWORD>(0));
    }
}

TEST_F(UikitDemoE2e, PanelTapsPressAndReleaseAndTheScreenshotShowsThem) {
    using nemar::testing::RunDevicectl;
    nemar::UniqueHandle process;
    HWND window = Start(&process);
    ASSERT_NE(window, nullptr);
    struct Case {
        int x, y;
        const char16_t* title;
    };
    // Play, the disabled button (nothing), the Repeat toggle, radio B, the hotspot.
    const Case kCases[] = {
        {120, 100, u"uikitdemo: #2 Play released"},    {300, 100, u"uikitdemo: #2 Play released"},
        {618, 104, u"uikitdemo: #3 Repeat on"},        {188, 184, u"uikitdemo: #4 Radio B"},
        {140, 268, u"uikitdemo: #6 Hotspot released"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "tap " << c.x << "," << c.y);
        auto tap = RunDevicectl(Root(), {"tap", std::to_string(c.x), std::to_string(c.y)});
        ASSERT_EQ(tap.exitCode, 0) << tap.output;
        std::u16string expected = c.title;
        EXPECT_TRUE(WaitFor([&] { return Title(window) == expected; }))
            << nemar::Utf16ToUtf8(Title(window));
    }
    // The screen has painted the last change once the panel shows the new status; the toggle
    // is on (green) and radio B is the one selected (blue dot).
    auto picture = WaitFor([&]() -> std::optional<nemar::testing::Picture> {
        auto read = nemar::testing::TakeScreenshot(Root());
        if (!read || read->width != 800 || read->At(618, 104) != 0x32B45A)
            return std::nullopt;
        return read;
    });
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->At(188, 184), 0x3296F0u);
    EXPECT_NE(picture->At(68, 184), 0x3296F0u);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitExit(process.get()), std::optional<DWORD>(0));
}

TEST_F(UikitDemoE2e, ExitButtonEndsTheProgram) {
    nemar::UniqueHandle process;
    HWND window = Start(&process);
    ASSERT_NE(window, nullptr);
    nemar::testing::PostTap(window, 700, 428);
    EXPECT_EQ(WaitExit(process.get()), std::optional<DWORD>(0));
}

}  // namespace
