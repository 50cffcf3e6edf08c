// The lyrics panel on files with and without a lyrics block: the header's title and its
// fallbacks (compared as pixels with a panel given the same text as its title), the reader's
// times, the pages it draws and the containers it does not read.
#include "lyrics_panel.h"

#include "support/id3_writer.h"
#include "support/lyrics_writer.h"

#include <nemar/testing/recording_window.h>
#include <nemar/testing/temp_device_root.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace {

using namespace tunora::testing;
using tunora::LyricsPanel;

// Each test gets its own device root and a hidden 800 x 480 parent window. TearDown destroys the
// window while the members, its window class among them, still exist.
class LyricsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder must exist before Mp3 runs, because std::ofstream creates files but no
        // folders.
        std::filesystem::create_directories(m_root.HostPath("\\NAND\\Media"));
        m_window = m_class.Create(u"", WS_POPUP, 0, 0, 800, 480);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override { DestroyWindow(m_window); }

    // An MP3 file in \NAND\Media, with lyrics when lines are given; its device path.
    std::u16string Mp3(const std::string& name, const std::vector<LyricsLine>& lines = {}) {
        Id3v2Writer tag(3);
        // Without lines the tag is still written, only without a USLT frame, so the file differs
        // from one with lyrics in that frame alone.
        if (!lines.empty())
            tag.Frame("USLT", UsltFrameData(LyricsBlock(lines)));
        Bytes bytes = Concat({tag.Build(), MpegFrames(MpegStream{}, 3)});
        // Binary mode keeps line-feed bytes in the tag from being altered. The stream closes when
        // the function returns, so the file is complete before a panel loads it.
        std::ofstream file(m_root.HostPath("\\NAND\\Media\\" + name), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // The name is widened character by character, which is right for ASCII names only.
        return u"\\NAND\\Media\\" + std::u16string(name.begin(), name.end());
    }

    // The panel's pixels inside a rectangle, row by row.
    static std::vector<COLORREF> Pixels(const LyricsPanel& panel, RECT rect) {
        std::vector<COLORREF> pixels;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                pixels.push_back(GetPixel(panel.Dc(), x, y));
        return pixels;
    }

    // The two areas share no rows: the title takes rows 10 to 33, the text starts at row 46. A
    // change of title therefore cannot disturb a comparison of the lyrics.
    static constexpr RECT kTitle = {28, 10, LyricsPanel::kWidth, 34};
    static constexpr RECT kText = {0, 46, LyricsPanel::kWidth, LyricsPanel::kHeight};

    nemar::testing::TempDeviceRoot m_root;
    nemar::testing::RecordingClass m_class{u"LyricsPanelTest"};
    HWND m_window = nullptr;
};

