/*
 * Checks the texts and glyph cells shown for times, the file information strings and the choice of
 * decoder clock mode. Each test is a table of inputs and exact results, with most rows placed on
 * either side of a limit where the result changes.
 */
#include "decoder_clock.h"
#include "file_info_text.h"
#include "time_digits.h"

#include <gtest/gtest.h>

namespace {

using namespace cinora;

TEST(TimeDigits, FormatTimeWritesHoursMinutesSeconds) {
    struct Case {
        int seconds;
        const char16_t* text;
    };
    // Hours neither wrap nor stop at two digits: 360000 / 3600 = 100 widens the text, whereas the
    // glyph display is capped.
    const Case kCases[] = {{0, u"00:00:00"}, {62, u"00:01:02"}, {3599, u"00:59:59"},
                           {3600, u"01:00:00"}, {5400, u"01:30:00"}, {360000, u"100:00:00"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FormatTime(c.seconds), c.text);
    }
}

TEST(TimeDigits, GlyphsComeFromTheDigitCellsOfTheStrip) {
    struct Case {
        int seconds;
        bool reset;
        std::array<int, 8> sourceX;
    };
    // A digit's source x is the digit times 15, so 01:02:03 reads its units at 15, 30 and 45. Cell
    // 10, at 150, is the blank and cell 11, at 165, the colon, which stays visible when there is
    // no time. A negative time looks the same as a reset.
    const Case kCases[] = {
        {0, false, {0, 0, 165, 0, 0, 165, 0, 0}},
        {3723, false, {0, 15, 165, 0, 30, 165, 0, 45}},                  // 01:02:03
        {62, true, {150, 150, 165, 150, 150, 165, 150, 150}},            // reset: the blank glyph
        {100 * 3600 + 59, false, {135, 135, 165, 0, 0, 165, 75, 135}},  // over 99 h shows 99
        {-1, false, {150, 150, 165, 150, 150, 165, 150, 150}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.seconds);
        const auto glyphs = TimeGlyphs(c.seconds, c.reset);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_EQ(glyphs[i].sourceX, c.sourceX[i]) << "place " << i;
            EXPECT_EQ(glyphs[i].width, (i == 2 || i == 5) ? 9 : 14) << "place " << i;
        }
    }
}

TEST(FileInfoText, SizesRatesAndResolution) {
    struct Case {
        unsigned long long bytes;
        const char16_t* text;
    };
    // Megabytes are rounded down, so one byte short of 1 MB shows 0 and one byte short of 1 GB
    // shows 1023. From 1 GB on the text has two decimals.
    const Case kCases[] = {{0, u"0 MB"},
                           {(1ull << 20) - 1, u"0 MB"},
                           {(1ull << 30) - 1, u"1023 MB"},
                           {1ull << 30, u"1.00 GB"},
                           {(1ull << 30) * 5 / 2, u"2.50 GB"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FileSizeText(c.bytes), c.text);
    }
    // A rate of 0 means unknown and returns the caller's text unchanged.
    EXPECT_EQ(FrameRateText(0, u"N/A"), u"N/A");
    EXPECT_EQ(FrameRateText(29.97f, u"N/A"), u"29.97 fps");
    EXPECT_EQ(ResolutionText(640, 360), u"640X360");
}

TEST(DecoderClock, ModeByCodecSpeedAndPictureSize) {
    struct Case {
        bool lowSpec;
        int speed, width, height;
        int mode;
    };
    // At normal speed 640x480 is still small, one more column makes it large, and 1280x720 is
    // already the default mode. Speed 150 lifts 640x480 to default and 1280x720 to heavy; the
    // low-spec flag gives heavy even at 320x240.
    const Case kCases[] = {
        {false, 100, 640, 480, kClockSmall},  {false, 100, 641, 480, kClockLarge},
        {false, 100, 1280, 719, kClockLarge}, {false, 100, 1280, 720, kClockDefault},
        {true, 100, 320, 240, kClockHeavy},   {false, 150, 1280, 720, kClockHeavy},
        {false, 150, 640, 480, kClockDefault},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.lowSpec << " " << c.speed << " " << c.width << "x"
                                        << c.height);
        EXPECT_EQ(DecoderClockMode(c.lowSpec, c.speed, c.width, c.height), c.mode);
    }
}

}  // namespace
