// The single-instance guard: a second start tells the running copy (found by its window) with
// its own command line and reports that another copy runs; the first start tells nobody and
// holds the mutex until its guard goes.
#include "device/frame_single_instance.h"

#include <nemar/testing.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using frame::InstanceRule;
using frame::InstanceStart;
using frame::SingleInstance;

// A plain window made by the fixture plays the running copy, and guards built within one process
// play the separate starts. Each guard gets an InstanceRule naming a mutex, a window class, a
// window name and a callback, some of them null. RecordTold is that callback and appends to
// g_told, which the tests compare with the window and command line they expect. Because g_told is
// global, it is emptied before each test and each table row.
constexpr WCHAR kRunningClass[] = u"FrameTestRunningCopy";
constexpr WCHAR kRunningName[] = u"frame test: running copy";
constexpr WCHAR kMutexName[] = u"FRAME_TEST_SINGLE_INSTANCE";

struct Told {
    HWND running;
    std::u16string commandLine;
    // Compares the window handle and the text's content, so whole records can be checked with
    // EXPECT_EQ.
    bool operator==(const Told&) const = default;
};
std::vector<Told> g_told;

void RecordTold(HWND running, const WCHAR* commandLine) {
    // The text is copied, so the record does not depend on how long the caller's pointer lives. A
    // null is stored as a visible marker, which keeps it distinct from an empty command line.
    g_told.push_back({running, commandLine ? commandLine : u"(null)"});
}

class SingleInstanceTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        g_told.clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = kRunningClass;
        RegisterClassW(&wc);  // kept from an earlier test of this process
        m_running = CreateWindowExW(0, kRunningClass, kRunningName, WS_POPUP, 0, 0, 10, 10,
                                    nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_running, nullptr);
    }
    void TearDown() override {
        DestroyWindow(m_running);
        DeviceTest::TearDown();
    }

    HWND m_running = nullptr;
};

TEST_F(SingleInstanceTest, ASecondStartTellsTheRunningCopyWithItsCommandLine) {
    const InstanceRule rule{kMutexName, kRunningClass, nullptr, RecordTold};
    SingleInstance first(rule, u"");
    // The fixture's window already exists, yet this start counts as first: when the rule names a
    // mutex, the mutex decides and not the window.
    EXPECT_EQ(first.Start(), InstanceStart::First);
    EXPECT_TRUE(g_told.empty());

    // The first guard is still in scope here and holds the mutex, which makes this start the
    // second one.
    SingleInstance second(rule, u"AUDIO \"\\NAND\\a.mp3\"");
    EXPECT_EQ(second.Start(), InstanceStart::AnotherRuns);
    EXPECT_EQ(g_told, (std::vector<Told>{{m_running, u"AUDIO \"\\NAND\\a.mp3\""}}));
}

TEST_F(SingleInstanceTest, TheMutexIsHeldUntilTheFirstGuardGoes) {
    const InstanceRule rule{kMutexName, kRunningClass, kRunningName, RecordTold};
    {
        // The inner block ends this guard's life before the next one is built under the same mutex
        // name.
        SingleInstance first(rule, u"");
        ASSERT_TRUE(first.First());
    }
    SingleInstance again(rule, u"");
    EXPECT_TRUE(again.First());
    EXPECT_TRUE(g_told.empty());
}

TEST_F(SingleInstanceTest, WhoIsToldDependsOnTheRuleAndTheRunningWindow) {
    struct Case {
        const char* name;
        InstanceRule rule;
        bool firstHolds;  // a first guard on the rule's mutex holds it already
        InstanceStart start;
        bool told;
    };
    // The first three rows differ only in whether there is a window to find and a callback to
    // call; the result stays AnotherRuns. The last two name no mutex, so finding the window
    // decides the result.
    const Case kCases[] = {
        {"mutex held, window found", {kMutexName, kRunningClass, kRunningName, RecordTold}, true,
         InstanceStart::AnotherRuns, true},
        {"mutex held, no such window", {kMutexName, u"FrameTestNoSuchClass", nullptr, RecordTold},
         true, InstanceStart::AnotherRuns, false},
        {"mutex held, nothing to tell", {kMutexName, kRunningClass, nullptr, nullptr}, true,
         InstanceStart::AnotherRuns, false},
        {"window only, found by name", {nullptr, nullptr, kRunningName, RecordTold}, false,
         InstanceStart::AnotherRuns, true},
        {"window only, none", {nullptr, u"FrameTestNoSuchClass", nullptr, RecordTold}, false,
         InstanceStart::First, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        g_told.clear();
        // Declared before the second guard and outside the if, so it outlives that guard and
        // releases the mutex at the end of the row. Building it is enough to hold the mutex, as
        // Start is not called on it.
        std::optional<SingleInstance> first;
        if (c.firstHolds)
            first.emplace(c.rule, u"");
        SingleInstance second(c.rule, u"again");
        EXPECT_EQ(second.Start(), c.start);
        const std::vector<Told> expected =
            c.told ? std::vector<Told>{{m_running, u"again"}} : std::vector<Told>{};
        EXPECT_EQ(g_told, expected);
    }
}

}  // namespace
