// Message queues: retrieval order and filters, posting limits, sends between threads (with the
// waiting sender still answering sends to itself), time-outs and ended threads.
#include "user_test_support.h"

#include <nemar/testing/window_settle.h>

namespace nemar::user::testing {
namespace {

// Exercises the queue and send calls against real windows and threads. The retrieval tests post to
// the test's own thread and read back with PeekMessageW or GetMessageW. The tests of sends create
// their target inside another thread, so that the window belongs to that thread and a send from
// here has to cross over. Handlers set on a RecordingClass compute the answers, and its log shows
// which messages reached a window. The tests run one after another on the same thread and so share
// its queue: a message left behind by one could turn up in the next.
constexpr UINT kPing = WM_USER + 1;
constexpr UINT kPong = WM_USER + 2;

TEST(MessageQueue, RetrievalOrderIsPostedThenQuitThenPaintThenTimer) {
    RecordingClass cls(u"QueueOrder");
    HWND hwnd = cls.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
    PumpMessages();  // the first paint
    // The timer first, and wait until it is due; then the others.
    SetTimer(hwnd, 1, 1, nullptr);
    MSG msg;
    // PM_NOREMOVE shows that the timer is due without consuming its message. Were it not yet due,
    // the fourth retrieval below could come back empty.
    while (!PeekMessageW(&msg, hwnd, WM_TIMER, WM_TIMER, PM_NOREMOVE))
        WaitMessage();
    // Paint, quit and the posted message are raised in the reverse of the expected order, so a
    // queue that returned things simply as they arrived would fail.
    InvalidateRect(hwnd, nullptr, FALSE);
    PostQuitMessage(3);
    PostMessageW(hwnd, WM_USER, 0, 0);
    std::vector<UINT> order;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        order.push_back(msg.message);
        // PM_REMOVE does not take WM_PAINT away: it comes back as long as the window has an update
        // region. Without the validation the fourth retrieval would be WM_PAINT again and the
        // timer would never get its turn.
        if (msg.message == WM_PAINT) {
            ValidateRect(hwnd, nullptr);
        }
        if (msg.message == WM_QUIT) {
            EXPECT_EQ(msg.wParam, 3u);
        }
    }
    const std::vector<UINT> expected{WM_USER, WM_QUIT, WM_PAINT, WM_TIMER};
    EXPECT_EQ(order, expected) << MessageListText(order);
    KillTimer(hwnd, 1);
    DestroyWindow(hwnd);
}

TEST(MessageQueue, FiltersByRangeWindowAndThread) {
    RecordingClass cls(u"QueueFilters");
    HWND a = cls.Create(u"a", WS_POPUP, 0, 0, 10, 10);
    HWND b = cls.Create(u"b", WS_POPUP, 0, 0, 10, 10);
    HWND aChild = cls.Create(u"", WS_CHILD, 0, 0, 5, 5, a, 1);
    struct Case {
        const char* what;
        HWND filter;
        UINT first;
        UINT last;
        std::vector<std::pair<HWND, UINT>> expected;
    };
    // In the reversed case the ends count as outside: with first 700 and last 601, the messages
    // 601 and 700 are taken, while 602 and 603, strictly between them, stay in the queue. The
    // handle value -1 selects messages that were posted to the thread and have no window.
    const std::vector<Case> kCases = {
        {"everything", nullptr, 0, 0,
         {{a, 600}, {b, 601}, {aChild, 602}, {nullptr, 603}, {a, 700}}},
        {"a range", nullptr, 601, 602, {{b, 601}, {aChild, 602}}},
        {"a window and its children", a, 0, 0, {{a, 600}, {aChild, 602}, {a, 700}}},
        {"thread messages only", reinterpret_cast<HWND>(-1), 0, 0, {{nullptr, 603}}},
        {"a reversed range takes what lies outside", nullptr, 700, 601,
         {{a, 600}, {b, 601}, {a, 700}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Matching messages are removed by the read below, so the same five are posted afresh for
        // each case.
        PostMessageW(a, 600, 0, 0);
        PostMessageW(b, 601, 0, 0);
        PostMessageW(aChild, 602, 0, 0);
        PostThreadMessageW(GetCurrentThreadId(), 603, 0, 0);
        PostMessageW(a, 700, 0, 0);
        std::vector<std::pair<HWND, UINT>> got;
        MSG msg;
        while (PeekMessageW(&msg, c.filter, c.first, c.last, PM_REMOVE))
            got.emplace_back(msg.hwnd, msg.message);
        EXPECT_EQ(got, c.expected);
        // Empties what the filter passed over; otherwise the next case would find these messages
        // next to its own five.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    MSG msg;
    SetLastError(0);
    // The handle names no window, which GetMessageW reports as -1. That differs from both TRUE and
    // the FALSE that stands for WM_QUIT.
    EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(std::uintptr_t{0x7ffffff0}), 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // Destroying a parent destroys its children, so aChild needs no call of its own.
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(MessageQueue, QuitPassesEveryFilterAndNoRemoveKeepsMessages) {
    MSG msg;
    PostThreadMessageW(GetCurrentThreadId(), WM_USER + 5, 1, 2);
    // The first peek leaves the message in place, the second finds it again and removes it, and
    // the third finds nothing.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(msg.lParam, 2);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

    PostQuitMessage(9);
    // The filter admits only WM_USER, and WM_QUIT lies outside it, yet the quit message is still
    // delivered.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    PostQuitMessage(4);
    // FALSE here means that WM_QUIT was retrieved, not that the call failed; the exit code arrives
    // in wParam.
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 4u);
}

TEST(MessageQueue, PostingStopsAtTheQuota) {
    DWORD self = GetCurrentThreadId();
    int posted = 0;
    // The post comes first in the condition, so the refused one is not counted: 10000 succeed and
    // the next fails. The bound of 20000 only ends the loop should no quota apply.
    while (PostThreadMessageW(self, WM_USER, 0, 0) && posted < 20000)
        ++posted;
    EXPECT_EQ(posted, 10000);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    MSG msg;
    int drained = 0;
    // Counting while emptying shows that each accepted message was kept and that the refused one
    // left nothing behind.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ++drained;
    EXPECT_EQ(drained, 10000);
}

TEST(MessageQueue, PointerMessagesCannotBePosted) {
    RecordingClass cls(u"QueueSyncOnly");
    HWND hwnd = cls.Create(u"", WS_POPUP, 0, 0, 1, 1);
    // The lParam of these messages points to memory of the caller, which need not outlive a call
    // that returns at once. They are refused by number: the parameters here are zero and the post
    // still fails.
    for (UINT message : {WM_COPYDATA, WM_SETTEXT, WM_GETTEXT}) {
        SCOPED_TRACE(message);
        SetLastError(0);
        EXPECT_FALSE(PostMessageW(hwnd, message, 0, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
    }
    DestroyWindow(hwnd);
}

TEST(MessageQueue, SendToAnotherThreadWaitsForTheAnswer) {
    RecordingClass cls(u"QueueSendAnswer");
    cls.SetHandler([](HWND, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (msg == kPing)
            return static_cast<LRESULT>(wp * 2);
        return std::nullopt;
    });
    HWND target = nullptr;
    // A window belongs to the thread that creates it, so creating it in the LoopThread is what
    // makes the sends below cross threads. They use `target` at once and so rely on it being set
    // when the constructor returns.
    LoopThread other([&] { target = cls.Create(u"", WS_POPUP, 0, 0, 1, 1); });
    EXPECT_EQ(SendMessageW(target, kPing, 21, 0), 42);
    DWORD_PTR result = 0;
    // The return value tells only whether the send was answered in time; the answer itself, 5 * 2
    // = 10, comes through `result`.
    EXPECT_TRUE(SendMessageTimeoutW(target, kPing, 5, 0, SMTO_NORMAL, 5000, &result));
    EXPECT_EQ(result, 10u);
    DestroyWindow(target);
}

// While A waits for B to answer, B sends to A: A answers from inside its wait, then gets B's
// answer. The same the other way round at once: two threads sending to each other finish.
TEST(MessageQueue, MutualSendsDoNotDeadlock) {
    RecordingClass cls(u"QueueMutual");
    HWND here = cls.Create(u"here", WS_POPUP, 0, 0, 1, 1);
    HWND there = nullptr;
    cls.SetHandler([&](HWND hwnd, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (msg == kPing && hwnd == there)
            return SendMessageW(here, kPong, wp + 1, 0) + 100;  // sends back during the send
        if (msg == kPong)
            return static_cast<LRESULT>(wp * 10);
        return std::nullopt;
    });
    LoopThread other([&] { there = cls.Create(u"there", WS_POPUP, 0, 0, 1, 1); });
    // Traced: kPing with 1 makes the other thread send kPong with 2 to `here`, which answers 20
    // from inside this very call; adding 100 gives 120.
    EXPECT_EQ(SendMessageW(there, kPing, 1, 0), 120);

    // Both threads send to each other at the same moment, many times over.
    constexpr int kRounds = 200;
    std::atomic<int> answered{0};
    std::thread sender([&] {
        for (int i = 0; i < kRounds; ++i)
            if (SendMessageW(here, kPong, 1, 0) == 10)
                ++answered;
    });
    for (int i = 0; i < kRounds; ++i)
        if (SendMessageW(there, kPong, 2, 0) == 20)
            ++answered;
    // `here` belongs to this thread: the sender's sends are answered while this thread waits or
    // looks at its queue.
    while (answered.load() < 2 * kRounds)
        PumpMessages();
    // Joined only after the count is complete. The sender needs this thread to answer for `here`,
    // and a thread blocked in join answers no sends.
    sender.join();
    EXPECT_EQ(answered.load(), 2 * kRounds);
    DestroyWindow(there);
    DestroyWindow(here);
}

TEST(MessageQueue, TimeoutWithdrawsAMessageNotYetTaken) {
    RecordingClass cls(u"QueueTimeout");
    HWND target = nullptr;
    std::atomic<bool> release{false};
    std::mutex lock;
    std::condition_variable cv;
    std::thread busy([&] {
        target = cls.Create(u"", WS_POPUP, 0, 0, 1, 1);
        {
            std::lock_guard guard(lock);
        }
        cv.notify_all();
        // Busy: takes no messages until released.
        while (!release.load())
            std::this_thread::yield();
        PumpMessages();
        DestroyWindow(target);
    });
    {
        std::unique_lock guard(lock);
        cv.wait(guard, [&] { return target != nullptr; });
    }
    DWORD_PTR result = 7;
    SetLastError(0);
    // The owner of the window is spinning and looks at no messages, so the 20 ms run out. The
    // return value 0 with ERROR_TIMEOUT tells this from an answer that happens to be 0.
    EXPECT_EQ(SendMessageTimeoutW(target, kPing, 0, 0, SMTO_NORMAL, 20, &result), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    // Once released, the thread pumps its queue and would deliver the message if it were still
    // there. The log is read after the join, so a count of zero means withdrawn and not merely
    // late.
    release = true;
    busy.join();
    // The withdrawn message never reached the window.
    auto messages = cls.log().Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), kPing), 0);
}

TEST(MessageQueue, SendNotifyDoesNotWait) {
    RecordingClass cls(u"QueueNotify");
    HWND target = nullptr;
    LoopThread other([&] { target = cls.Create(u"", WS_POPUP, 0, 0, 1, 1); });
    // TRUE says only that the message was handed over, so its arrival has to be awaited in the
    // log.
    EXPECT_TRUE(SendNotifyMessageW(target, kPing, 3, 4));
    EXPECT_TRUE(cls.log().WaitFor(kPing, target));
    // WM_SETTEXT carries a pointer, and a send to another thread that does not wait cannot keep
    // the text alive for it, so the call is refused.
    EXPECT_FALSE(SendNotifyMessageW(target, WM_SETTEXT, 0, 0));
    DestroyWindow(target);
}

TEST(MessageQueue, SendToAWindowWhoseThreadEndedReturnsZero) {
    RecordingClass cls(u"QueueDeadTarget");
    HWND target = nullptr;
    {
        // The end of the block destroys the LoopThread. A window does not outlive its thread, so
        // `target` is a stale handle afterwards.
        LoopThread other([&] { target = cls.Create(u"", WS_POPUP, 0, 0, 1, 1); });
        EXPECT_TRUE(IsWindow(target));
    }
    SetLastError(0);
    EXPECT_EQ(SendMessageW(target, kPing, 1, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(MessageQueue, ReplyMessageAnswersEarly) {
    RecordingClass cls(u"QueueReply");
    // Atomic because the handler sets it on the window's thread, possibly after the sender here
    // has already gone on with its answer.
    std::atomic<bool> continued{false};
    cls.SetHandler([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == kPing) {
            EXPECT_TRUE(InSendMessage());
            // The first reply releases the sender with 55. The second returns FALSE because the
            // message is already answered, and the handler carries on to its end regardless.
            EXPECT_TRUE(ReplyMessage(55));
            EXPECT_FALSE(ReplyMessage(56));
            continued = true;
            return 99;  // dropped: the sender already has its answer
        }
        return std::nullopt;
    });
    HWND target = nullptr;
    LoopThread other([&] { target = cls.Create(u"", WS_POPUP, 0, 0, 1, 1); });
    EXPECT_EQ(SendMessageW(target, kPing, 0, 0), 55);
    EXPECT_FALSE(InSendMessage());
    DestroyWindow(target);
    EXPECT_TRUE(continued.load());
}

TEST(MessageQueue, BroadcastReachesHiddenAndEmptyTopLevelWindowsOnly) {
    RecordingClass cls(u"QueueBroadcast");
    HWND visible = cls.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND hidden = cls.Create(u"", WS_POPUP, 0, 0, 0, 0);
    HWND child = cls.Create(u"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, visible, 1);
    HWND other = nullptr;
    LoopThread thread([&] { other = cls.Create(u"", WS_POPUP, 0, 0, 0, 0); });
    // Drops the messages of creation, so that an empty log for the child proves the broadcast
    // passed it by.
    cls.log().Clear();
    ASSERT_TRUE(PostMessageW(HWND_BROADCAST, kPing, 1, 2));
    PumpMessages();
    // The pump above served only this thread's windows; `other` gets its copy from its own
    // thread's loop, at a time of its own.
    EXPECT_TRUE(cls.log().WaitFor(kPing, other));
    // A sent broadcast returns after the windows have handled it, so kPong needs no wait before
    // the counts.
    SendMessageW(HWND_BROADCAST, kPong, 0, 0);
    for (HWND h : {visible, hidden, other}) {
        auto m = cls.log().Messages(h);
        EXPECT_EQ(std::count(m.begin(), m.end(), kPing), 1);
        EXPECT_EQ(std::count(m.begin(), m.end(), kPong), 1);
    }
    EXPECT_TRUE(cls.log().Messages(child).empty());
    DestroyWindow(other);
    DestroyWindow(visible);
    DestroyWindow(hidden);
}

TEST(RegisteredMessages, SameNameSameNumber) {
    UINT a = RegisterWindowMessageW(u"WM_CHANGE_SYSVOL");
    UINT b = RegisterWindowMessageW(u"wm_change_sysvol");
    UINT c = RegisterWindowMessageW(u"WM_CHANGE_BRIGHTNESS");
    // Registered messages are numbered from 0xC000 to 0xFFFF. Names compare without regard to
    // case, so `a` and `b` are one message.
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
    EXPECT_EQ(RegisterWindowMessageW(nullptr), 0u);
}

// The settle message is answered only once the window's thread has dispatched what was queued
// before it, and no window procedure sees it.
HANDLE g_release = nullptr;
std::atomic<int> g_registeredSeen{0};

// Holds its thread inside WM_USER until g_release is set, like a program busy with a message, and
// counts what arrives in the registered range. A window procedure is a plain function without
// captures, hence the variables at namespace scope.
LRESULT CALLBACK SlowWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER)
        WaitForSingleObject(g_release, INFINITE);
    if (message >= 0xC000)
        ++g_registeredSeen;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(MessageQueue, SettleIsAnsweredAfterEverythingQueuedBeforeIt) {
    // Manual reset and not signalled at first: WM_USER blocks until SetEvent, and from then on no
    // wait on the event blocks.
    g_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = SlowWindowProc;
    wc.lpszClassName = u"SettleSlow";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND target = nullptr;
    LoopThread other([&] {
        target = CreateWindowExW(0, u"SettleSlow", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);
    });
    ASSERT_NE(target, nullptr);

    ASSERT_TRUE(PostMessageW(target, WM_USER, 0, 0));
    EXPECT_FALSE(nemar::testing::WaitForWindowToSettle(target, 200)) << "answered while busy";
    SetEvent(g_release);
    EXPECT_TRUE(nemar::testing::WaitForWindowToSettle(target));
    EXPECT_EQ(g_registeredSeen.load(), 0);

    // DefWindowProcW answers WM_CLOSE by destroying the window, and does so on the thread that
    // owns it.
    SendMessageW(target, WM_CLOSE, 0, 0);
    other.Stop();
    EXPECT_FALSE(nemar::testing::WaitForWindowToSettle(target, 200)) << "a window that is gone";
    // A class can be unregistered only when no window of it is left, so this follows the close and
    // the end of the thread.
    UnregisterClassW(u"SettleSlow", nullptr);
    CloseHandle(g_release);
}

}  // namespace
}  // namespace nemar::user::testing
