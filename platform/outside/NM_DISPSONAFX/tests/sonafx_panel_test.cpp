// The effect panel in a device root, hosted by a recording window: the presets file (built-in
// presets for a missing or damaged one, a round trip, the name kept inside its field), taps and
// keys with the messages the host gets, user presets changed and reset, and what it draws.
#include "panel_layout.h"
#include "panel_object.h"

#include <nemar/testing/dib_dc.h>
#include <nemar/testing/recording_window.h>
#include <nemar/testing/temp_device_root.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace nemar::sonafx;
using sonafx_panel::PanelObject;
using sonafx_panel::PresetStore;

// The device path the store and panel are given; HostFile() spells the same path for the host's
// own file calls, so the two must change together.
constexpr const WCHAR* kFile = u"\\NAND\\Program Files\\NemarApp\\Data\\AUDIO_SXPARAM.dat";
constexpr POINT kOrigin = {445, 0};

class SonafxPanelTest : public ::testing::Test {
protected:
    // Makes the data folder but no presets file, so a panel created in a test starts from the
    // built-in presets unless the test has saved a file first.
    void SetUp() override {
        std::filesystem::create_directories(
            m_root.HostPath("\\NAND\\Program Files\\NemarApp\\Data"));
        m_host = m_class.Create(u"", WS_POPUP, 0, 0, 800, 480);
        ASSERT_NE(m_host, nullptr);
    }
    // Runs after the test body's panels have gone out of scope and before m_class is destroyed, so
    // the window goes before its class.
    void TearDown() override { DestroyWindow(m_host); }

