// The audio player's build of the kit: its simpler hit test, hidden controls that are drawn,
// and the store operations it adds.
#include "skin/skin_draw.h"
#include "skin/skin_store.h"

#include "skin/skin_view.h"
#include "skin_test_support.h"

#include "device/language_strings.h"
#include "device/registry_helpers.h"

#include <nemar/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace skin;
using skin::testing::AddLine;

LPARAM Point(int x, int y) {
    return MAKELPARAM(x, y);
}

// Gives each test an audio player store and a base view, which becomes the current view just by
// being constructed.
class SkinAudioBuildTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_view.SetCurrentPage(1);
        m_store.SetBuild(SkinKitBuild::AudioPlayer);
    }
    // Lines go straight into the visible list in the order of the calls, which is what lets the
    // tests address controls as Visible()[n].
    void Add(std::u16string_view line) { AddLine(m_store, line, true); }

    CSkinView m_view;
    CSkinStore m_store;
};

// Area 999 is added last and covers the whole 100x60 surface, so it answers wherever no earlier
// control takes or stops the touch.
TEST_F(SkinAudioBuildTest, HitTest) {
    Add(u"1:1|2:1 N|3:80 40 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:63|10:D|");
    Add(u"1:1|2:0 N|3:0 0 40 40|4:0 0|5:-1|6:-1|7:-1|8:R 100|9:1000|10:U|");
    Add(u"1:1|2:0 F|3:60 0 10 10|4:0 0|5:1 1 1|6:-1|7:-1|8:-1|9:61|10:B|");
    Add(u"1:1|2:1 N|3:40 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:40|10:U|");
    Add(u"1:1|2:1 N|3:40 20 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:42|10:U|");
    Add(u"1:1|2:0 N|3:0 0 100 60|4:0 0|5:-1|6:-1|7:-1|8:R 100|9:999|10:B|");

    struct Case {
        int x, y;
        int id;
    };
    // Fill 61 covers x 60 to 69 and y 0 to 9: (69, 9) is its last pixel and (70, 5) already falls
    // through to 999.
    const Case kCases[] = {
        {85, 45, 999},  // role "D" is drawn but never hit
        {5, 5, 999},    // a touch area with id 1000 or above is never hit
        {65, 5, 61},    // a fill is hit as left, top, width, height; "B" excludes nothing
        {69, 9, 61},   {70, 5, 999},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(m_store.HitTest(WM_LBUTTONDOWN, Point(c.x, c.y)), c.id);
    }
    // The point lies on button 40, yet a message that is neither press nor release hits nothing.
    EXPECT_EQ(m_store.HitTest(WM_MOUSEMOVE, Point(45, 5)), -1);

    // Releases count where they come up, and only over the pressed button.
    EXPECT_EQ(m_store.HitTest(WM_LBUTTONDOWN, Point(45, 5)), 40);
    // Button 42 lies here above area 999. The answer is -1 and not 999, so a button that is not
    // pressed ends the search on release.
    EXPECT_EQ(m_store.HitTest(WM_LBUTTONUP, Point(45, 25)), -1);  // another, not pressed
    EXPECT_EQ(m_store.HitTest(WM_LBUTTONUP, Point(45, 5)), 40);
    // Index 3 is button 40, the fourth line added; its state is set back by hand before the next
    // press.
    m_store.Visible()[3].state = kStateUp;
    EXPECT_EQ(m_store.HitTest(WM_LBUTTONDOWN, Point(45, 5)), 40);
    EXPECT_EQ(m_store.HitTest(WM_LBUTTONUP, Point(95, 55)), 999);  // slid off onto the area
    // A disabled button is pressed again whatever its state.
    m_store.Visible()[3].state = kStateDisabled;
    // The kit's own hit test answers -1 over a disabled button instead.
    EXPECT_EQ(m_store.HitTest(WM_LBUTTONDOWN, Point(45, 5)), 40);
}

