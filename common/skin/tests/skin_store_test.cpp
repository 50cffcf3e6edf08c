/*
 * Checks how the store files parsed lines, shares bitmaps and fonts between controls, and changes
 * controls by id. Lines enter through AddLine and land in the list of all controls; in a first
 * pass the common ones and those of the current page also enter the visible list. Changes by id
 * work on the visible copies, so the list of all controls keeps the script's values and a page can
 * be rebuilt from it. Bitmaps and fonts are held once per reference, and controls name them by
 * index.
 */
#include "skin/skin_store.h"

#include "skin/skin_view.h"
#include "skin_test_support.h"

#include <nemar/testing.h>

#include <gtest/gtest.h>

namespace {

using namespace skin;
using skin::testing::AddLine;

// The store is never handed a view or a page, so the current page has to reach it through the
// process-wide view. As a fixture member, m_view exists before any store of a test body and
// outlives it.
class SkinStoreTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_view.SetCurrentPage(1);
    }
    CSkinView m_view;
};

// Both images name resource 100, which lets one control show that two slots share an entry.
constexpr const char16_t* kButton134 =
    u"1:1|2:1 N|3:0 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:138|10:U|";

TEST_F(SkinStoreTest, BitmapsLoadOnceAndSlotsShareTheEntry) {
    CSkinStore store;
    ASSERT_TRUE(AddLine(store, kButton134));  // filed
    SkinControlInfo c;
    HBITMAP normal = nullptr, pressed = nullptr;
    // The third argument picks the normal (false) or the pressed (true) bitmap, and either output
    // pointer may be null.
    ASSERT_TRUE(store.FindControl(138, SkinList::All, false, &c, &normal));
    ASSERT_TRUE(store.FindControl(138, SkinList::All, true, nullptr, &pressed));
    EXPECT_EQ(c.bitmap[0], 1);
    EXPECT_EQ(c.bitmap[1], 1);
    EXPECT_EQ(c.bitmap[2], -1);
    EXPECT_NE(normal, nullptr);
    EXPECT_EQ(normal, pressed);
    EXPECT_EQ(store.BitmapCount(), 1u);

    // A file reference and an unknown type word are named but load nothing; the control is
    // filed either way. Excess references are ignored.
    AddLine(store, u"1:1|2:0 N|3:0 0 1 1|4:0 0|5:-1|6:-1|7:-1|8:F a.bmp|9:2|10:U|");
    // Each new reference takes the next index even when nothing loads: "a.bmp" got 2, resources 1
    // to 4 get 3 to 6, and the fifth is dropped because a control has four slots. That makes 6
    // entries with the first one.
    AddLine(store, u"1:1|2:0 N|3:0 0 1 1|4:0 0|5:-1|6:-1|7:-1|8:R 1 2 3 4 5|9:3|10:U|");
    ASSERT_TRUE(store.FindControl(2, SkinList::All, false, &c, &normal));
    EXPECT_EQ(c.bitmap[0], 2);
    EXPECT_EQ(normal, nullptr);
    ASSERT_TRUE(store.FindControl(3, SkinList::All, false, &c, nullptr));
    EXPECT_EQ(c.bitmap[3], 6);
    EXPECT_EQ(store.BitmapCount(), 6u);

    // An image whose field 8 is empty is not stored.
    EXPECT_FALSE(AddLine(store, u"1:1|2:0 N|3:0 0 1 1|4:0 0|5:-1|6:-1|7:-1|8:|9:4|10:U|"));
    EXPECT_FALSE(store.FindControl(4, SkinList::All, false, nullptr, nullptr));
}

