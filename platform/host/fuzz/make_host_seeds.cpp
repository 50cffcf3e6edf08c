// Writes the seed files of host_request_fuzz: a few short, well-formed conversations of each
// area of the protocol (objects, processes, windows, the panel, drivers, power, notifications,
// video layers), in the harness's input form. Run it after changing a record:
//   build/default/fuzz/make_host_seeds platform/host/fuzz/corpus
#include "host/host_objects.h"
#include "host/protocol.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace nemar::host;

// The harness picks one of its two sessions with the lowest bit of this byte: 0 is the session
// carrying the harness's own process id, 1 the one carrying the stranger's.
constexpr std::uint8_t kOwn = 0;       // the harness's connection of its own process
constexpr std::uint8_t kStranger = 1;  // the connection of another process
// The records hold kinds and operations as plain 32-bit numbers, and a scoped enum does not
// convert to one by itself, so the casts are done once here.
constexpr auto kEvent = static_cast<std::uint32_t>(NamedKind::Event);
constexpr auto kSemaphore = static_cast<std::uint32_t>(NamedKind::Semaphore);
constexpr auto kSet = static_cast<std::uint32_t>(EventOp::Set);

// Collects one conversation as a flat run of messages. Their order matters: the harness keeps one
// server for the whole seed, so a later message can name what an earlier one created.
class Seed {
public:
    // Nothing ties Record to the request, so a wrong pairing still compiles; the caller must also
    // make the record's length fields agree with the trailing data.
    template <class Record>
    Seed& Add(std::uint8_t connection, Request request, const Record& record,
              std::string_view trailing = {}) {
        // Only the low 16 bits reach the head, so record and trailing data together must stay
        // below 65536 bytes; past that the harness would take the rest of the body for further
        // messages.
        std::size_t bodyBytes = sizeof record + trailing.size();
        auto code = static_cast<std::uint16_t>(request);
        // Low bytes go first because the harness rebuilds each number as first | second << 8. A
        // Wait on two ids has a 12-byte record and 8 trailing bytes, so its size is written as 20,
        // 0.
        const std::uint8_t head[5] = {connection, static_cast<std::uint8_t>(code & 0xFF),
                                      static_cast<std::uint8_t>(code >> 8),
                                      static_cast<std::uint8_t>(bodyBytes & 0xFF),
                                      static_cast<std::uint8_t>(bodyBytes >> 8)};
        m_bytes.append(reinterpret_cast<const char*>(head), sizeof head);
        // The record's memory is copied as it stands, which needs a trivially copyable type
        // without pointers. Copying at once also lets callers pass temporaries.
        m_bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
        m_bytes.append(trailing);
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// UTF-16 units of an ASCII text, as the records' trailing names are sent.
std::string Utf16(std::string_view ascii) {
    // No terminator is added, so the unit count in a record equals the number of characters:
    // "a.ex" gives 8 bytes and is announced as 4.
    std::string out;
    for (char c : ascii) {
        out.push_back(c);
        // A zero high byte after the character makes a little-endian unit, which is right for
        // ASCII only.
        out.push_back('\0');
    }
    return out;
}

std::string Words(std::initializer_list<std::uint32_t> words) {
    std::string out(words.size() * 4, '\0');
    // Copies the words in the host's byte order; on a little-endian host {1, 2} becomes 01 00 00
    // 00 02 00 00 00.
    std::memcpy(out.data(), std::data(words), out.size());
    return out;
}

// The name becomes the file's stem, so it must be unique or a later seed overwrites an earlier
// one.
struct NamedSeed {
    const char* name;
    Seed seed;
};

std::vector<NamedSeed> Seeds() {
    // Shared by the seeds that open with Hello: flag 1 marks a program of the device, and 4 fits
    // both "a.ex" and "b.ex".
    const auto hello = HelloRequest{kHostProtocolVersion, 1, 4};
    std::vector<NamedSeed> seeds;
    // Both connections use id 1 after each has created an object. The semaphore starts at 1 with a
    // maximum of 3, so releasing 2 lands exactly on the limit. CancelWait directly follows the 10
    // ms wait so that it can find it still pending.
    seeds.push_back(
        {"objects", Seed()
                        .Add(kOwn, Request::Hello, hello, Utf16("a.ex"))
                        .Add(kOwn, Request::CreateNamedObject,
                             CreateNamedObjectRequest{kEvent, 0, 1, 0, 0, 0, 1}, Utf16("E"))
                        .Add(kStranger, Request::CreateNamedObject,
                             CreateNamedObjectRequest{kSemaphore, 0, 0, 0, 1, 3, 1}, Utf16("S"))
                        .Add(kOwn, Request::SignalEvent, SignalEventRequest{1, kSet})
                        .Add(kStranger, Request::SignalEvent, SignalEventRequest{1, kSet})
                        .Add(kOwn, Request::Wait, WaitRequest{2, 0, 10}, Words({1, 2}))
                        .Add(kStranger, Request::ReleaseSemaphore, ReleaseSemaphoreRequest{1, 2})
                        .Add(kOwn, Request::CancelWait, CancelWaitRequest{})
                        .Add(kOwn, Request::ReleaseMutex, ObjectRequest{1})
                        .Add(kStranger, Request::CloseObject, ObjectRequest{1})});
    // The six trailing units of CreateProcess split into the path "x.ex" (4) and the command line
    // "-a" (2). Debug text is sent as plain bytes, not UTF-16.
    seeds.push_back(
        {"processes",
         Seed()
             .Add(kOwn, Request::Hello, hello, Utf16("b.ex"))
             .Add(kOwn, Request::CreateProcess, CreateProcessRequest{4, 2}, Utf16("x.ex-a"))
             .Add(kOwn, Request::OpenProcess, OpenProcessRequest{1})
             .Add(kOwn, Request::GetExitCode, ObjectRequest{1})
             .Add(kStranger, Request::TerminateProcess, TerminateProcessRequest{1, 7})
             .Add(kOwn, Request::ListProcesses, ListProcessesRequest{})
             .Add(kOwn, Request::DebugOutput, DebugOutputRequest{5}, "hello")
             .Add(kOwn, Request::ReadLog, ReadLogRequest{0})
             .Add(kOwn, Request::ReportExit, ReportExitRequest{3})});
    // The trailing data starts with a single byte, so the UTF-16 text after it begins at an odd
    // offset. The record's closing numbers follow these parts: 1, 1, 1 for p, C and N, and 1, 1, 0
    // when the last is left out.
    seeds.push_back(
        {"windows", Seed()
                        .Add(kOwn, Request::WindowCreate,
                             WindowCreateRequest{0, 0, 1, 0x10000000, 0, {0, 0, 800, 480}, 1, 1, 1},
                             "p" + Utf16("C") + Utf16("N"))
                        .Add(kStranger, Request::WindowCreate,
                             WindowCreateRequest{2, 0, 1, 0x50000000, 0, {1, 1, 9, 9}, 1, 1, 0},
                             "q" + Utf16("D"))
                        .Add(kStranger, Request::WindowState,
                             WindowStateRequest{2, 0, 8, {5, 5, 50, 50}, kStackTop, 0})
                        .Add(kStranger, Request::WindowText, WindowTextRequest{2, 2}, Utf16("xy"))
                        .Add(kOwn, Request::WindowFind, FindWindowRequest{0, 0, 3, 1, 1},
                             Utf16("c") + Utf16("n"))
                        .Add(kOwn, Request::WindowList, ListWindowsRequest{0})
                        .Add(kOwn, Request::WindowInfo, WindowRequest{2})
                        .Add(kOwn, Request::RegisterMessage, RegisterMessageRequest{2}, Utf16("RM"))
                        .Add(kStranger, Request::InputWindow, InputWindowRequest{1, 1, 2, 0})
                        .Add(kOwn, Request::Screen, ScreenRequest{1, {0, 0, 800, 440}})
                        .Add(kStranger, Request::WindowDestroyed, WindowRequest{2})
                        .Add(kOwn, Request::Sync, SyncRequest{})});
    // The stranger sends damage for the window number to which the other connection attached its
    // surface. The second damage message carries two rectangles, eight words, one with extreme
    // coordinates: read as signed, 0xFFFFFFF0 is -16 and 0x7FFFFFFF is the largest value.
    seeds.push_back(
        {"panel", Seed()
                      .Add(kOwn, Request::WindowCreate,
                           WindowCreateRequest{0, 0, 1, 0x10000000, 0, {0, 0, 800, 480}, 1, 1, 0},
                           "p" + Utf16("C"))
                      .Add(kOwn, Request::SurfaceAttach, SurfaceAttachRequest{2, 0, 800, 480, 1})
                      .Add(kStranger, Request::SurfaceDamage, SurfaceDamageRequest{2, 1},
                           Words({0, 0, 10, 10}))
                      .Add(kOwn, Request::SurfaceDamage, SurfaceDamageRequest{2, 2},
                           Words({0, 0, 10, 10, 0xFFFFFFF0u, 0, 0x7FFFFFFF, 5}))
                      .Add(kOwn, Request::DisplayMode, DisplayModeRequest{1, 2})
                      .Add(kOwn, Request::PanelInput, PanelInputRequest{0, 0, 10, 10, 0})
                      .Add(kOwn, Request::PanelInput, PanelInputRequest{1, 0, 0, 0, 0x0D})});
    // The stranger's control call names handle 1 before its opener closes it. The hardware
    // operation is PressKey with a duration of 0, which means the default 200 ms.
    seeds.push_back(
        {"drivers",
         Seed()
             .Add(kOwn, Request::DriverOpen, DriverOpenRequest{0xC0000000u, 3, 5}, Utf16("BTN1:"))
             .Add(kOwn, Request::DriverControl, DriverControlRequest{1, 0x1000, 4, 64}, Words({1}))
             .Add(kStranger, Request::DriverControl, DriverControlRequest{1, 0x1000, 0, 4})
             .Add(kOwn, Request::DriverClose, DriverCloseRequest{1})
             .Add(kOwn, Request::HardwareControl, HardwareControlRequest{1, 1, 0, 0})
             .Add(kOwn, Request::ReadHardware, ReadHardwareRequest{1})});
    // The stranger tries to stop notification 1 before the owner does; in the other order the
    // owner's stop would already have come first.
    seeds.push_back(
        {"power", Seed()
                      .Add(kOwn, Request::QueueCreate, QueueCreateRequest{4, 64})
                      .Add(kOwn, Request::PowerNotify, PowerNotifyRequest{1, 0xFFFFFFFFu})
                      .Add(kOwn, Request::QueueRead, QueueReadRequest{1, 64})
                      .Add(kStranger, Request::QueueRead, QueueReadRequest{1, 64})
                      .Add(kStranger, Request::PowerNotifyStop, PowerNotifyStopRequest{1})
                      .Add(kOwn, Request::PowerNotifyStop, PowerNotifyStopRequest{1})});
    // The 2 and 1 in the record are the lengths of the trailing texts "ab" and "c". Clearing comes
    // last so that listing and reading have an entry to look for.
    seeds.push_back(
        {"notifications",
         Seed()
             .Add(kOwn, Request::NotificationSet,
                  UserNotificationRecord{0, 1, 0, 2, 1, {2030, 1, 0, 1, 8, 0, 0, 0}, {}},
                  Utf16("ab") + Utf16("c"))
             .Add(kOwn, Request::NotificationList, NotificationListRequest{})
             .Add(kStranger, Request::NotificationGet, NotificationRequest{1})
             .Add(kStranger, Request::NotificationClear, NotificationRequest{1})});
    // The frame names layer 1, so it has to follow the attach; the detach then comes from the
    // other connection.
    seeds.push_back(
        {"layers", Seed()
                       .Add(kOwn, Request::LayerAttach, LayerAttachRequest{0, 1, 4096})
                       .Add(kOwn, Request::LayerFrame,
                            LayerFrameRequest{1, 1, 32, 16, kLayerOnLiveOutput, {0, 0, 64, 32}})
                       .Add(kStranger, Request::LayerDetach, LayerDetachRequest{1})
                       .Add(kOwn, Request::MapPhysical, MapPhysicalRequest{0x10000000u, 4096})});
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_host_seeds SEED-FOLDER\n");
        return 2;
    }
    // Creates missing parent folders too and accepts a folder that already exists; a failure
    // throws and ends the run.
    std::filesystem::create_directories(argv[1]);
    int count = 0;
    // The temporary vector lives until the loop ends, so the references into it stay valid.
    for (const NamedSeed& seed : Seeds()) {
        // Opening truncates a file of the same name, so a rerun replaces its seeds, while files of
        // seeds since renamed or removed stay in the folder. Binary mode keeps the bytes
        // unchanged.
        std::ofstream out(std::filesystem::path(argv[1]) / (std::string(seed.name) + ".bin"),
                          std::ios::binary);
        // The length is passed explicitly because the messages are full of zero bytes, at which a
        // C string would end.
        out.write(seed.seed.Bytes().data(), std::streamsize(seed.seed.Bytes().size()));
        ++count;
    }
    std::printf("wrote %d seed files\n", count);
    return 0;
}
