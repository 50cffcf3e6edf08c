// Processes of the device: CreateProcessW from a device path with the command line passed
// unchanged, exit codes in full, TerminateProcess, OpenProcess, toolhelp's process list, a
// mutex abandoned by a program that is killed, and the debug lines devicehost keeps.
#include "host_test_support.h"

#include "host/host_connection.h"

#include <errhandlingapi.h>
#include <nemar/testing.h>
#include <processthreadsapi.h>
#include <synchapi.h>
#include <tlhelp32.h>
#include <winerror.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace nemar::host::testing {
namespace {

using nemar::testing::DeviceTest;
using nemar::testing::kLongWaitMs;

// CreateProcessW is given this device path, with backslashes; SetUp names the same program with
// forward slashes and no leading separator, so the two have to change together.
constexpr const char16_t* kChild = u"\\Windows\\nemar_test_child.exe";

class Processes : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to
        // start a program that was not installed.
        ASSERT_TRUE(InstallFromImage("Windows/nemar_test_child.exe"));
    }

    // The listed programs of the device: pid -> (name, parent pid).
    std::map<DWORD, std::pair<std::u16string, DWORD>> Snapshot() {
        std::map<DWORD, std::pair<std::u16string, DWORD>> listed;
        // A toolhelp snapshot is fixed at the moment it is taken, so a test that wants to see a
        // change has to call Snapshot() again.
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        // EXPECT rather than ASSERT, because googletest's fatal assertions only compile in
        // functions that return void.
        EXPECT_NE(snapshot, INVALID_HANDLE_VALUE);
        PROCESSENTRY32W entry{};
        // Process32FirstW checks dwSize and fails when it is not set beforehand.
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot, &entry); more;
             more = Process32NextW(snapshot, &entry))
            listed[entry.th32ProcessID] = {entry.szExeFile, entry.th32ParentProcessID};
        // The loop ends on FALSE, which means either the end of the list or a failure; only the
        // last error tells them apart. It is read before the close below, which could replace it.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        CloseToolhelp32Snapshot(snapshot);
        return listed;
    }
};

TEST_F(Processes, ExitCodesReachWaitersInFull) {
    struct Case {
        const char16_t* commandLine;
        DWORD expected;
    };
    // Each number shows up a different kind of truncation: 300 cut to 8 bits would arrive as 44,
    // and 70000 cut to 16 bits as 4464. The -1 that WinMain returns is read back as the unsigned
    // 0xFFFFFFFF, and the child's SIGSEGV has to appear as the access violation code 0xC0000005.
    const Case kCases[] = {
        {u"exit 7", 7},
        {u"exit 300", 300},                 // past the host status's 8 bits
        {u"exitprocess 70000", 70000},      // ExitProcess from inside WinMain
        {u"exit -1", 0xFFFFFFFF},
        {u"crash", 0xC0000005},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.commandLine)));
        UniqueHandle process(StartProgram(kChild, c.commandLine));
        ASSERT_TRUE(process) << GetLastError();
        // The expected value is a filled optional, so an empty result from WaitExit fails even
        // where a code of 0 would be compared.
        EXPECT_EQ(WaitExit(process.get()), std::optional<DWORD>(c.expected));
    }
}

TEST_F(Processes, MissingOrUnrunnableProgramsFailAsTheDeviceSays) {
    std::filesystem::create_directories(Root() + "/NAND");
    // The temporary stream closes at the end of the statement, so the text is on disk before any
    // program is started. The file gets no execute bit, which is what its ERROR_ACCESS_DENIED row
    // relies on.
    std::ofstream(Root() + "/NAND/notes.txt") << "not a program\n";
    std::ofstream(Root() + "/NAND/script.exe") << "#!/bin/nonexistent\n";
    // Adding the bit keeps the read and write permissions. With it the script gets past the
    // permission check, and the start fails only at the interpreter its first line names.
    std::filesystem::permissions(Root() + "/NAND/script.exe",
                                 std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    struct Case {
        const char16_t* path;
        DWORD error;
    };
    const Case kCases[] = {
        {u"\\Windows\\nothere.exe", ERROR_FILE_NOT_FOUND},
        {u"\\NoSuchFolder\\hubcore.exe", ERROR_FILE_NOT_FOUND},
        {u"\\Windows\\..\\..\\bin\\true", ERROR_FILE_NOT_FOUND},  // may not leave the root
        {u"nothere.exe", ERROR_FILE_NOT_FOUND},
        {u"\\NAND", ERROR_ACCESS_DENIED},
        {u"\\NAND\\notes.txt", ERROR_ACCESS_DENIED},
        {u"\\NAND\\script.exe", ERROR_FILE_NOT_FOUND},  // its interpreter is missing
        {u"", ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.path)));
        PROCESS_INFORMATION info{};
        // Neighbouring rows expect the same error, so a code left over from the row before could
        // hide a call that set none.
        SetLastError(0);
        EXPECT_FALSE(CreateProcessW(c.path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                    nullptr, &info));
        EXPECT_EQ(GetLastError(), c.error);
        // The record starts zeroed, so a handle found here could only have come from the failed
        // call.
        EXPECT_EQ(info.hProcess, nullptr);
    }
}

