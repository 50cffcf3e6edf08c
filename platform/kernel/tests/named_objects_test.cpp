// Named events, mutexes and semaphores without a devicehost: shared by name inside the process,
// names without regard to case, ERROR_ALREADY_EXISTS, one namespace for the three kinds, and
// names freed with their last handle.
#include "sync_test_support.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <string>

namespace nemar::kernel::testing {
namespace {

// These tests create or open objects by name and judge from the last error and the signal state
// whether two calls reached the same object. A create call returns a handle for a new and for an
// existing object alike, so GetLastError is what tells the two apart and is read before another
// kernel call can change it. The fixture gives each test its own device root, and the handles a
// test holds are closed when it ends, which frees its names.
class NamedObjects : public ::testing::Test {
protected:
    TempDeviceRoot m_root;  // no devicehost: names stay in the process
};

TEST_F(NamedObjects, SecondCreatorSharesTheObjectAndHearsItExists) {
    SetLastError(ERROR_ALREADY_EXISTS);  // a stale value must not survive a new creation
    UniqueHandle first(CreateEventW(nullptr, TRUE, FALSE, u"NemarTestEvent"));
    ASSERT_TRUE(first);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // Different arguments, different case: the same event, as it was made.
    UniqueHandle second(CreateEventW(nullptr, FALSE, TRUE, u"nemartestEVENT"));
    ASSERT_TRUE(second);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_NE(first.get(), second.get());
    // The second call asked for an event that starts signalled, and that request had no effect on
    // the existing one.
    EXPECT_EQ(WaitForSingleObject(first.get(), 0), WAIT_TIMEOUT);
    SetEvent(second.get());
    EXPECT_EQ(WaitForSingleObject(first.get(), 0), WAIT_OBJECT_0);
    // Had the second call's auto reset been applied, the wait above would have consumed the signal
    // and this one would time out.
    EXPECT_EQ(WaitForSingleObject(first.get(), 0), WAIT_OBJECT_0);  // still manual reset
}

TEST_F(NamedObjects, SingleInstanceMutexAsTheProgramsUseIt) {
    UniqueHandle first(CreateMutexW(nullptr, TRUE, u"MUTEX_HUBCORE"));
    ASSERT_TRUE(first);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // Runs on its own thread because a mutex is recursive: on the creating thread the zero wait
    // would succeed and prove nothing.
    Worker secondInstance([&]() -> DWORD {
        HANDLE again = CreateMutexW(nullptr, TRUE, u"MUTEX_HUBCORE");
        DWORD error = GetLastError();
        // Asking for initial ownership gives none when the mutex already exists, so this wait
        // times out.
        DWORD taken = WaitForSingleObject(again, 0);  // the first creator still owns it
        CloseHandle(again);
        return error == ERROR_ALREADY_EXISTS && taken == WAIT_TIMEOUT ? 0 : 1;
    });
    ASSERT_TRUE(secondInstance.Join());
    // Starts at the failure value, so a GetExitCodeThread that writes nothing cannot look like a
    // pass.
    DWORD result = 1;
    GetExitCodeThread(secondInstance.handle(), &result);
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(ReleaseMutex(first.get()));
}

TEST_F(NamedObjects, OpenEventFindsOnlyExistingEvents) {
    SetLastError(0);
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, u"NemarNoSuchEvent"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    UniqueHandle created(CreateEventW(nullptr, FALSE, FALSE, u"NemarOpenMe"));
    UniqueHandle opened(OpenEventW(EVENT_ALL_ACCESS, FALSE, u"NEMAROPENME"));
    ASSERT_TRUE(opened);
    SetEvent(opened.get());
    EXPECT_EQ(WaitForSingleObject(created.get(), 0), WAIT_OBJECT_0);
    // A null name is a bad argument here, whereas the create calls take it as a request for an
    // unnamed object.
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(NamedObjects, KindsShareOneNamespace) {
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, u"NemarShared"));
    ASSERT_TRUE(mutex);
    // The mutex stays open for the whole test, so each call below finds the name in use by another
    // kind and fails with ERROR_INVALID_HANDLE, not ERROR_ALREADY_EXISTS.
    SetLastError(0);
    EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, u"NemarShared"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(CreateSemaphoreW(nullptr, 0, 1, u"nemarshared"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, u"NemarShared"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(NamedObjects, NameIsFreeAgainOnceTheLastHandleCloses) {
    HANDLE first = CreateSemaphoreW(nullptr, 1, 1, u"NemarShortLived");
    // The counts 0 and 5 are ignored because the semaphore exists; it keeps its count of 1, which
    // the wait below takes.
    HANDLE second = CreateSemaphoreW(nullptr, 0, 5, u"NemarShortLived");
    ASSERT_TRUE(first && second);
    CloseHandle(first);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);  // kept alive by the second
    CloseHandle(second);
    UniqueHandle fresh(CreateSemaphoreW(nullptr, 0, 5, u"NemarShortLived"));
    // This is the check that proves a new object: the old semaphore's count was also down to 0, so
    // the timeout below would look the same for both.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(fresh.get(), 0), WAIT_TIMEOUT);
}

TEST_F(NamedObjects, NamesBeyondMaxPathAreRefused) {
    // The limit counts characters without the terminator: MAX_PATH of them fit and one more is
    // refused.
    std::u16string longest(MAX_PATH, u'n');
    UniqueHandle fits(CreateEventW(nullptr, FALSE, FALSE, longest.c_str()));
    EXPECT_TRUE(fits);
    std::u16string tooLong(MAX_PATH + 1, u'n');
    SetLastError(0);
    EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, tooLong.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(NamedObjects, EmptyNameMakesAnUnnamedObject) {
    UniqueHandle first(CreateEventW(nullptr, TRUE, FALSE, u""));
    UniqueHandle second(CreateEventW(nullptr, TRUE, FALSE, u""));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // Signalling one and probing the other shows they are separate; a shared event would satisfy
    // the wait.
    SetEvent(first.get());
    EXPECT_EQ(WaitForSingleObject(second.get(), 0), WAIT_TIMEOUT);
}

}  // namespace
}  // namespace nemar::kernel::testing