    // The messages the panel posted since the last call, as (message, wParam, lParam).
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> Posted() {
        // The queue is dispatched first because posted messages reach the log only through the
        // window's procedure. A message numbered outside kPanelAsks to kPanelPresetChosen is then
        // dropped, so no expectation on one could be met.
        MSG msg;
        while (PeekMessageW(&msg, m_host, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        std::vector<std::tuple<UINT, WPARAM, LPARAM>> posted;
        for (const auto& r : m_class.log().Take())
            if (r.message >= kPanelAsks && r.message <= kPanelPresetChosen)
                posted.emplace_back(r.message, r.wParam, r.lParam);
        return posted;
    }

    // Sends only the button-up, in host coordinates: x is 445 + 100 = 545, and y is 10 pixels
    // below the top of the row. While the list is shown, the row is the preset's number.
    static void Tap(PanelObject& panel, int listRow, int rowHeight = sonafx_panel::kListRowHeight) {
        int x = kOrigin.x + 100, y = kOrigin.y + sonafx_panel::kRowsTop + listRow * rowHeight + 10;
        panel.WndProc(nullptr, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    std::string HostFile() const {
        return m_root.HostPath("\\NAND\\Program Files\\NemarApp\\Data\\AUDIO_SXPARAM.dat");
    }

    nemar::testing::TempDeviceRoot m_root;
    nemar::testing::RecordingClass m_class{u"SonafxHost"};
    HWND m_host = nullptr;
};

TEST_F(SonafxPanelTest, MissingOrDamagedFilesGiveTheBuiltInPresets) {
    PresetStore store;
    EXPECT_FALSE(store.Load(kFile));
    EXPECT_EQ(store.Current(), kNormalPreset);
    EXPECT_EQ(std::u16string(store.Preset(kNormalPreset).name), u"Normal");

    // Preset 7 and a gain of 5 both differ from the built-in state (preset 4, gain 0), so a load
    // that falls back cannot pass for one that read the file.
    store.SetCurrent(7);
    store.Preset(7).equaliser.words[kEqualiserGainWord] = 5;
    ASSERT_TRUE(store.Save(kFile));
    EXPECT_FALSE(std::filesystem::exists(HostFile() + ".new"));
    std::ifstream in(HostFile(), std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PresetStore read;
    ASSERT_TRUE(read.Load(kFile));
    EXPECT_EQ(read.Current(), 7);
    EXPECT_EQ(read.Preset(7).equaliser.words[kEqualiserGainWord], 5);

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good, magic = good;
    // By the layout in preset_store.h the header takes 12 bytes, so byte 100 lies in the first
    // preset record: size, magic and count stay right and only the hash can tell.
    flipped[100] ^= 1;
    magic[0] = 'X';
    // By that layout a good file has 12 + 9 * 164 + 4 = 1492 bytes; the truncated case has 1483
    // and the longer one 1493.
    const Case cases[] = {{"truncated", good.substr(0, good.size() - 9)},
                          {"a byte changed", flipped},
                          {"another magic", magic},
                          {"a byte more", good + "x"},
                          {"empty", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before Load opens the file.
        std::ofstream(HostFile(), std::ios::binary | std::ios::trunc) << c.bytes;
        PresetStore damaged;
        EXPECT_FALSE(damaged.Load(kFile));
        EXPECT_EQ(damaged.Current(), kNormalPreset);
        EXPECT_EQ(damaged.Preset(7).equaliser.words[kEqualiserGainWord], 0);
    }
}

TEST_F(SonafxPanelTest, APresetNameEndsInsideItsField) {
    PresetStore store;
    // Fills the whole field and leaves no terminator, which the save and load that follow must
    // cope with.
    std::fill(std::begin(store.Preset(8).name), std::end(store.Preset(8).name), u'x');
    store.SetCurrent(8);
    ASSERT_TRUE(store.Save(kFile));
    PanelObject panel;
    ASSERT_EQ(panel.Create(m_host, kOrigin.x, kOrigin.y, kFile), 1);
    SonafxPreset preset{};
    ASSERT_EQ(panel.GetPreset(&preset), 1);
    EXPECT_EQ(preset.number, 8);
    // Building a string from the name reads up to a terminator, so this needs one inside the
    // field: the last character is given up and kPresetNameChars - 1 remain.
    EXPECT_EQ(std::u16string(preset.name), std::u16string(kPresetNameChars - 1, u'x'));
}

TEST_F(SonafxPanelTest, TapsPickPresetsAndUserPresetsChange) {
    PanelObject panel;
    ASSERT_EQ(panel.Create(m_host, kOrigin.x, kOrigin.y, kFile), 1);
    // View 0 is the list, where a tap picks a preset; view 1 shows the values of the current one.
    panel.SetView(0, 4);
    panel.Show();
    Tap(panel, 0);
    EXPECT_EQ(Posted(),
              (std::vector<std::tuple<UINT, WPARAM, LPARAM>>{{kPanelPresetChosen, 0, 0}}));
    SonafxPreset preset{};
    ASSERT_EQ(panel.GetPreset(&preset), 1);
    EXPECT_EQ(std::u16string(preset.name), u"Rock");
    EXPECT_EQ(preset.m3b, 6);

    Tap(panel, 0);  // the current one again: its values
    EXPECT_EQ(Posted(), (std::vector<std::tuple<UINT, WPARAM, LPARAM>>{{kPanelView, 1, 0}}));
    panel.Increase();  // a built-in preset stays as it is
    EXPECT_TRUE(Posted().empty());

    // The second tap on row 0 left the values showing, so the list must come back before a row
    // means a preset again.
    panel.ShowList();
    Tap(panel, 7);
    Tap(panel, 7);
    // Throws away the messages of the two taps (preset 7 chosen, its values opened), so that the
    // next check sees only the value changes.
    Posted();
    panel.Down();
    panel.Down();  // the third band
    panel.Increase();
    panel.Increase();
    // Each step posts its own message, with the preset's number in lParam.
    EXPECT_EQ(Posted(), (std::vector<std::tuple<UINT, WPARAM, LPARAM>>{
                            {kPanelValuesChanged, 0, 7}, {kPanelValuesChanged, 0, 7}}));
    // The first panel is still alive and nothing saved explicitly, so this passes only if each
    // change is written as it is made. Two steps up from 0 give 2, in the third band's word.
    PanelObject again;  // what the file keeps
    ASSERT_EQ(again.Create(m_host, kOrigin.x, kOrigin.y, kFile), 1);
    ASSERT_EQ(again.GetPreset(&preset), 1);
    EXPECT_EQ(preset.number, 7);
    EXPECT_EQ(preset.equaliser.words[kEqualiserGainWord + 2], 2);

    // This only posts the question, with the preset's number in wParam. The values are reset when
    // the host hands the same message back to WndProc.
    panel.ResetPreset();
    EXPECT_EQ(Posted(), (std::vector<std::tuple<UINT, WPARAM, LPARAM>>{{kPanelAsks, 7, 0}}));
    EXPECT_EQ(panel.WndProc(m_host, kPanelAsks, 7, 0), 1);  // the user agreed
    EXPECT_EQ(Posted(),
              (std::vector<std::tuple<UINT, WPARAM, LPARAM>>{{kPanelValuesChanged, 0, 7}}));
    ASSERT_EQ(panel.GetPreset(&preset), 1);
    EXPECT_EQ(preset.equaliser.words[kEqualiserGainWord + 2], 0);
}

TEST_F(SonafxPanelTest, TheCurrentPresetIsDrawnHighlighted) {
    PanelObject panel;
    ASSERT_EQ(panel.Create(m_host, kOrigin.x, kOrigin.y, kFile), 1);
    nemar::testing::DibDc memory(800, 480);
    // Samples one pixel near the row's top left corner, 4 to the right and 3 down.
    auto highlighted = [&](int row) {
        int y = kOrigin.y + sonafx_panel::kRowsTop + row * sonafx_panel::kListRowHeight + 3;
        return memory.At(kOrigin.x + sonafx_panel::kRowLeft + 4, y) ==
               0x3468C4;  // RGB(52, 104, 196) in the DIB's order
    };
    // The device context travels in wParam, so the panel paints into the bitmap and its pixels can
    // be read back.
    panel.WndProc(m_host, WM_PAINT, WPARAM(memory.Dc()), 0);
    EXPECT_FALSE(highlighted(kNormalPreset)) << "hidden: nothing drawn";
    panel.Show();
    panel.WndProc(m_host, WM_PAINT, WPARAM(memory.Dc()), 0);
    EXPECT_TRUE(highlighted(kNormalPreset));
    // The same bitmap is painted again without clearing, so the old row loses its highlight only
    // if the panel paints over it.
    Tap(panel, 2);
    panel.WndProc(m_host, WM_PAINT, WPARAM(memory.Dc()), 0);
    EXPECT_TRUE(highlighted(2));
    EXPECT_FALSE(highlighted(kNormalPreset));
    EXPECT_EQ(memory.At(100, 100), 0u) << "nothing outside the panel";
}

}  // namespace