TEST_F(SkinStoreTest, FontsByKeyAndTheRegistryDefault) {
    CSkinStore store;
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\FONT\\Default", "Height").value_or(""),
              "dword:0000000c");  // written back by the store
    AddLine(store, u"1:1|2:4 N|3:0 0 1 1|4:Gulim 20 1 0 a|5:1 1 1|6:-1|7:-1|8:775|9:1|10:B|");
    AddLine(store, u"1:1|2:4 N|3:0 0 1 1|4:Arial 9 2 0 b|5:1 1 1|6:-1|7:-1|8:775|9:2|10:B|");
    AddLine(store, u"1:1|2:4 N|3:0 0 1 1|4:Arial 40 16 0 c|5:1 1 1|6:-1|7:-1|8:-1|9:3|10:B|");
    AddLine(store, u"1:1|2:4 N|3:0 0 1 1|4:Arial 40 17 0 d|5:1 1 1|6:-1|7:-1|8:9 R|9:4|10:B|");
    // Four lines make three fonts: key 775 is used twice, and "-1" and "9 R" add one each.
    EXPECT_EQ(store.FontCount(), 3u);

    struct Case {
        int id;
        LONG height, width, weight;
        BYTE italic;
    };
    const Case cases[] = {
        {1, 20, 0, 700, 0},  // the key's first line decides
        {2, 20, 0, 700, 0},  // shares key 775
        {3, 12, 0, 700, 0},  // "-1": the registry's default whatever the line says
        {4, 40, 10, 700, 0}, // narrow: a quarter of the height; a lone "R" names no string
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SkinControlInfo control;
        HFONT font = nullptr;
        ASSERT_TRUE(store.FindTextControl(c.id, SkinList::All, &control, &font));
        ASSERT_NE(font, nullptr);
        LOGFONTW logFont = {};
        // Reads the font back from GDI, so the checks see what was really created and not what the
        // line asked for.
        ASSERT_EQ(GetObjectW(font, sizeof logFont, &logFont), int(sizeof logFont));
        EXPECT_EQ(logFont.lfHeight, c.height);
        EXPECT_EQ(logFont.lfWidth, c.width);
        EXPECT_EQ(logFont.lfWeight, c.weight);
        EXPECT_EQ(std::u16string(logFont.lfFaceName), u"Arial");  // never the script's face
        EXPECT_EQ(control.text.stringId, -1);
    }
}

TEST_F(SkinStoreTest, FirstPassFilesThePageAndStopsAfterItsBlock) {
    CSkinStore store;
    const char16_t* const lines[] = {
        u"1:-1|2:0 F|3:0 0 1 1|4:0 0|5:1 1 1|6:-1|7:-1|8:-1|9:1|10:U|",
        u"1:2|2:0 F|3:0 0 1 1|4:0 0|5:1 1 1|6:-1|7:-1|8:-1|9:2|10:U|",  // before page 1: go on
        u"1:1|2:0 F|3:0 0 1 1|4:0 0|5:1 1 1|6:-1|7:-1|8:-1|9:3|10:U|",
        u"1:3|2:0 F|3:0 0 1 1|4:0 0|5:1 1 1|6:-1|7:-1|8:-1|9:4|10:U|",  // after page 1: stop
    };
    // In a first pass AddLine returns whether to stop reading, not whether the line was filed. The
    // line that stops the pass is still filed, which is why the list of all controls holds 4.
    const bool stops[] = {false, false, false, true};
    for (size_t i = 0; i < std::size(lines); ++i)
        EXPECT_EQ(AddLine(store, lines[i], true), stops[i]) << i;
    EXPECT_EQ(store.All().size(), 4u);
    ASSERT_EQ(store.Visible().size(), 2u);
    EXPECT_EQ(store.Visible()[0].id, 1);
    EXPECT_EQ(store.Visible()[1].id, 3);
    EXPECT_TRUE(store.ReloadPending());
}

TEST_F(SkinStoreTest, PageRebuildRestoresScriptValues) {
    CSkinStore store;
    AddLine(store, u"1:-1|2:4 N|3:0 0 1 1|4:Arial 9 0 0 common|5:1 1 1|6:-1|7:-1|8:-1|9:1|10:B|");
    AddLine(store, u"1:3|2:4 N|3:0 0 1 1|4:Arial 9 0 0 three|5:1 1 1|6:-1|7:-1|8:-1|9:3|10:B|");
    AddLine(store, u"1:4|2:4 N|3:0 0 1 1|4:Arial 9 0 0 four|5:1 1 1|6:-1|7:-1|8:-1|9:4|10:B|");
    store.ShowControl(1);  // page -1 is not the current page: not shown this way
    EXPECT_TRUE(store.Visible().empty());

    m_view.SetCurrentPage(3);
    store.ShowPage();
    // The common control is missing because ShowPage only keeps common controls that are already
    // visible, and these lines were not added in a first pass.
    ASSERT_EQ(store.Visible().size(), 1u);
    ASSERT_TRUE(store.SetControlText(3, u"changed", nullptr, nullptr));

    m_view.SetCurrentPage(4);
    store.ShowPage();
    m_view.SetCurrentPage(3);
    store.ShowPage();
    SkinControlInfo c;
    ASSERT_TRUE(store.GetControlInfo(3, &c));
    EXPECT_EQ(c.text.text, u"three");
    // Control 4 is still in the list of all controls, but this lookup searches the visible ones
    // only.
    EXPECT_FALSE(store.GetControlInfo(4, nullptr));
}

