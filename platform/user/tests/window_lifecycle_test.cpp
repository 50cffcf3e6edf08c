// Creating and destroying windows: the messages and their order, failures, owned and child
// windows, and destruction asked for by another thread.
#include "user_test_support.h"

namespace nemar::user::testing {
namespace {

// The class logs with logNoise on because WM_SIZE and WM_MOVE are part of what is checked. Tests
// that leave it off expect lists without those two, although CreateWindowExW sends both to a
// window it creates.
TEST(WindowLifecycle, CreateSendsCreateThenSizeAndMoveBeforeShowing) {
    RecordingClass cls(u"LifecycleCreate", 0, /*logNoise=*/true);
    HWND hwnd = cls.Create(u"main", WS_POPUP | WS_VISIBLE, 10, 20, 200, 100);
    ASSERT_TRUE(hwnd);
    // The log is filtered by handle and its length asserted before indexing, so a short log ends
    // the test instead of reading past the vector. More messages may follow the first four, since
    // showing the window also activates it.
    auto messages = cls.log().Messages(hwnd);
    // WM_CREATE, then WM_SIZE and WM_MOVE, then the show.
    ASSERT_GE(messages.size(), 4u) << MessageListText(messages);
    EXPECT_EQ(messages[0], WM_CREATE);
    EXPECT_EQ(messages[1], WM_SIZE);
    EXPECT_EQ(messages[2], WM_MOVE);
    EXPECT_EQ(messages[3], WM_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetActiveWindow(), hwnd);
    DestroyWindow(hwnd);
}

TEST(WindowLifecycle, CreateStructCarriesTheArguments) {
    RecordingClass cls(u"LifecycleCreateStruct");
    int marker = 0;
    // The struct is copied out because the one behind lParam is a local of CreateWindowExW and is
    // gone once the call returns.
    CREATESTRUCTW seen{};
    cls.SetHandler([&](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (msg == WM_CREATE)
            seen = *reinterpret_cast<CREATESTRUCTW*>(lp);
        return std::nullopt;
    });
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, cls.name(), u"title", WS_POPUP, 5, 6, 70, 80,
                                nullptr, nullptr, nullptr, &marker);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(seen.lpCreateParams, &marker);
    // Position and size go through a rectangle on the way: 5, 6, 70, 80 becomes {5, 6, 75, 86},
    // and cx and cy are worked out again as 75 - 5 and 86 - 6.
    EXPECT_EQ(seen.x, 5);
    EXPECT_EQ(seen.y, 6);
    EXPECT_EQ(seen.cx, 70);
    EXPECT_EQ(seen.cy, 80);
    EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_TOPMOST));
    // Reading through the copied pointer works after the call because lpszName is the pointer
    // passed in, here to a string literal.
    EXPECT_EQ(std::u16string(seen.lpszName), u"title");
    DestroyWindow(hwnd);
}