TEST_F(SkinAudioBuildTest, HiddenControlsAreDrawnInThisBuildOnly) {
    Add(u"1:1|2:0 F|3:0 0 10 10|4:0 0|5:255 0 0|6:-1|7:-1|8:-1|9:5|10:D|");
    // The line is parsed once and drawn under both builds, so the build is looked up at drawing
    // time and not fixed when the control is added.
    for (SkinKitBuild build : {SkinKitBuild::AudioPlayer, SkinKitBuild::Kit}) {
        m_store.SetBuild(build);
        CSkinStore::Current();
        // A new target for each pass keeps the red of the first from showing in the second.
        skin::testing::PixelDc target(20, 20, skin::testing::kBackdrop);
        DrawSkinControl(target.Dc(), target.Dc(), m_store.Visible()[0], nullptr, nullptr);
        EXPECT_EQ(target.At(5, 5), build == SkinKitBuild::AudioPlayer ? skin::testing::kRed
                                                                      : skin::testing::kBackdrop);
    }
}

// "85 27 360 1" is a one-pixel line 360 pixels long here, a box up to (360, 1) in the kit.
TEST_F(SkinAudioBuildTest, AFillIsReadAsLeftTopWidthHeight) {
    Add(u"1:1|2:0 F|3:85 27 360 1|4:0 0|5:255 0 0|6:-1|7:-1|8:-1|9:5|10:B|");
    skin::testing::PixelDc target(460, 40, skin::testing::kBackdrop);
    DrawSkinControl(target.Dc(), target.Dc(), m_store.Visible()[0], nullptr, nullptr);
    struct Case {
        int x, y;
        bool red;
    };
    // 85 plus a width of 360 makes 444 the last red column and 445 the first outside. The points
    // in rows 26 and 28 prove that the height is 1.
    const Case kCases[] = {{85, 27, true}, {444, 27, true}, {445, 27, false},
                           {84, 27, false}, {100, 28, false}, {100, 26, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(target.At(c.x, c.y), c.red ? skin::testing::kRed : skin::testing::kBackdrop);
    }
}

TEST_F(SkinAudioBuildTest, LayoutOperations) {
    Add(u"1:1|2:0 F|3:100 20 299 41|4:0 0|5:1 1 1|6:-1|7:-1|8:-1|9:770|10:U|");
    Add(u"1:1|2:0 F|3:100 62 299 41|4:0 0|5:1 1 1|6:-1|7:-1|8:-1|9:771|10:U|");
    Add(u"1:1|2:0 F|3:0 0 299 41|4:0 0|5:9 9 9|6:-1|7:-1|8:-1|9:780|10:U|");
    Add(u"1:1|2:1 N|3:0 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:782|10:U|");

    LONG left = 0;
    LONG top = 0;
    // Control 780 takes over the origin of 771, and the outputs report that new origin.
    EXPECT_TRUE(m_store.MoveControlTo(780, 771, &left, &top));
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, 62);
    // rect.right is a width in this build, so it keeps its 299 although left went from 0 to 100.
    EXPECT_EQ(m_store.Visible()[2].rect.right, 299);  // the size stays
    // No control has id 5, so the move fails; the two outputs may be left out.
    EXPECT_FALSE(m_store.MoveControlTo(780, 5));

    m_store.SetControlOrigin(782, 275, 67);
    // The returned rectangle is the control's own, with the origin set just before, and the second
    // point ends up in src2.
    const RECT arrow = m_store.SetSourcePoints(782, SkinList::Visible, {20, 0}, {30, 0});
    EXPECT_EQ(arrow.left, 275);
    EXPECT_EQ(m_store.Visible()[3].src2.x, 30);
    // An unknown id gives an empty rectangle.
    EXPECT_EQ(m_store.SetSourcePoints(5, SkinList::Visible, {}, {}).right, 0);

    // Disable keeps a control drawn but out of the hit test; Enable clears the hidden bit.
    m_store.DisableControls(771, 780);
    EXPECT_EQ(m_store.Visible()[1].role, kRoleHidden);
    EXPECT_EQ(m_store.Visible()[2].role, kRoleHidden);
    // After the move 771 and 780 both cover (150, 70), so -1 needs both of them to be hidden.
    EXPECT_EQ(m_store.HitTest(WM_LBUTTONDOWN, Point(150, 70)), -1);
    m_store.EnableControls(771, 780);
    EXPECT_EQ(m_store.Visible()[1].role, 0u);
    // Both cover the point again; 771 wins because it comes first in the visible list.
    EXPECT_EQ(m_store.HitTest(WM_LBUTTONDOWN, Point(150, 70)), 771);

    m_store.ClearControlRect(770, SkinList::Visible);
    EXPECT_EQ(m_store.Visible()[0].rect.right, 0);
}