TEST_F(SkinStoreTest, ChangesById) {
    CSkinStore store;
    AddLine(store, kButton134, true);
    AddLine(store, u"1:1|2:0 N|3:5 6 7 8|4:0 0|5:-1|6:-1|7:-1|8:R 100|9:138|10:U|", true);
    AddLine(store, u"1:1|2:0 N|3:50 60 70 80|4:0 0|5:-1|6:-1|7:-1|8:R 100|9:2|10:U|", true);
    ASSERT_EQ(store.Visible().size(), 3u);

    // The first control with an id is the one changed.
    store.SetControlPos(138, 1, 2, 3, 4);
    EXPECT_EQ(store.Visible()[0].rect.bottom, 4);
    EXPECT_EQ(store.Visible()[1].rect.left, 5);
    // The last argument is an id, not a position in the list: the first control 138 takes over the
    // rectangle of control 2, and the order stays as it was.
    store.MoveControl(SkinList::Visible, 138, 2);
    EXPECT_EQ(store.Visible()[0].rect.left, 50);
    store.SetSpriteCell(138, true, true);
    // The source point moves one cell on, past a one-pixel gap: 70 + 1 = 71 across and 80 + 1 = 81
    // down.
    EXPECT_EQ(store.Visible()[0].src1.x, 71);
    EXPECT_EQ(store.Visible()[0].src1.y, 81);
    store.SetSpriteCell(138, false, true);
    EXPECT_EQ(store.Visible()[0].src1.x, 0);

    store.ShowHideControl(138, false, true);
    EXPECT_EQ(store.Visible()[0].role, kRoleHidden | kRoleUser);
    store.ShowHideControl(138, true, false);
    EXPECT_EQ(store.Visible()[0].role, kRoleShown | kRoleBackground);
    EXPECT_EQ(store.GetBackgroundImage(), store.GetBitmap(1));

    store.RemoveControl(SkinList::Visible, 138);
    EXPECT_EQ(store.Visible().size(), 2u);
    EXPECT_EQ(store.Visible()[0].rect.left, 5);
    // Unknown ids change nothing.
    EXPECT_FALSE(store.SetControlRect(999, RECT{}, nullptr));
    store.MoveControl(SkinList::Visible, 999, 2);
    store.RemoveControl(SkinList::All, 999);
    // Control 138 was removed from the visible list only, so all three are still here.
    EXPECT_EQ(store.All().size(), 3u);
}

TEST_F(SkinStoreTest, ClearKeepsPermanentControlsAndTheirObjects) {
    CSkinStore store;
    // Without field 1 a control is of page 0.
    AddLine(store, u"-|2:1 N|3:0 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:1|10:U|");
    AddLine(store, u"-|2:4 N|3:0 0 1 1|4:Arial 9 0 0 x|5:1 1 1|6:-1|7:-1|8:775|9:2|10:B|");
    // This page 1 button uses the same bitmap 100 as the permanent one, so Clear must drop the
    // control without deleting the bitmap.
    AddLine(store, kButton134);
    AddLine(store, u"1:1|2:0 N|3:0 0 1 1|4:0 0|5:-1|6:-1|7:-1|8:R 101|9:3|10:U|");
    AddLine(store, u"1:1|2:4 N|3:0 0 1 1|4:Arial 9 0 0 y|5:1 1 1|6:-1|7:-1|8:776|9:4|10:B|");
    ASSERT_EQ(store.BitmapCount(), 2u);
    ASSERT_EQ(store.FontCount(), 2u);

    store.Clear();
    ASSERT_EQ(store.All().size(), 2u);
    SkinControlInfo button, text;
    HBITMAP bitmap = nullptr;
    HFONT font = nullptr;
    ASSERT_TRUE(store.FindControl(1, SkinList::All, false, &button, &bitmap));
    ASSERT_TRUE(store.FindTextControl(2, SkinList::All, &text, &font));
    // The permanent controls still name live objects.
    EXPECT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP));
    EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
    EXPECT_EQ(store.BitmapCount(), 1u);
    EXPECT_EQ(store.FontCount(), 1u);

    // A bitmap added afterwards takes a fresh index, not the kept one's.
    AddLine(store, u"1:1|2:0 N|3:0 0 1 1|4:0 0|5:-1|6:-1|7:-1|8:R 102|9:5|10:U|");
    SkinControlInfo added;
    ASSERT_TRUE(store.FindControl(5, SkinList::All, false, &added, nullptr));
    EXPECT_NE(added.bitmap[0], button.bitmap[0]);
    EXPECT_EQ(store.GetBitmap(button.bitmap[0]), bitmap);
}

TEST_F(SkinStoreTest, ProcessWidePointer) {
    // The pointer is shared by the whole process, so this also fails if an earlier test left its
    // store behind.
    EXPECT_EQ(CSkinStore::Current(), nullptr);
    CSkinStore* store = CreateSkinStore();
    EXPECT_EQ(CSkinStore::Current(), store);
    DestroySkinStore();
    EXPECT_EQ(CSkinStore::Current(), nullptr);
}

}  // namespace
