// The key subscriber list: first match wins, unsubscribing, and the 400 ms repeat filter of
// the player keys.
#include "controller/key_subscribers.h"

#include "shell_messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hubcore::KeySubscriberList;

std::vector<int> g_calls;

void Record(void* user) {
    g_calls.push_back(*static_cast<int*>(user));
}

class KeySubscribers : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    KeySubscriberList list;
    int first = 1;
    int second = 2;
};

TEST_F(KeySubscribers, DispatchRunsTheFirstMatchOnlyAndUnsubscribeRemovesTheFirst) {
    list.Subscribe(MAIN_CMD_KEY_STATE, 3, Record, &first, 0);
    list.Subscribe(MAIN_CMD_KEY_STATE, 3, Record, &second, 0);
    list.Dispatch(MAIN_CMD_KEY_STATE, 3, 0);
    list.Dispatch(MAIN_CMD_KEY_STATE, 4, 0);  // nobody
    list.Dispatch(MAIN_CMD_KEY, 3, 0);        // other kind
    EXPECT_EQ(g_calls, (std::vector<int>{1}));
    EXPECT_TRUE(list.Unsubscribe(MAIN_CMD_KEY_STATE, 3));
    list.Dispatch(MAIN_CMD_KEY_STATE, 3, 0);
    EXPECT_EQ(g_calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(list.Unsubscribe(MAIN_CMD_KEY_STATE, 3));
    EXPECT_FALSE(list.Unsubscribe(MAIN_CMD_KEY_STATE, 3));
    EXPECT_EQ(list.Size(), 0u);
}

TEST_F(KeySubscribers, FilteredPlayerKeysDropTheSameKeyWithin400Ms) {
    list.Subscribe(MAIN_CMD_KEY, 11, Record, &first, 1);
    list.Subscribe(MAIN_CMD_KEY, 8, Record, &second, 1);
    list.Subscribe(MAIN_CMD_KEY, 6, Record, &second, 0);
    struct Step {
        BYTE key;
        DWORD tick;
        bool runs;
    };
    const Step kSteps[] = {
        {11, 1000, true},        {11, 1399, false},
        {11, 1400, true},        {8, 1450, true},    // another key is never filtered
        {11, 1500, true},                            // the last key was 8
        {6, 1550, true},         {6, 1560, true},    // unfiltered records run every time
        {11, 1570, true},                            // and still count as the last key
        {11, 0xFFFFFFF0u, true}, {11, 0x50, false},  // across the wrap: 0x60 ms later
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.tick);
        size_t before = g_calls.size();
        list.Dispatch(MAIN_CMD_KEY, s.key, s.tick);
        EXPECT_EQ(g_calls.size() - before, s.runs ? 1u : 0u);
    }
}

TEST_F(KeySubscribers, KeyStateEventsAreNeverFiltered) {
    list.Subscribe(MAIN_CMD_KEY_STATE, 3, Record, &first, 1);
    list.Dispatch(MAIN_CMD_KEY_STATE, 3, 100);
    list.Dispatch(MAIN_CMD_KEY_STATE, 3, 101);
    EXPECT_EQ(g_calls.size(), 2u);
}

}  // namespace
