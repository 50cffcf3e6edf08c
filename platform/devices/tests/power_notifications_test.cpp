// The power manager's notifications as hubcore's power thread reads them: a message queue,
// RequestPowerNotifications, and "useridle" once the activity timer of the registry runs out.
#include <nemar/device_registry.h>
#include <nemar/driver_contract.h>
#include <nemar/testing.h>
#include <nemar/testing/device_hardware.h>

#include <errhandlingapi.h>
#include <handleapi.h>
#include <msgqueue.h>
#include <nemar/crt_wide.h>
#include <pm.h>
#include <synchapi.h>
#include <winerror.h>

#include <cstring>
#include <string>

namespace {

using nemar::testing::DeviceTest;
using nemar::testing::kLongWaitMs;
using nemar::UniqueHandle;

constexpr const char* kTimeOuts = "HKLM\\System\\CurrentControlSet\\Control\\Power\\TimeOuts";

// The options hubcore passes.
MSGQUEUEOPTIONS QueueOptions(DWORD maxMessages = 3) {
    // The fourth field is the largest message in bytes, and TRUE asks for the reading end of the
    // queue.
    return MSGQUEUEOPTIONS{sizeof(MSGQUEUEOPTIONS), 0, maxMessages, 276, TRUE};
}

// One message as the tests compare it; the state is kept without its terminator.
struct Notification {
    DWORD message = 0;
    DWORD flags = 0;
    DWORD bytes = 0;  // read from the queue
    std::u16string state;
};

// Waits for and reads one notification as hubcore does (a wait, then a short read).
Notification Next(HANDLE queue) {
    Notification n;
    // A failed EXPECT does not leave the function. The buffer starts zeroed, so after a failed
    // wait or read the caller gets message 0 and an empty state instead of stray bytes.
    EXPECT_EQ(WaitForSingleObject(queue, kLongWaitMs), WAIT_OBJECT_0);
    // Three times the 276 bytes a message may have, so room is never the reason for a failed read
    // here.
    BYTE buffer[828] = {};
    // Starts at a value the read should not leave behind, so the 0 expected below shows that the
    // call wrote it.
    DWORD flags = 99;
    EXPECT_TRUE(ReadMsgQueue(queue, buffer, sizeof buffer, &n.bytes, 10, &flags));
    EXPECT_EQ(flags, 0u);
    const auto* record = reinterpret_cast<const POWER_BROADCAST*>(buffer);
    n.message = record->Message;
    n.flags = record->Flags;
    // Message, Flags and Length take 12 bytes, and Length counts only the state text behind them.
    EXPECT_EQ(n.bytes, 12 + record->Length);
    // Length is in bytes and includes the terminator: 18 / 2 - 1 gives the 8 characters of
    // "useridle". With less than 2, the subtraction would wrap around.
    if (record->Length >= 2)
        n.state.assign(record->SystemPowerState, record->Length / 2 - 1);
    return n;
}

// CreateEventW opens the event when the name already exists, so setting it here wakes whoever
// waits on that name.
void SignalNamedEvent(const char16_t* name) {
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, name));
    ASSERT_TRUE(event);
    ASSERT_TRUE(SetEvent(event.get()));
}

// The user-idle time-out on battery, taken at once.
void SetUserIdle(const char* seconds) {
    // The value has to be in the registry before the event is set, because the event is what makes
    // it be read again.
    ASSERT_EQ(nemar::RegSetFromText(kTimeOuts, "BattUserIdle", "dword", seconds), 0u);
    SignalNamedEvent(u"PowerManager/ReloadActivityTimeouts");
}

nemar::host::DevicePowerState PowerState() {
    // A failed read is recorded but does not stop the caller, which then gets the state number of
    // the zeroed reply.
    nemar::host::HardwareReply state{};
    EXPECT_EQ(nemar::testing::ReadHardware(&state), 0u);
    return static_cast<nemar::host::DevicePowerState>(state.powerState);
}

