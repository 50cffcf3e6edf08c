// The window's number-only decisions: player-control codes by page, the next tab, the models
// that pass USB notices by, and the path a WM_COPYDATA hands over.
#include "player/player_control.h"

#include "device/program_messages.h"

#include <nemar/utf.h>

#include <gtest/gtest.h>

namespace tunora {
namespace {

// Checks nine codes on six pages, 54 pairs in all, then the page numbers at the edges.
TEST(PlayerControl, CodesByPage) {
    using A = ControlAction;
    struct Case {
        WPARAM code;
        A byPage[6];  // pages 1..6
    };
    // Codes 1 and 300 do the same on each page, and code 2 does nothing on any. The others depend
    // on the page: 46 starts the chosen item on pages 2 and 5 but increases a value on 4 and 6.
    const Case kCases[] = {
        {1, {A::PlayPause, A::PlayPause, A::PlayPause, A::PlayPause, A::PlayPause, A::PlayPause}},
        {43, {A::ListPageUp, A::ViewUp, A::ViewUp, A::ViewUp, A::ViewUp, A::ViewUp}},
        {44, {A::ListPageDown, A::ViewDown, A::ViewDown, A::ViewDown, A::ViewDown, A::ViewDown}},
        {45, {A::None, A::ViewBack, A::None, A::ViewDecrease, A::ViewBack, A::ViewDecrease}},
        {46, {A::None, A::StartChosen, A::None, A::ViewIncrease, A::StartChosen, A::ViewIncrease}},
        {70, {A::None, A::StartChosen, A::StartChosen, A::None, A::StartChosen, A::None}},
        {302,
         {A::PlayPauseNoToggle, A::StartChosen, A::StartChosen, A::None, A::None,
          A::PlayPauseNoToggle}},
        {300, {A::Pause, A::Pause, A::Pause, A::Pause, A::Pause, A::Pause}},
        {2, {A::None, A::None, A::None, A::None, A::None, A::None}},
    };
    for (const Case& c : kCases) {
        for (int page = 1; page <= 6; ++page) {
            SCOPED_TRACE(::testing::Message() << "code " << c.code << " page " << page);
            // Pages count from 1 and the array from 0, hence page - 1.
            EXPECT_EQ(PlayerControlAction(c.code, page), c.byPage[page - 1]);
        }
    }
    // Code 1 acts on each page from 1 to 6, so None here comes from the page alone.
    EXPECT_EQ(PlayerControlAction(1, 0), ControlAction::None);  // no page yet
    EXPECT_EQ(NextTabPage(5), 6);
    EXPECT_EQ(NextTabPage(6), 1);
}

TEST(PlayerControl, UsbNoticesPassedByOnSomeModels) {
    for (DWORD id : {0x2209u, 0x2301u, 0x2401u, 0x2501u, 0x2503u})
        EXPECT_TRUE(IgnoresUsbNotice(id)) << std::hex << id;
    // 0x2502 lies between two models that do ignore the notice, so the match has to be on exact
    // numbers and not on a range.
    for (DWORD id : {0x2203u, 0u, 0x2502u})
        EXPECT_FALSE(IgnoresUsbNotice(id)) << std::hex << id;
}

TEST(PlayerControl, CopyDataPathStaysWithinTheData) {
    const std::u16string path = u"\\NAND\\Media\\Music\\a.mp3";
    std::u16string unterminated = path;  // no terminator inside cbData
    std::u16string longText(300, u'x');
    struct Case {
        const char* name;
        ULONG_PTR dwData;
        const void* data;
        DWORD bytes;
        std::optional<std::u16string> expected;
    };
    // Lengths are in bytes, two to a character: 10 bytes give the five characters of \NAND, 600
    // bytes give 300 that are cut to 260, and 3 bytes give one whole character with the odd byte
    // dropped. In the first row the count includes the terminator, which must not end up in the
    // path.
    const Case kCases[] = {
        {"terminated", COPYDATA_OPEN_FILE, path.c_str(), DWORD((path.size() + 1) * 2), path},
        {"cut at cbData", COPYDATA_OPEN_FILE, unterminated.data(), 10, u"\\NAND"},
        {"at most 260", COPYDATA_OPEN_FILE, longText.data(), 600, std::u16string(260, u'x')},
        {"odd byte count", COPYDATA_OPEN_FILE, path.c_str(), 3, u"\\"},
        {"another kind", 6635, path.c_str(), 100, std::nullopt},
        {"no data", COPYDATA_OPEN_FILE, nullptr, 0, std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // lpData is not a const pointer, so the cast is needed to pass the const test strings. The
        // fields are in the order kind, byte count, data.
        COPYDATASTRUCT data{c.dwData, c.bytes, const_cast<void*>(c.data)};
        EXPECT_EQ(CopyDataOpenPath(data), c.expected);
    }
}

}  // namespace
}  // namespace tunora
