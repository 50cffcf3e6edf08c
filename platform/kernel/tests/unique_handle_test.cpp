// The kernel handle owners: a handle is closed exactly once, by whichever owner holds it last;
// a moved-from, released or empty owner closes nothing.
#include <nemar/unique_handle.h>

#include <errhandlingapi.h>
#include <synchapi.h>
#include <winerror.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

using nemar::FileHandle;
using nemar::UniqueHandle;

HANDLE NewEvent() {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_NE(event, nullptr);
    return event;
}

// True when the handle is still open; closing it then would be the test's, so it only asks.
bool IsOpen(HANDLE handle) {
    return WaitForSingleObject(handle, 0) != WAIT_FAILED;
}

// The handle was closed: a further close fails as for any handle that is not open.
void ExpectClosed(HANDLE handle) {
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(handle));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Held by an owner, then by the one it moved to: open while the last holds it, closed after.
template <class Owner>
void ExpectTheLastOwnerCloses() {
    HANDLE event = NewEvent();
    {
        Owner first(event);
        ASSERT_TRUE(first);
        Owner second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), event);
        EXPECT_TRUE(IsOpen(event));
    }
    ExpectClosed(event);
}

TEST(HandleOwners, TheLastOwnerClosesTheHandle) {
    SCOPED_TRACE("UniqueHandle");
    ExpectTheLastOwnerCloses<UniqueHandle>();
    SCOPED_TRACE("FileHandle");
    ExpectTheLastOwnerCloses<FileHandle>();
}

TEST(HandleOwners, AssignmentClosesWhatTheTargetHeld) {
    HANDLE event = NewEvent();
    HANDLE replaced = NewEvent();
    {
        UniqueHandle source(event);
        UniqueHandle target(replaced);
        target = std::move(source);
        ExpectClosed(replaced);
        EXPECT_EQ(target.get(), event);
        UniqueHandle& same = target;
        target = std::move(same);  // a move onto itself keeps the handle open
        EXPECT_EQ(target.get(), event);
        EXPECT_TRUE(IsOpen(event));
    }
    ExpectClosed(event);
}

TEST(HandleOwners, ResetClosesTheOldHandleAndReleaseGivesItUp) {
    HANDLE event = NewEvent();
    HANDLE next = NewEvent();
    UniqueHandle owner(event);
    owner.reset(next);
    ExpectClosed(event);
    EXPECT_EQ(owner.get(), next);

    HANDLE given = owner.release();
    EXPECT_EQ(given, next);
    EXPECT_FALSE(owner);
    owner.reset();
    EXPECT_TRUE(CloseHandle(given));  // still open: the caller's to close

    FileHandle file(NewEvent());
    given = file.release();
    EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(given));
}

TEST(HandleOwners, AnEmptyOwnerClosesNothing) {
    constexpr DWORD kUntouched = 0x1234;
    {
        UniqueHandle none;
        UniqueHandle failed(nullptr);
        FileHandle noFile;
        FileHandle failedOpen(INVALID_HANDLE_VALUE);
        EXPECT_FALSE(none);
        EXPECT_FALSE(failed);
        EXPECT_FALSE(noFile);
        EXPECT_FALSE(failedOpen);
        EXPECT_EQ(noFile.get(), INVALID_HANDLE_VALUE);
        SetLastError(kUntouched);
    }
    // A close of NULL or INVALID_HANDLE_VALUE would have set ERROR_INVALID_HANDLE.
    EXPECT_EQ(GetLastError(), kUntouched);
}

}  // namespace
