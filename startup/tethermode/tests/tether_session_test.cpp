// The USB screen's running state: start mode, busy line, backlight key, host watch and the
// corner exit.
#include "tether_session.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tethermode {
namespace {

// Table-driven checks that feed scripted inputs to the parser and the small state objects behind
// the screen, with no window, timer or driver involved. Each table row builds its own object, so
// no state passes from one row to the next. The key and host rows expect the index of the poll
// that fired, not just whether one did. The busy line has a single run instead, compared pair by
// pair.
TEST(StartMode, FromTheFirstSwitchOfTheCommandLine) {
    struct Case {
        const WCHAR* line;
        StartMode mode;
    };
    const Case kCases[] = {
        {u"/L", StartMode::AtBoot},       {u"/M", StartMode::FromShell},
        {u"/l", StartMode::AtBoot},       {u"  /m  ", StartMode::FromShell},
        {u"/Mode", StartMode::FromShell}, {u"x /L /M", StartMode::AtBoot},
        {u"", StartMode::None},           {u"/", StartMode::None},
        {u"L M", StartMode::None},        {nullptr, StartMode::None},
    };
    for (const Case& c : kCases) {
        // The null row needs its own label, because a string cannot be built from a null pointer;
        // the other lines are narrowed character by character for the trace.
        SCOPED_TRACE(c.line ? std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line))
                            : std::string("null"));
        EXPECT_EQ(ParseStartMode(c.line), c.mode);
    }
}

TEST(BusyLine, GrowsInTravelsAndShrinksIntoTheRightEnd) {
    BusyLine line;
    std::vector<std::pair<int, int>> seen;
    // A full run takes 32 ticks: the head reaches 128 on the last one and wraps to an empty
    // segment at 0. Forty ticks thus cover the growth, the travel, the shrinking and the first
    // eight ticks of the next run.
    for (int tick = 0; tick < 40; ++tick) {
        line.Advance();
        seen.emplace_back(line.Left(), line.Right());
    }
    const std::vector<std::pair<int, int>> expected = {
        {0, 4},     {0, 8},     {0, 12},    {0, 16},    {0, 20},    {4, 24},    {8, 28},
        {12, 32},   {16, 36},   {20, 40},   {24, 44},   {28, 48},   {32, 52},   {36, 56},
        {40, 60},   {44, 64},   {48, 68},   {52, 72},   {56, 76},   {60, 80},   {64, 84},
        {68, 88},   {72, 92},   {76, 96},   {80, 100},  {84, 104},  {88, 108},  {92, 108},
        {96, 108},  {100, 108}, {104, 108}, {0, 0},     {0, 4},     {0, 8},     {0, 12},
        {0, 16},    {0, 20},    {4, 24},    {8, 28},    {12, 32},
    };
    EXPECT_EQ(seen, expected);
}

TEST(BacklightKey, SwitchesOnTheReleaseAfterAPress) {
    struct Case {
        const char* what;
        std::vector<std::optional<BYTE>> polls;
        std::vector<int> switchesAt;
    };
    // The expected numbers are zero-based poll indexes: {1, 0, 0, 1, 0} switches at 1 and at 4,
    // while the second 0 does nothing because the first one has already cleared the count.
    const Case kCases[] = {
        {"press and release", {1, 0}, {1}},
        {"held, then released", {1, 1, 1, 1, 0}, {4}},
        {"twice", {1, 0, 0, 1, 0}, {1, 4}},
        {"a failed read changes nothing", {1, std::nullopt, 1, 0}, {3}},
        {"another key releases it too", {1, 4}, {1}},
        {"other keys alone do nothing", {3, 0, 4, 0}, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        BacklightKey key;
        std::vector<int> switches;
        for (size_t i = 0; i < c.polls.size(); ++i) {
            if (key.Poll(c.polls[i]))
                switches.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(switches, c.switchesAt);
    }
}

TEST(HostWatch, EndsAtTheSecondPollWithoutTheHostOrAtOnceWhenNeverSeen) {
    using H = HostTest;
    struct Case {
        const char* what;
        std::vector<HostTest> polls;
        int detachAt;  // -1: never
    };
    const Case kCases[] = {
        {"never seen", {H::Detached}, 0},
        {"seen, then gone for two polls", {H::Attached, H::Attached, H::Detached, H::Detached}, 3},
        {"one poll of drop-out", {H::Attached, H::Detached, H::Attached, H::Detached,
                                  H::Attached}, -1},
        // A driver that does not answer must not count as a detach.
        {"driver failures", {H::Unknown, H::Unknown, H::Unknown, H::Unknown}, -1},
        {"driver failure between drop-outs", {H::Attached, H::Detached, H::Unknown, H::Detached,
                                              H::Attached}, -1},
        {"failure at first, then gone", {H::Unknown, H::Detached, H::Detached}, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        HostWatch watch;
        int detachAt = -1;
        // Stops at the first detach, as later polls would report it again: once the watch has
        // spent its grace poll, each further Detached answers true.
        for (size_t i = 0; i < c.polls.size() && detachAt < 0; ++i) {
            if (watch.Poll(c.polls[i]))
                detachAt = static_cast<int>(i);
        }
        EXPECT_EQ(detachAt, c.detachAt);
    }
}

TEST(CornerExit, FourCornersOfTheScreenInTurn) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> presses;
        bool exits;
    };
    // Going back to the top-left drops the corners already done: after the second {5, 5} the press
    // at {790, 470} finds state 1, not 2, and is passed over. A press at x = 20 fails the strict x
    // < 20, so that row stays in state 0.
    const Case kCases[] = {
        {"in turn", {{5, 5}, {790, 5}, {790, 470}, {5, 470}}, true},
        {"other presses leave the state", {{5, 5}, {400, 240}, {790, 5}, {100, 100}, {790, 470},
                                           {5, 470}}, true},
        {"top-left restarts", {{5, 5}, {790, 5}, {5, 5}, {790, 470}, {5, 470}}, false},
        {"wrong order", {{5, 5}, {790, 470}, {790, 5}, {5, 470}}, false},
        {"edges are outside", {{20, 5}, {790, 5}, {790, 470}, {5, 470}}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        CornerExit corners;
        bool exited = false;
        // Keeps the answer to the last press only, so a true row shows that the exit comes with
        // the closing corner.
        for (auto [x, y] : c.presses)
            exited = corners.Press(x, y);
        EXPECT_EQ(exited, c.exits);
    }
}

}  // namespace
}  // namespace tethermode