TEST(WindowLifecycle, CreationFailures) {
    RecordingClass cls(u"LifecycleFailures");
    struct Case {
        const char* what;
        LPCWSTR className;
        DWORD style;
        HWND parent;
        DWORD error;
    };
    // The rows fail at different steps: the class lookup comes first, then a child's parent is
    // tested for null, and then it is looked up in the window table. The last row needs a handle
    // value that no window has.
    const Case kCases[] = {
        {"unknown class", u"NoSuchClass", WS_POPUP, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"child without parent", cls.name(), WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
        {"child of a dead window", cls.name(), WS_CHILD,
         reinterpret_cast<HWND>(std::uintptr_t{0x7ffffffe}), ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, so that an error left by the row before cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(CreateWindowExW(0, c.className, u"", c.style, 0, 0, 10, 10, c.parent, nullptr,
                                  nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

// CreateWindowExW destroys the window when WM_CREATE is answered with -1, before WM_SIZE, WM_MOVE
// or the show. WS_VISIBLE is passed here to prove that no WM_SHOWWINDOW slips in.
TEST(WindowLifecycle, CreateAnsweredWithMinusOneFailsAndCleansUp) {
    RecordingClass cls(u"LifecycleRefuse");
    cls.SetHandler([](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CREATE)
            return -1;
        return std::nullopt;
    });
    EXPECT_EQ(cls.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10), nullptr);
    // The whole log is read, since the failed call returns no handle to filter by.
    auto messages = cls.log().Messages();
    const std::vector<UINT> expected{WM_CREATE, WM_DESTROY, WM_NCDESTROY};
    EXPECT_EQ(messages, expected) << MessageListText(messages);
    EXPECT_EQ(FindWindowW(cls.name(), nullptr), nullptr);
    // The class can go: no window of it is left behind.
    EXPECT_TRUE(UnregisterClassW(cls.name(), nullptr));
}

// WM_DESTROY goes parent first (children still exist while it is handled), WM_NCDESTROY
// children first; every handle is dead afterwards.
TEST(WindowLifecycle, DestroyOrderAcrossATree) {
    RecordingClass cls(u"LifecycleTree");
    HWND parent = cls.Create(u"parent", WS_POPUP, 0, 0, 100, 100);
    HWND child = cls.Create(u"child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent, 7);
    HWND grandchild = cls.Create(u"grandchild", WS_CHILD, 0, 0, 5, 5, child, 8);
    ASSERT_TRUE(parent && child && grandchild);
    bool childAliveDuringParentDestroy = false;
    // The handler is set once the three windows exist, so the handles it captures by reference are
    // already filled in.
    cls.SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_DESTROY && hwnd == parent)
            childAliveDuringParentDestroy = IsWindow(child) && IsWindow(grandchild);
        return std::nullopt;
    });
    // Drops the creation messages, so the log holds just what DestroyWindow causes.
    cls.log().Clear();
    ASSERT_TRUE(DestroyWindow(parent));
    // Pairs each message with its window: the message numbers alone would not show a child and
    // grandchild served in the wrong order.
    struct Step {
        HWND hwnd;
        UINT message;
    };
    const Step kExpected[] = {
        {parent, WM_DESTROY},        {child, WM_DESTROY},   {grandchild, WM_DESTROY},
        {grandchild, WM_NCDESTROY},  {child, WM_NCDESTROY}, {parent, WM_NCDESTROY},
    };
    auto got = cls.log().Take();
    // The lengths must match before the loop, which indexes kExpected by the size of the log.
    ASSERT_EQ(got.size(), std::size(kExpected));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].hwnd, kExpected[i].hwnd);
        EXPECT_EQ(got[i].message, kExpected[i].message);
    }
    // The flag starts false, so this also fails if the parent's WM_DESTROY never reaches the
    // handler.
    EXPECT_TRUE(childAliveDuringParentDestroy);
    for (HWND h : {parent, child, grandchild})
        EXPECT_FALSE(IsWindow(h));
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(WindowLifecycle, OwnedWindowsGoWithTheirOwner) {
    RecordingClass cls(u"LifecycleOwned");
    HWND owner = cls.Create(u"owner", WS_POPUP, 0, 0, 100, 100);
    // Without WS_CHILD the parent argument becomes the owner, so the pop-up is a top-level window
    // and not in the owner's child list.
    HWND popup = cls.Create(u"popup", WS_POPUP, 0, 0, 10, 10, owner);
    ASSERT_TRUE(owner && popup);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(popup), owner);  // a pop-up names its owner
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
    // The log can still be filtered by the pop-up's handle after the window is dead.
    auto messages = cls.log().Messages(popup);
    const std::vector<UINT> expected{WM_CREATE, WM_DESTROY, WM_NCDESTROY};
    EXPECT_EQ(messages, expected) << MessageListText(messages);
}

