// The shell's state record: initial values, running flags and the hold lists.
#include "shell_state.h"

#include <gtest/gtest.h>

namespace {

// Checks the record behind g_shellState: its defaults, which program ids own a running flag, and
// how hold lists grow and shrink. CreateShellState publishes the record through the global pointer
// and DestroyShellState sets it back to null, so each test starts with a fresh one and must leave
// one for TearDown.
class ShellState : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(CreateShellState(), nullptr); }
    void TearDown() override { DestroyShellState(); }
};

TEST_F(ShellState, IsPublishedWhileItLivesAndStartsWithItsDefaults) {
    ASSERT_NE(g_shellState, nullptr);
    EXPECT_EQ(g_shellState->redrawVolumeOnStep, 1);
    EXPECT_EQ(g_shellState->showTaskBarAtExit, 1u);
    EXPECT_EQ(g_shellState->holdSetting, 1u);
    EXPECT_EQ(g_shellState->bootMode, 1);
    EXPECT_EQ(g_shellState->modelId, 4119u);
    const VolumeState& volume = g_shellState->volumeState;
    EXPECT_EQ(volume.volume, 20u);
    EXPECT_EQ(volume.audioOutPath, 1u);
    // There is one entry for each volume from 0 to 40, in steps of 1638: 40 * 1638 = 65520, which
    // still fits in 16 bits.
    ASSERT_EQ(volume.volumeTable.size(), 41u);
    EXPECT_EQ(volume.volumeTable[0], 0u);
    EXPECT_EQ(volume.volumeTable[1], 1638u);
    EXPECT_EQ(volume.volumeTable[40], 65520u);
    DestroyShellState();
    EXPECT_EQ(g_shellState, nullptr);
    // The test has destroyed the fixture's record itself, so a new one is made for TearDown to
    // destroy.
    CreateShellState();
}

TEST_F(ShellState, RunningFlagsExistOnlyForTheProgramsThatKeepOne) {
    struct Case {
        DWORD id;
        bool hasFlag;
    };
    const Case kCases[] = {{1, true},   {2, true},   {3, true},  {5, true},  {9, true},
                           {11, true},  {41, true},  {46, true}, {54, true}, {4, false},
                           {12, false}, {37, false}, {38, false}, {42, false}, {0, false},
                           {kNoProgram, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.id);
        // A null pointer is how RunningFlag reports an id without a flag, so callers have to test
        // it before writing through it.
        EXPECT_EQ(g_shellState->RunningFlag(c.id) != nullptr, c.hasFlag);
    }
}

TEST_F(ShellState, HoldListsKeepEachProgramOnceAndNeverMinusOne) {
    std::vector<HoldRecord>& list = g_shellState->lcdHolders;
    // Of these four calls two leave a record: the second 3 is a duplicate and kNoProgram is
    // refused. The list is then 3, 99 in the order of adding.
    NM_ShellState::AddHold(list, 3);
    NM_ShellState::AddHold(list, 3);
    NM_ShellState::AddHold(list, kNoProgram);
    NM_ShellState::AddHold(list, 99);  // unknown ids may hold too
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].programId, 3u);
    EXPECT_EQ(list[0].held, 1u);
    // Removing an id that holds nothing is harmless and leaves the other records alone.
    NM_ShellState::RemoveHold(list, 7);  // never taken
    EXPECT_EQ(list.size(), 2u);
    NM_ShellState::RemoveHold(list, 3);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].programId, 99u);
}

TEST_F(ShellState, ResetClearsFlagsUsbStateAndHolds) {
    *g_shellState->RunningFlag(3) = 1;
    // Each kind of state is set first, so that the checks after the reset cannot pass merely
    // because the defaults are zero.
    g_shellState->usbSerialAttached = 1;
    g_shellState->usbStorageAttached = 1;
    NM_ShellState::AddHold(g_shellState->powerHolders, 3);
    NM_ShellState::AddHold(g_shellState->lcdHolders, 3);
    ResetRunningFlags();
    EXPECT_FALSE(g_shellState->IsRunning(3));
    EXPECT_EQ(g_shellState->usbSerialAttached, 0);
    EXPECT_EQ(g_shellState->usbStorageAttached, 0);
    EXPECT_TRUE(g_shellState->powerHolders.empty());
    EXPECT_TRUE(g_shellState->lcdHolders.empty());
}

}  // namespace