TEST_F(LyricsPanelTest, TitleAndItsFallbacks) {
    std::u16string song = Mp3("song.mp3");
    std::u16string other = Mp3("other.mp3");
    // The root copy gives the case without a backslash a file that really exists.
    std::filesystem::copy_file(m_root.HostPath("\\NAND\\Media\\song.mp3"),
                               m_root.HostPath("\\rootsong.mp3"));
    struct Case {
        const char* what;
        std::u16string path;
        const WCHAR* title;
        const WCHAR* shown;  // what a panel given it as its title shows alike
    };
    const Case cases[] = {
        {"the title", song, u"A Title", u"A Title"},
        {"the file name", song, u"", u"song.mp3"},
        // A path without a backslash starts at the root.
        {"no title at all", u"rootsong.mp3", u"", u"No Title"},
        {"a long title is cut", song, u"An extremely long title that cannot fit in the panel",
         u"An extremely long title that cannot fit in the panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LyricsPanel panel, reference;
        ASSERT_TRUE(panel.Create(m_window));
        ASSERT_TRUE(reference.Create(m_window));
        EXPECT_FALSE(panel.Load(c.path.c_str(), c.title)) << "no lyrics in the file";
        // The reference loads a different file, so equal pixels can only come from the text and
        // not from the name of the file under test.
        reference.Load(other.c_str(), c.shown);
        std::vector<COLORREF> shown = Pixels(panel, kTitle);
        EXPECT_EQ(shown, Pixels(reference, kTitle));
        // Two blank headers would also match. At least one pixel must differ from the grey
        // RGB(193, 193, 193), which rules that out.
        EXPECT_NE(std::count(shown.begin(), shown.end(), RGB(193, 193, 193)), long(shown.size()))
            << "the title is drawn";
    }
}

TEST_F(LyricsPanelTest, PagesFollowThePositionFiftyMillisecondsLate) {
    std::u16string path = Mp3("lyrics.mp3", {{100, u"One"},
                                             {200, u"Two"},
                                             {300, u"Three"},
                                             {400, u"Four"},
                                             {500, u"Five"},
                                             {900, u"Six"}});
    LyricsPanel panel;
    ASSERT_TRUE(panel.Create(m_window));
    ASSERT_TRUE(panel.Load(path.c_str(), u"Song"));
    std::vector<COLORREF> empty = Pixels(panel, kText);
    // 1234 - 50 = 1184 ms, which is 118 in the hundredths of a second that lyrics times use. That
    // is past "One" at 100, so the first page appears.
    EXPECT_EQ(panel.Update(1234), 8);
    EXPECT_EQ(panel.CurrentTime(), 118);
    std::vector<COLORREF> firstPage = Pixels(panel, kText);
    EXPECT_NE(firstPage, empty) << "the lines are drawn";
    // 1300 ms reads as 125, still short of "Two" at 200, and the page on show does not change.
    EXPECT_EQ(panel.Update(1300), 0) << "nothing new yet";
    EXPECT_EQ(panel.Update(9100), 8) << "the second page's first line at 9.05 s";
    EXPECT_NE(Pixels(panel, kText), firstPage);
    panel.Restart();
    // 1500 ms reads as 145, where "One" is again the line due, so the fresh lookup lands on the
    // same four lines as before.
    EXPECT_EQ(panel.Update(1500), 8) << "after a seek the page is looked up again";
    EXPECT_EQ(Pixels(panel, kText), firstPage);
}

// The sample song's lyrics (scripts/make-sample-media): the four lines a panel shows when it
// starts at a time, and when it follows playback from the start. Lines keep 25 characters.
TEST_F(LyricsPanelTest, TheLinesShownAtATime) {
    // Two of these lines have 27 characters and lose their last two: "sailors" becomes "sailo" and
    // "morning" becomes "morni". "One star over the harbour" has exactly 25 and stays whole.
    const std::vector<LyricsLine> sample = {{50, u"One star over the harbour"},
                                            {200, u"Two stars over the sea"},
                                            {350, u"Three stars for the sailors"},
                                            {500, u"Four stars home for me"},
                                            {650, u"Five stars over the water"},
                                            {800, u"Six stars over the bay"},
                                            {950, u"Counting stars till morning"},
                                            {1100, u"Counting stars away"}};
    const std::u16string path = Mp3("stars.mp3", sample);
    using Page = std::array<std::u16string, LyricsPanel::kLines>;
    const Page kFirstPage = {u"One star over the harbour", u"Two stars over the sea",
                             u"Three stars for the sailo", u"Four stars home for me"};
    const Page kSecondPage = {u"Five stars over the water", u"Six stars over the bay",
                              u"Counting stars till morni", u"Counting stars away"};
    const auto shown = [](const LyricsPanel& panel) {
        Page page;
        for (int line = 0; line < LyricsPanel::kLines; ++line)
            page[std::size_t(line)] = panel.Line(line);
        return page;
    };
    struct Case {
        int startMs;
        Page page;
    };
    // A first lookup starts the page at the last line already due, not at a multiple of four: 3000
    // ms reads as 295, so the page begins with "Two stars" at 200. 11500 ms reads as 1145, past
    // the last line at 1100, and the three rows below it stay empty.
    const Case kCases[] = {
        {400, {}},  // the first line is due at 0.50 s, seen 50 ms late
        {600, kFirstPage},
        {3000, {u"Two stars over the sea", u"Three stars for the sailo", u"Four stars home for me",
                u"Five stars over the water"}},
        {7000, kSecondPage},
        {11500, {u"Counting stars away"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.startMs);
        // A new panel for each case makes Update a first lookup; a panel kept from the case before
        // would be following playback instead.
        LyricsPanel panel;
        ASSERT_TRUE(panel.Create(m_window));
        ASSERT_TRUE(panel.Load(path.c_str(), u"Counting Stars"));
        panel.Update(c.startMs);
        EXPECT_EQ(shown(panel), c.page);
    }

    // Following from the start, the page stays while its second to fourth lines come due and then
    // moves on by four lines at once, unlike the lookup at 3000 ms above.
    LyricsPanel playing;
    ASSERT_TRUE(playing.Create(m_window));
    ASSERT_TRUE(playing.Load(path.c_str(), u"Counting Stars"));
    EXPECT_EQ(playing.Update(600), 8);
    EXPECT_EQ(playing.Update(6500), 0) << "the fifth line is due at 6.50 s, seen at 6.55 s";
    EXPECT_EQ(shown(playing), kFirstPage);
    // 6550 - 50 = 6500 ms gives exactly 650, the fifth line's time, so reaching the time is enough
    // to turn the page.
    EXPECT_EQ(playing.Update(6550), 8);
    EXPECT_EQ(shown(playing), kSecondPage);
}

TEST_F(LyricsPanelTest, OtherContainersLeaveThePanelAsItWas) {
    std::u16string path = Mp3("lyrics.mp3", {{100, u"One"}});
    LyricsPanel panel;
    ASSERT_TRUE(panel.Create(m_window));
    ASSERT_TRUE(panel.Load(path.c_str(), u"Song"));
    // Lyrics are put on the panel first, so the comparison below would notice both a cleared text
    // area and a header redrawn with the new title.
    panel.Update(2000);
    std::vector<COLORREF> before = Pixels(panel, {0, 0, LyricsPanel::kWidth, LyricsPanel::kHeight});
    // Neither file is created; what the two cases offer the panel is a name with another extension
    // and a name with none.
    for (const WCHAR* other : {u"\\NAND\\Media\\song.flac", u"\\NAND\\Media\\noextension"}) {
        EXPECT_FALSE(panel.Load(other, u"Other"));
        EXPECT_FALSE(panel.HasLyrics());
        EXPECT_EQ(Pixels(panel, {0, 0, LyricsPanel::kWidth, LyricsPanel::kHeight}), before);
    }
    // 5000 ms lies well past the old line at 1.00 s, so a 0 here shows that the earlier lyrics are
    // no longer followed, although their pixels remain.
    EXPECT_EQ(panel.Update(5000), 0) << "nothing loaded";
    EXPECT_EQ(LyricsPanel::FontHeight(), 12);
}

}  // namespace