// Gives each test a reading queue that already receives power transitions before the test changes
// the time-out.
class PowerNotifications : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        MSGQUEUEOPTIONS options = QueueOptions();
        m_queue.reset(CreateMsgQueue(nullptr, &options));
        ASSERT_TRUE(m_queue);
        m_notifications.reset(RequestPowerNotifications(m_queue.get(), PBT_TRANSITION));
        ASSERT_TRUE(m_notifications);
    }

    // Declared before m_notifications and so destroyed after it: the request goes before the queue
    // it feeds.
    UniqueHandle m_queue;
    UniqueHandle m_notifications;
};

TEST_F(PowerNotifications, IdleDeviceRaisesUserIdleAfterTheRegistryTimeout) {
    SetUserIdle("1");
    Notification n = Next(m_queue.get());
    EXPECT_EQ(n.message, static_cast<DWORD>(PBT_TRANSITION));
    EXPECT_EQ(n.flags, static_cast<DWORD>(POWER_STATE_USERIDLE));
    EXPECT_EQ(_wcsicmp(n.state.c_str(), u"UserIdle"), 0);
    EXPECT_EQ(n.bytes, 12u + 18u);  // "useridle" and its terminator
    EXPECT_EQ(PowerState(), nemar::host::DevicePowerState::UserIdle);
}

// Each kind of activity brings a user-idle device back on and starts the timer again, so the
// device goes idle once more.
TEST_F(PowerNotifications, ActivityTurnsTheDeviceOnAndRestartsTheTimer) {
    // act is a plain function pointer, so the lambdas below cannot capture anything.
    struct Case {
        const char* name;
        void (*act)();
    };
    const Case kCases[] = {
        {"UserActivity event",
         [] { SignalNamedEvent(u"PowerManager/ActivityTimer/UserActivity"); }},
        {"UserInputEvent", [] { SignalNamedEvent(u"UserInputEvent"); }},
        {"key press",
         [] {
             // ASSERT_EQ returns only from the lambda, so after a failed key press the loop still
             // goes on to wait for its notifications.
             ASSERT_EQ(
                 nemar::testing::ControlHardware(nemar::host::HardwareOp::PressKey, KEYCODE_VOLUP),
                 0u);
         }},
    };
    SetUserIdle("1");
    // The first idle notification has to be taken out here, or the loop would read it where it
    // expects "on".
    EXPECT_EQ(Next(m_queue.get()).state, u"useridle");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.act();
        // Each round starts idle and ends idle. The "useridle" after the "on" shows that the timer
        // was started again, and it also prepares the next case.
        Notification on = Next(m_queue.get());
        EXPECT_EQ(on.state, u"on");
        EXPECT_EQ(on.flags, static_cast<DWORD>(POWER_STATE_ON));
        EXPECT_EQ(Next(m_queue.get()).state, u"useridle");
    }
}

