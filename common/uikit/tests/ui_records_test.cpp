// Control tables are constant data: a table mixing values, pointers, a callback and empty data
// words is initialised at compile time, and each word reads back as it was written.
#include "uikit/ui_records.h"

#include <gtest/gtest.h>

namespace {

UIBUTTON g_button{};
int Draw(HDC, HDC, const RECT*, UICTRL*, const XYWH*) {
    return 0;
}

constinit UICTRL g_table[] = {
    {0, 1, 0, 0, 10, 10, kUiColorFill, RGB(1, 2, 3)},
    {0, 1, 0, 0, 0, 0, kUiTextColor, kUiNoColor},
    {0, 1, 0, 0, 0, 0, kUiBackgroundMode, TRANSPARENT},
    {7, 1, 1, 2, 3, 4, kUiButton, &g_button},
    {0, 1, 0, 0, 5, 5, kUiOwnerDraw, &Draw},
    {0, 0, 0, 0, 0, 0, kUiBrushFill, nullptr},
    {0, 1, 0, 0, 0, 0, kUiEnd, 0},
};

TEST(UiRecordsTest, DataWordsReadBackAsWritten) {
    EXPECT_EQ(g_table[0].data.Value(), RGB(1, 2, 3));
    EXPECT_EQ(g_table[1].data.Value(), 0xFFFFFFFFu);
    EXPECT_EQ(g_table[2].data.Value(), static_cast<DWORD>(TRANSPARENT));
    EXPECT_EQ(g_table[3].data.As<UIBUTTON>(), &g_button);
    EXPECT_EQ(g_table[3].id, 7u);
    EXPECT_EQ(g_table[4].data.draw, &Draw);
    EXPECT_EQ(g_table[5].data.ptr, nullptr);
    EXPECT_EQ(g_table[6].data.value, 0u);  // a value fills the whole word
}

}  // namespace