TEST_F(Processes, CommandLineArrivesUnchangedAndTheRegistryIsShared) {
    // A bare name is found in \Windows; the line keeps its quotes and spaces.
    UniqueHandle process(
        StartProgram(u"NEMAR_TEST_CHILD.EXE", u"record /AUTOPLAY /FN:\"\\NAND\\a b.mp3\""));
    ASSERT_TRUE(process);
    // The child writes the value before it returns, so its exit has to come before the read. Code
    // 0 also rules out its own failures: 2 for an unknown verb, 3 and 4 for the registry calls.
    ASSERT_EQ(WaitExit(process.get()), std::optional<DWORD>(0));
    // RegRead gives the value quoted and escaped, so the expected text has a backslash before each
    // quote and backslash of the real command line.
    EXPECT_EQ(RegRead("HKLM\\Software\\NemarTest", "CommandLine"),
              std::optional<std::string>(R"("record /AUTOPLAY /FN:\"\\NAND\\a b.mp3\"")"));
    // devicehost kept the program's debug line.
    ReadLogRequest request{0};
    EmptyReply reply{};
    std::vector<std::byte> text;
    ASSERT_EQ(Call<Request::ReadLog>(request, &reply, {}, &text), 0u);
    std::string log(reinterpret_cast<const char*>(text.data()), text.size());
    // The program was started in capitals, but the log is searched for the lower-case name.
    EXPECT_NE(log.find("nemar_test_child.exe["), std::string::npos) << log;
    // The child ends its line with \r\n, while this search wants \n directly after the bracket, so
    // the carriage return must not be in the log.
    EXPECT_NE(log.find("]: recorded [record /AUTOPLAY /FN:\"\\NAND\\a b.mp3\"]\n"),
              std::string::npos)
        << log;
}

TEST_F(Processes, TerminateOpenAndToolhelpSeeTheSameProcesses) {
    PROCESS_INFORMATION first{}, second{};
    // CreateProcessW takes a pointer to writable characters for the command line, hence a string's
    // data() and not a literal.
    std::u16string sleep = u"sleep";
    ASSERT_TRUE(CreateProcessW(kChild, sleep.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, nullptr, &first));
    ASSERT_TRUE(CreateProcessW(kChild, sleep.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, nullptr, &second));
    // The wrappers own the four handles from here on; first and second keep plain copies that are
    // used below and must not be closed.
    UniqueHandle firstProcess(first.hProcess), firstThread(first.hThread);
    UniqueHandle secondProcess(second.hProcess), secondThread(second.hThread);

    auto listed = Snapshot();
    EXPECT_EQ(listed.size(), 2u);  // the test process is not a program of the device
    for (DWORD pid : {first.dwProcessId, second.dwProcessId}) {
        // This has to be fatal and come first: operator[] below would insert a blank entry for a
        // missing pid.
        ASSERT_EQ(listed.count(pid), 1u);
        EXPECT_EQ(listed[pid].first, u"nemar_test_child.exe");
        EXPECT_EQ(listed[pid].second, GetCurrentProcessId());
    }

    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(first.hProcess, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    // This is a second handle to the same process, found by pid. The kill goes through it, and its
    // effect is then checked through the handles CreateProcessW gave.
    UniqueHandle opened(OpenProcess(PROCESS_TERMINATE, FALSE, first.dwProcessId));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(TerminateProcess(opened.get(), 42));
    EXPECT_EQ(WaitExit(first.hProcess), std::optional<DWORD>(42));
    EXPECT_EQ(WaitForSingleObject(first.hThread, kLongWaitMs), static_cast<DWORD>(WAIT_OBJECT_0));
    // A process that has already ended cannot be given another exit code.
    EXPECT_FALSE(TerminateProcess(first.hProcess, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The process has left the list and can no longer be opened by pid, although handles to it are
    // still held here.
    EXPECT_EQ(Snapshot().count(first.dwProcessId), 0u);
    EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, first.dwProcessId), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // A wait over a process and an in-process event ends with the process.
    UniqueHandle local(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    // Nothing sets the local event, so only index 1, the process, can end the wait.
    HANDLE both[] = {local.get(), second.hProcess};
    EXPECT_TRUE(TerminateProcess(second.hProcess, 0));
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, kLongWaitMs),
              static_cast<DWORD>(WAIT_OBJECT_0 + 1));
}

TEST_F(Processes, MutexOfAKilledProgramIsAbandoned) {
    UniqueHandle program(StartProgram(kChild, u"hold-mutex MUTEX_NEMAR_VIDEOS"));
    ASSERT_TRUE(program);
    // Either side may create the event first and the other then opens it. Being manual-reset, it
    // stays set, so the signal is not lost if the child sets it before this line.
    UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, u"MUTEX_NEMAR_VIDEOS_ready"));
    // The child sets the event only after creating the mutex as its owner. Without this wait the
    // test could create the mutex first and own it itself.
    ASSERT_EQ(WaitForSingleObject(ready.get(), kLongWaitMs), static_cast<DWORD>(WAIT_OBJECT_0));
    // The request for initial ownership has no effect on a mutex that already exists, so the zero
    // wait below must time out while the child holds it.
    UniqueHandle mutex(CreateMutexW(nullptr, TRUE, u"MUTEX_NEMAR_VIDEOS"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(TerminateProcess(program.get(), 0));
    // An abandoned wait still grants ownership, which is why ReleaseMutex then succeeds.
    EXPECT_EQ(WaitForSingleObject(mutex.get(), kLongWaitMs), static_cast<DWORD>(WAIT_ABANDONED_0));
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
}

}  // namespace
}  // namespace nemar::host::testing
