#include "skin/skin_manager.h"

#include "skin/skin_resource.h"

#include <nemar/testing.h>
#include <nemar/trace.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace skin;

// Script resources of the test program (tests/art).
constexpr int kPagesScript = 200;
constexpr int kShortScript = 201;
constexpr int kBrokenScript = 202;

std::vector<int> Ids(const std::vector<SkinControlInfo>& list) {
    std::vector<int> ids;
    for (const SkinControlInfo& c : list)
        ids.push_back(c.id);
    return ids;
}

class SkinManagerTest : public nemar::testing::DeviceTest {};

TEST_F(SkinManagerTest, ResourceTextStartsWithTheByteOrderMark) {
    const std::u16string text = LoadSkinResource(kPagesScript);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], u'\xFEFF');
    EXPECT_EQ(text.find(u'\0'), std::u16string::npos);
    EXPECT_TRUE(LoadSkinResource(999).empty());
}

TEST_F(SkinManagerTest, FirstPageThenTheRestAfterThePaint) {
    CSkinManager manager;
    manager.SetCurrentPage(1);
    EXPECT_TRUE(manager.LoadSkin(kPagesScript, nullptr, kLoadFirstPage));
    CSkinStore& store = manager.Store();
    // Common controls and page 1, and the first page-2 line in the all list only.
    EXPECT_EQ(Ids(store.Visible()), (std::vector<int>{-1, 10, 11, 12}));
    EXPECT_EQ(Ids(store.All()), (std::vector<int>{-1, 10, 11, 12, 21}));
    EXPECT_TRUE(store.ReloadPending());

    EXPECT_TRUE(manager.ContinueLoading());
    EXPECT_EQ(Ids(store.All()), (std::vector<int>{-1, 10, 11, 12, 21, 12, 31}));
    manager.ContinueLoading();  // reads nothing more
    EXPECT_EQ(store.All().size(), 7u);

    // A page change keeps the common controls first, then the page in script order.
    manager.SetCurrentPage(2);
    manager.ShowPage();
    EXPECT_EQ(Ids(store.Visible()), (std::vector<int>{-1, 10, 21, 12}));
    SkinControlInfo text;
    ASSERT_TRUE(store.FindTextControl(12, SkinList::Visible, &text, nullptr));
    EXPECT_EQ(text.text.text, u"Two");
}

TEST_F(SkinManagerTest, LoadModes) {
    struct Case {
        int mode;
        int page;
        size_t all;
        size_t visible;
        bool pending;
    };
    const Case cases[] = {
        {5, 1, 7, 0, false},  // any mode but 0 and 1 reads everything into the all list
        {kLoadFirstPage, 9, 7, 2, false},  // no line of page 9: read to the end, no reload
        {kLoadContinue, 1, 0, 0, false},   // nothing loaded before: nothing to continue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CSkinManager manager;
        manager.SetCurrentPage(c.page);
        EXPECT_TRUE(manager.LoadSkin(kPagesScript, nullptr, c.mode));
        EXPECT_EQ(manager.Store().All().size(), c.all);
        EXPECT_EQ(manager.Store().Visible().size(), c.visible);
        EXPECT_EQ(manager.Store().ReloadPending(), c.pending);
    }
}

TEST_F(SkinManagerTest, BadScripts) {
    std::string traced;
    nemar::SetDebugSink([&](std::string_view text) { traced += text; });
    {
        CSkinManager manager;
        manager.LoadSkin(kShortScript, nullptr, 5);  // fewer than five lines
        EXPECT_TRUE(manager.Store().All().empty());
        EXPECT_FALSE(manager.LastParseSucceeded());
    }
    {
        CSkinManager manager;
        manager.SetCurrentPage(1);
        manager.LoadSkin(kBrokenScript, nullptr, kLoadFirstPage);
        EXPECT_FALSE(manager.LastParseSucceeded());
        // The line before the failing one stays; the rest is not read, now or later.
        EXPECT_EQ(Ids(manager.Store().All()), (std::vector<int>{1}));
        manager.ContinueLoading();
        manager.ContinueLoading();
        EXPECT_EQ(Ids(manager.Store().All()), (std::vector<int>{1}));
    }
    {
        CSkinManager manager;
        EXPECT_TRUE(manager.LoadSkin(999, nullptr, kLoadFirstPage));  // no such resource
        EXPECT_TRUE(manager.Store().All().empty());
    }
    nemar::SetDebugSink({});
    EXPECT_NE(traced.find("line 4 does not parse"), std::string::npos) << traced;
    EXPECT_NE(traced.find("no SKIN resource 999"), std::string::npos) << traced;
}

TEST_F(SkinManagerTest, ViewAndStorePointers) {
    EXPECT_EQ(CSkinView::Current(), nullptr);
    {
        CSkinManager manager;
        EXPECT_EQ(CSkinView::Current(), &manager);
        EXPECT_EQ(CSkinStore::Current(), &manager.Store());
    }
    EXPECT_EQ(CSkinView::Current(), nullptr);
    EXPECT_EQ(CSkinStore::Current(), nullptr);
    CSkinView* view = CreateSkinView();
    EXPECT_EQ(CSkinView::Current(), view);
    EXPECT_TRUE(view->LoadAll());
    DestroySkinView();
    EXPECT_EQ(CSkinView::Current(), nullptr);
}

}  // namespace