// Needs NEMAR_IMAGE_DIR in the environment, since a path cannot be built from a null pointer, and
// the English library in that image.
TEST_F(SkinAudioBuildTest, TextsInTheAllListAndFromTheLanguageLibrary) {
    CSkinStore& store = m_store;
    AddLine(store,
            u"1:1|2:4 N|3:0 0 100 20|4:Arial 12 0 0:4:32 .|5:0 0 0|6:-1|7:-1|8:-1|9:554|10:B|");
    AddLine(
        store,
        u"1:1|2:4 N|3:0 0 100 20|4:Arial 12 0 0:4:32 .|5:0 0 0|6:-1|7:-1|8:903 R 113|9:701|10:B|");
    // The text goes into the all list before ShowPage rebuilds the visible list, so finding it
    // there shows that the rebuild carries it over.
    EXPECT_TRUE(store.SetControlTextAll(554, u"Song", nullptr, nullptr));
    m_view.SetCurrentPage(1);
    store.ShowPage();
    SkinControlInfo shown;
    ASSERT_TRUE(store.FindTextControl(554, SkinList::Visible, &shown, nullptr));
    EXPECT_EQ(shown.text.text.View(), u"Song");  // survives the page rebuild

    // The English language library from the build's image.
    const std::filesystem::path image =
        std::filesystem::path(std::getenv("NEMAR_IMAGE_DIR")) / "Program Files" / "NemarApp";
    const std::filesystem::path target = HostPath("\\Program Files\\NemarApp");
    std::filesystem::create_directories(target);
    // Overwriting lets the test run again where an earlier run left its copy; without it the copy
    // would throw.
    std::filesystem::copy_file(image / "NM_RSCENG.dll", target / "NM_RSCENG.dll",
                               std::filesystem::copy_options::overwrite_existing);
    StringDll strings;
    ASSERT_TRUE(strings.Load(9, 1));
    store.SetLanguage(&strings);
    ASSERT_TRUE(store.FindTextControl(701, SkinList::Visible, &shown, nullptr));
    // A wrong text is put in first, so "Unknown" below can only come from RefreshTexts.
    store.SetControlText(701, u"stale", nullptr, nullptr);
    store.RefreshTexts();
    ASSERT_TRUE(store.FindTextControl(701, SkinList::Visible, &shown, nullptr));
    EXPECT_EQ(shown.text.text.View(), u"Unknown");
    // The store keeps the pointer and outlives this function's local library, so it must be
    // detached before strings is destroyed.
    store.SetLanguage(nullptr);
}

TEST_F(SkinAudioBuildTest, ThemeColorsAreReadWithTheirDefaults) {
    // Only this value is written beforehand: index 2 must show the stored colour, while 0 and 12
    // show their defaults.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\FONT", u"Right_List", 0x123456);
    m_view.LoadThemeColors();
    EXPECT_EQ(m_view.ThemeColor(0), 0xECECECu);  // Left_Top_Title
    EXPECT_EQ(m_view.ThemeColor(2), 0x123456u);
    EXPECT_EQ(m_view.ThemeColor(12), 0xE9E4DDu);  // Etc
    DWORD stored = 0;
    // The test never wrote "Etc" itself, so its presence shows that loading stores the default of
    // a missing value.
    EXPECT_TRUE(RegReadDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\FONT", u"Etc", &stored));
    EXPECT_EQ(stored, 0xE9E4DDu);  // written back
}

}  // namespace
