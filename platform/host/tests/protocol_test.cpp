// devicehost's protocol and its defences: every request of the list gets its answer, a client
// of another protocol version is refused, and neither malformed input nor a client that dies
// in the middle of a message stops devicehost from serving the others.
#include "host_test_support.h"

#include <errhandlingapi.h>
#include <nemar/testing.h>
#include <synchapi.h>
#include <winerror.h>

#include <set>
#include <string>

namespace nemar::host::testing {
namespace {

using nemar::testing::DeviceTest;

using HostProtocol = DeviceTest;

template <Request R>
void ExpectAnswered(RawConnection& connection) {
    using Info = RequestInfo<R>;
    SCOPED_TRACE(Info::kName);
    typename Info::RequestRecord record{};
    if constexpr (R == Request::Hello)
        record.version = kHostProtocolVersion;  // a repeated Hello, refused but answered
    ASSERT_TRUE(connection.Send(static_cast<std::uint32_t>(R), &record, sizeof record));
    if constexpr (std::is_same_v<typename Info::ReplyRecord, NoReply>) {
        return;  // a one-way notice: nothing comes back
    } else {
        MessageHeader header{};
        std::vector<std::byte> body;
        ASSERT_TRUE(connection.Receive(&header, &body));
        EXPECT_GE(body.size(), sizeof(typename Info::ReplyRecord));
    }
}

TEST_F(HostProtocol, EveryRequestIsAnsweredEvenWithAnEmptyRecord) {
    RawConnection connection(HostSocket());
    ASSERT_TRUE(connection.SayHello());
#define NEMAR_HOST_TEST_ENTRY(name, request, reply) ExpectAnswered<Request::name>(connection);
    NEMAR_HOST_REQUESTS(NEMAR_HOST_TEST_ENTRY)
#undef NEMAR_HOST_TEST_ENTRY
    // StopHost comes last: the host has gone, and a program's next call must not hang on a
    // connection left in the listen queue of a host that no longer answers.
    UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, u"NemarAfterAll"));
    EXPECT_TRUE(event);
}

TEST_F(HostProtocol, RequestNamesAreUnique) {
    std::set<std::string> names;
    for (std::uint32_t code = 0; code < static_cast<std::uint32_t>(Request::Count); ++code)
        EXPECT_TRUE(names.insert(RequestName(code)).second) << RequestName(code);
    EXPECT_STREQ(RequestName(static_cast<std::uint32_t>(Request::Count)), "?");
}

TEST_F(HostProtocol, AnotherVersionIsRefused) {
    RawConnection connection(HostSocket());
    HelloRequest hello{kHostProtocolVersion + 1, 0, 0};
    ASSERT_TRUE(connection.Send(static_cast<std::uint32_t>(Request::Hello), &hello, sizeof hello));
    MessageHeader header{};
    std::vector<std::byte> body;
    ASSERT_TRUE(connection.Receive(&header, &body));
    EXPECT_EQ(header.code, static_cast<std::uint32_t>(ERROR_REVISION_MISMATCH));
    EXPECT_FALSE(connection.Receive(&header, &body));  // and the connection is closed
}

TEST_F(HostProtocol, BadClientsDoNotStopTheHost) {
    struct Case {
        const char* what;
        std::function<void(RawConnection&)> misbehave;
    };
    const Case kCases[] = {
        {"request before Hello",
         [](RawConnection& c) {
             ObjectRequest close{1};
             c.Send(static_cast<std::uint32_t>(Request::CloseObject), &close, sizeof close);
         }},
        {"oversized body",
         [](RawConnection& c) {
             c.SayHello();
             MessageHeader header{kMaxBodyBytes + 1, 0};
             c.SendBytes(&header, sizeof header);
         }},
        {"record shorter than the request's",
         [](RawConnection& c) {
             c.SayHello();
             std::uint8_t half[2] = {};
             c.Send(static_cast<std::uint32_t>(Request::SignalEvent), half, sizeof half);
         }},
        {"dies mid-message",
         [](RawConnection& c) {
             c.SayHello();
             MessageHeader header{100, static_cast<std::uint32_t>(Request::Wait)};
             c.SendBytes(&header, sizeof header);
         }},
        {"unknown request",
         [](RawConnection& c) {
             c.SayHello();
             std::uint32_t nothing = 0;
             c.Send(0xFFFF, &nothing, sizeof nothing);
             MessageHeader header{};
             std::vector<std::byte> body;
             ASSERT_TRUE(c.Receive(&header, &body));
             EXPECT_EQ(header.code, static_cast<std::uint32_t>(ERROR_INVALID_FUNCTION));
         }},
        {"wait on another process's id",
         [](RawConnection& c) {
             c.SayHello();
             WaitRequest wait{1, 0, 0};
             std::uint32_t id = 1;  // the test process's reference, not this client's
             c.Send(static_cast<std::uint32_t>(Request::Wait), &wait, sizeof wait,
                    std::as_bytes(std::span(&id, 1)));
             MessageHeader header{};
             std::vector<std::byte> body;
             ASSERT_TRUE(c.Receive(&header, &body));
             EXPECT_EQ(header.code, 0u);  // same process: the raw client shares the test's pid
         }},
    };
    UniqueHandle event(CreateEventW(nullptr, TRUE, TRUE, u"NemarSurvivor"));
    ASSERT_TRUE(event);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        {
            RawConnection connection(HostSocket());
            ASSERT_TRUE(connection.Connected());
            c.misbehave(connection);
        }
        // devicehost still serves the others, with their objects intact.
        EXPECT_EQ(WaitForSingleObject(event.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
        UniqueHandle again(CreateEventW(nullptr, TRUE, FALSE, u"NemarSurvivor"));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    }
}

}  // namespace
}  // namespace nemar::host::testing