TEST_F(PowerNotifications, AFullQueueLosesLaterNotificationsAndAStoppedOneGetsNone) {
    // Room for a single message, so the second notification finds the queue full.
    MSGQUEUEOPTIONS options = QueueOptions(1);
    UniqueHandle small(CreateMsgQueue(nullptr, &options));
    ASSERT_TRUE(small);
    UniqueHandle smallNotifications(RequestPowerNotifications(small.get(), PBT_TRANSITION));
    UniqueHandle stopped(CreateMsgQueue(nullptr, &options));
    // Kept as a plain HANDLE because StopPowerNotifications ends it below. It asks for every kind
    // of notification, so an empty queue at the end cannot be due to the filter.
    HANDLE stoppedNotifications = RequestPowerNotifications(stopped.get(), POWER_NOTIFY_ALL);
    ASSERT_TRUE(stoppedNotifications);
    EXPECT_TRUE(StopPowerNotifications(stoppedNotifications));

    SetUserIdle("1");
    EXPECT_EQ(Next(m_queue.get()).state, u"useridle");
    SetUserIdle("0");  // no further idling: nothing arrives by itself any more
    SignalNamedEvent(u"PowerManager/ActivityTimer/UserActivity");
    // The fixture's queue holds three messages and loses none here. Its "on" tells the test that
    // both notifications have been sent.
    EXPECT_EQ(Next(m_queue.get()).state, u"on");

    // Notifications go to every queue at once, so the others have theirs by now.
    EXPECT_EQ(Next(small.get()).state, u"useridle");
    BYTE buffer[64];
    DWORD bytes = 0;
    // "useridle" filled the only place while "on" was sent, so "on" was dropped, not kept for
    // later. With a time-out of 0 the read reports the empty queue at once.
    EXPECT_FALSE(ReadMsgQueue(small.get(), buffer, sizeof buffer, &bytes, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(stopped.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(PowerNotifications, AShortBufferLeavesTheMessageInTheQueue) {
    SetUserIdle("1");
    // Only waits, where Next would also take the message out.
    ASSERT_EQ(WaitForSingleObject(m_queue.get(), kLongWaitMs), WAIT_OBJECT_0);
    // Enough for the 12-byte header but not for the whole 30-byte message.
    BYTE buffer[16];
    DWORD bytes = 0;
    EXPECT_FALSE(ReadMsgQueue(m_queue.get(), buffer, sizeof buffer, &bytes, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // The complete message can still be read, so the failed read took nothing from it.
    EXPECT_EQ(Next(m_queue.get()).state, u"useridle");
}

TEST_F(PowerNotifications, BadArgumentsAreRefused) {
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    MSGQUEUEOPTIONS good = QueueOptions();
    // Each bad set of options is a copy of the good one with a single field changed, so the
    // refusal can only come from that field.
    MSGQUEUEOPTIONS wrongSize = good;
    wrongSize.dwSize = 16;
    MSGQUEUEOPTIONS noMessageSize = good;
    noMessageSize.cbMaxMessage = 0;
    MSGQUEUEOPTIONS writer = good;
    writer.bReadAccess = FALSE;
    struct Case {
        const char* name;
        const char16_t* queueName;
        MSGQUEUEOPTIONS* options;
        DWORD error;
    };
    // Malformed options give ERROR_INVALID_PARAMETER; well-formed requests for a named queue or a
    // writing end give ERROR_NOT_SUPPORTED.
    const Case kCases[] = {
        {"no options", nullptr, nullptr, ERROR_INVALID_PARAMETER},
        {"wrong size", nullptr, &wrongSize, ERROR_INVALID_PARAMETER},
        {"no message size", nullptr, &noMessageSize, ERROR_INVALID_PARAMETER},
        {"named", u"PowerQueue", &good, ERROR_NOT_SUPPORTED},
        {"writer", nullptr, &writer, ERROR_NOT_SUPPORTED},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Cleared so that the code left by the case before cannot pass for this one's.
        SetLastError(0);
        EXPECT_EQ(CreateMsgQueue(c.queueName, c.options), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }

    BYTE buffer[32];
    DWORD bytes = 0;
    // An event is a valid handle of the wrong kind, so these calls have to check what the handle
    // refers to, not only that it exists.
    EXPECT_FALSE(ReadMsgQueue(event.get(), buffer, sizeof buffer, &bytes, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RequestPowerNotifications(event.get(), PBT_TRANSITION), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RequestPowerNotifications(m_queue.get(), 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(StopPowerNotifications(event.get()));
    EXPECT_FALSE(CloseMsgQueue(event.get()));
    // A plain HANDLE, because the test closes it itself and then expects a second close of the
    // same value to fail.
    HANDLE queue = CreateMsgQueue(nullptr, &good);
    ASSERT_TRUE(queue);
    EXPECT_TRUE(CloseMsgQueue(queue));
    EXPECT_FALSE(CloseMsgQueue(queue));
}

}  // namespace
