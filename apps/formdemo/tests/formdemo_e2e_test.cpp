// formdemo on a test device, driven through the panel as a user would (devicectl): typed text
// reaches the focused edit through its subclass, a tap on the notes' scroll-bar arrow and a
// drag of its thumb send their WM_VSCROLL codes, and the panel shows every control drawn. The
// program's debug lines ("formdemo: ...") tell what its handlers heard.
#include "resource.h"

#include <afxwin.h>

#include <nemar/testing.h>
#include <nemar/testing/devicectl.h>
#include <nemar/testing/screenshot.h>
#include <nemar/unique_handle.h>

#include <string>
#include <vector>

namespace {

constexpr char16_t kProgram[] = u"\\Program Files\\NemarApp\\formdemo.exe";

// The form's controls where the program shows them: its view fills a frame at the panel's
// top-left, so the template laid out here in the test process gives the same screen places.
class FormLayout {
public:
    FormLayout() {
        m_owner = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 800, 480, nullptr, nullptr,
                                  nullptr, nullptr);
        m_form = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_FORMDEMO_FORM), m_owner,
                                    [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    }
    ~FormLayout() { DestroyWindow(m_owner); }
    RECT Of(int id) const {
        RECT rect{};
        GetWindowRect(GetDlgItem(m_form, id), &rect);
        return rect;
    }

private:
    HWND m_owner = nullptr;
    HWND m_form = nullptr;
};

class FormDemoE2e : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        for (const char* file : {"Windows/libnemar_platform.so", "Program Files/NemarApp/formdemo.exe"})
            ASSERT_TRUE(InstallFromImage(file)) << file;
    }
    void Devicectl(const std::vector<std::string>& arguments) {
        auto result = nemar::testing::RunDevicectl(Root(), arguments);
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }
    // formdemo's debug lines (without the prefix) that devicehost has kept.
    std::vector<std::string> Heard() {
        auto result = nemar::testing::RunDevicectl(Root(), {"log", "formdemo.exe"});
        std::vector<std::string> lines;
        const std::string marker = "formdemo: ";
        size_t at = 0;
        while ((at = result.output.find(marker, at)) != std::string::npos) {
            at += marker.size();
            const size_t end = result.output.find('\n', at);
            lines.push_back(result.output.substr(at, end - at));
            if (!lines.back().empty() && lines.back().back() == '\r')
                lines.back().pop_back();
        }
        return lines;
    }
    // Waits until the program has logged `line` after the first `from` lines.
    bool HeardAfter(size_t from, const std::string& line) {
        return nemar::testing::Eventually([&] {
            std::vector<std::string> lines = Heard();
            return lines.size() > from &&
                   std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(),
                             line) != lines.end();
        });
    }
};

TEST_F(FormDemoE2e, TypingScrollingAndEveryControlOnThePanel) {
    nemar::UniqueHandle process(StartProgram(kProgram));
    ASSERT_TRUE(process);
    HWND frame = nullptr;
    ASSERT_TRUE(nemar::testing::Eventually(
        [&] { return (frame = FindWindowW(nullptr, u"FORMDEMO")) != nullptr; }));
    ASSERT_TRUE(HeardAfter(0, "EN_SETFOCUS 1001"));  // the name edit has the focus

    // Typed text goes through the subclass's WM_CHAR, then the edit reports the change.
    size_t from = Heard().size();
    Devicectl({"type", "ok"});
    ASSERT_TRUE(HeardAfter(from, "WM_CHAR k"));
    std::vector<std::string> typed = Heard();
    typed.erase(typed.begin(), typed.begin() + static_cast<std::ptrdiff_t>(from));
    EXPECT_EQ(typed, (std::vector<std::string>{"WM_CHAR o", "EN_CHANGE 1001", "WM_CHAR k",
                                               "EN_CHANGE 1001"}));

    // The notes' scroll bar, one pixel inside its border: the down arrow, then the thumb.
    FormLayout layout;
    const RECT notes = layout.Of(IDC_NOTES);
    const int barX = notes.right - 1 - 6;
    from = Heard().size();
    Devicectl({"tap", std::to_string(barX), std::to_string(notes.bottom - 1 - 6)});
    ASSERT_TRUE(HeardAfter(from, "WM_VSCROLL SB_ENDSCROLL"));
    std::vector<std::string> tapped = Heard();
    tapped.erase(tapped.begin(), tapped.begin() + static_cast<std::ptrdiff_t>(from));
    EXPECT_EQ(tapped, (std::vector<std::string>{"WM_VSCROLL SB_LINEDOWN", "WM_VSCROLL SB_ENDSCROLL"}));
    from = Heard().size();
    // The thumb stands for line 1 now, just below the up arrow; dragged past the end it
    // reaches the last first line, 24 lines less the 6 shown.
    Devicectl({"drag", std::to_string(barX), std::to_string(notes.top + 1 + 13 + 10),
               std::to_string(barX), std::to_string(notes.bottom + 40), "--ms", "300"});
    ASSERT_TRUE(HeardAfter(from, "WM_VSCROLL SB_THUMBPOSITION 18"));
    EXPECT_TRUE(HeardAfter(from, "WM_VSCROLL SB_THUMBTRACK 18"));
    EXPECT_TRUE(HeardAfter(from, "WM_VSCROLL SB_ENDSCROLL"));

    // Every control drew: the owner-drawn button's green face, the list view's own background,
    // the highlighted row of the list box and the band the view's OnDraw paints at its foot.
    auto picture = nemar::testing::TakeScreenshot(Root());
    ASSERT_TRUE(picture.has_value());
    const RECT play = layout.Of(IDC_PLAY);
    EXPECT_EQ(picture->At((play.left + play.right) / 2, play.top + 3), 0x00A000u);
    const RECT table = layout.Of(IDC_TABLE);
    EXPECT_EQ(picture->At(table.right - 30, table.bottom - 6), 0xF0F8FFu);
    const RECT list = layout.Of(IDC_LIST);
    EXPECT_EQ(picture->At(list.right - 20, list.top + 4), 0x000080u);
    EXPECT_EQ(picture->At(400, 478), 0x0040A0u);

    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitExit(process.get()), std::optional<DWORD>(0));
}

}  // namespace