TEST(WindowLifecycle, PostedDestroyIsAnOrdinaryMessage) {
    RecordingClass cls(u"LifecyclePostedDestroy");
    HWND hwnd = cls.Create(u"", WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(PostMessageW(hwnd, WM_DESTROY, 0, 0));
    // Sent directly, so this one is handled before the posted one, which waits in the queue until
    // PumpMessages.
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    PumpMessages();
    EXPECT_TRUE(IsWindow(hwnd));
    auto messages = cls.log().Messages(hwnd);
    // Two is one sent plus one posted. The counts come from a log copy taken before the real
    // DestroyWindow, which would add to both.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_DESTROY), 2);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_NCDESTROY), 0);
    DestroyWindow(hwnd);
}

TEST(WindowLifecycle, CloseDefaultsToDestroy) {
    RecordingClass cls(u"LifecycleClose");
    HWND hwnd = cls.Create(u"", WS_POPUP, 0, 0, 10, 10);
    // No handler is set, so the default answer to WM_CLOSE has to do the destroying.
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

// A window is destroyed by its own thread: the messages arrive there, and the caller waits.
TEST(WindowLifecycle, DestroyFromAnotherThreadRunsOnTheOwner) {
    RecordingClass cls(u"LifecycleOtherThread");
    HWND hwnd = nullptr;
    // Written on the owner's thread and read here after DestroyWindow returns; the read depends on
    // that call waiting for the handler.
    DWORD destroyThread = 0;
    cls.SetHandler([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_DESTROY)
            destroyThread = GetCurrentThreadId();
        return std::nullopt;
    });
    // The loop thread is declared after the class and the variables its work captures, so it is
    // destroyed first, while they still exist. The test needs hwnd to be set by the time the
    // constructor returns.
    LoopThread owner([&] { hwnd = cls.Create(u"", WS_POPUP, 0, 0, 10, 10); });
    ASSERT_TRUE(hwnd);
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(destroyThread, owner.threadId());
}

// A thread that ends takes its windows with it, without calling their procedures.
TEST(WindowLifecycle, WindowsOfAnEndedThreadDisappear) {
    RecordingClass cls(u"LifecycleThreadEnd");
    HWND hwnd = nullptr;
    // The join makes sure the thread has ended before the handle is tested; the captured handle
    // then shows that creation itself had worked.
    std::thread([&] { hwnd = cls.Create(u"", WS_POPUP, 0, 0, 10, 10); }).join();
    ASSERT_TRUE(hwnd);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 0, 0));
}

TEST(WindowClasses, RegistrationRules) {
    RecordingClass cls(u"ClassRules");
    ASSERT_NE(cls.atom(), 0);
    // Class atoms are handed out from 0xC000 upwards.
    EXPECT_GE(cls.atom(), 0xC000);
    WNDCLASSW again{};
    again.lpfnWndProc = DefWindowProcW;
    again.lpszClassName = u"CLASSRULES";  // names compare without regard to case
    SetLastError(0);
    EXPECT_EQ(RegisterClassW(&again), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    // The name is valid and the rest zero, which leaves the missing window procedure as the one
    // reason to refuse.
    WNDCLASSW noProc{};
    noProc.lpszClassName = u"NoProc";
    EXPECT_EQ(RegisterClassW(&noProc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // The atom names the class in CreateWindowEx; the class cannot go while it has windows.
    HWND hwnd = CreateWindowExW(0, MAKEINTATOM(cls.atom()), u"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd);
    WCHAR name[64];
    // The result counts characters without the terminator: "ClassRules" has 10.
    EXPECT_EQ(GetClassNameW(hwnd, name, 64), 10);
    EXPECT_EQ(std::u16string(name), u"ClassRules");
    EXPECT_EQ(GetClassNameW(hwnd, name, 6), 5);  // truncated, terminated
    EXPECT_EQ(std::u16string(name), u"Class");
    // The name matches despite its case, so the refusal comes from the live window and not from a
    // failed lookup.
    EXPECT_FALSE(UnregisterClassW(u"classrules", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(hwnd);
}

}  // namespace
}  // namespace nemar::user::testing
