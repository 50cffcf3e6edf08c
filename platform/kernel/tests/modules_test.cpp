// LoadLibraryW / GetProcAddress / FreeLibrary by device name, the search order of a bare name,
// and GetModuleFileName of the program inside and outside the device root.
#include "module_search.h"

#include "tests/file_test_support.h"

#include <libloaderapi.h>
#include <winerror.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

// The first byte of the test program's image; the platform's main() passes it as hInstance.
extern "C" char __executable_start[];

namespace nemar::kernel::testing {
namespace {

// Loads a small shared object under device names and checks handles, exports, use counts, errors
// and the file names reported for modules. SetUp copies the object into the device's Windows
// folder next to a file that is no module, so tests can tell a name not found from a file that
// will not load. Most tests go through the public calls; the search order is tested on FindModule
// alone, which yields a host path without loading. One test points the process at another device
// root and has to put the fixture's root back.
class ModulesTest : public DeviceFilesTest {
protected:
    void SetUp() override {
        MakeFolder("Windows");
        MakeFolder("Program Files/App");
        std::filesystem::copy_file(NEMAR_TEST_MODULE_PATH, Host("Windows/TestMod.dll"));
        MakeFile("Windows/Broken.dll", "not an ELF object");
    }
};

using ModuleAnswerFn = int (*)();

TEST_F(ModulesTest, LoadsByBareNameOrDevicePathAndFindsExports) {
    // None of the three spellings matches TestMod.dll on the host exactly: the first two are bare
    // names, one without its extension, and the third is a device path with the folder in another
    // case.
    for (const char16_t* name : {u"testmod.DLL", u"TESTMOD", u"\\windows\\TestMod.dll"}) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        HMODULE module = LoadLibraryW(name);
        ASSERT_NE(module, nullptr);
        auto answer = reinterpret_cast<ModuleAnswerFn>(
            reinterpret_cast<void*>(GetProcAddressW(module, u"ModuleAnswer")));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        EXPECT_NE(GetProcAddress(module, "ModuleLoads"), nullptr);
        EXPECT_EQ(GetProcAddressW(module, u"NoSuchExport"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        // Each load is paired with a free, so no use count carries over to the next name.
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST_F(ModulesTest, UseCountsAndStaleHandles) {
    HMODULE first = LoadLibraryW(u"TestMod.dll");
    HMODULE second = LoadLibraryW(u"\\WINDOWS\\testmod.dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);  // one module, counted twice
    // GetModuleHandleW must not add to the count. If it did, the third FreeLibrary below would
    // still succeed.
    EXPECT_EQ(GetModuleHandleW(u"testmod.dll"), first);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(GetProcAddressW(second, u"ModuleAnswer"), nullptr);  // still loaded
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // A readable address that belongs to no module: the calls have to look the handle up instead
    // of trusting it.
    int local = 0;
    auto foreign = reinterpret_cast<HMODULE>(&local);
    EXPECT_EQ(GetProcAddressW(foreign, u"ModuleAnswer"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FreeLibrary(foreign));
    // A name pointer this small stands for an export's ordinal, here 7, and must not be read as
    // text.
    EXPECT_EQ(GetProcAddressA(GetModuleHandleW(nullptr), reinterpret_cast<LPCSTR>(7)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

TEST_F(ModulesTest, FailuresToLoad) {
    struct Case {
        const char16_t* name;
        DWORD error;
    };
    // A folder, an empty name and a path climbing above the root are all reported as not found.
    // Only broken.dll gets as far as being opened, so it alone has the format error.
    const Case kCases[] = {
        {u"Missing.dll", ERROR_MOD_NOT_FOUND},
        {u"\\Windows\\Missing.dll", ERROR_MOD_NOT_FOUND},
        {u"\\Windows\\..\\..\\TestMod.dll", ERROR_MOD_NOT_FOUND},
        {u"\\Windows", ERROR_MOD_NOT_FOUND},
        {u"", ERROR_MOD_NOT_FOUND},
        {u"broken.dll", ERROR_BAD_EXE_FORMAT},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.name));
        EXPECT_EQ(LoadLibraryW(c.name), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(GetModuleHandleW(u"Missing.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModulesTest, BareNamesSearchTheProgramFolderFirst) {
    // One byte of content is enough, since FindModule only locates a file and never loads it.
    MakeFile("Program Files/App/TestMod.dll", "x");
    MakeFile("Program Files/App/Own.dll", "x");
    struct Case {
        const char16_t* name;
        const char16_t* programFolder;
        const char* found;  // relative to the root; nullptr: not found
    };
    // With an empty program folder only the Windows folder is left, so own.dll is not found there.
    // "Own" gets ".dll" added, a trailing backslash on the folder is accepted, and a full path is
    // used whatever the folder. The path found has the case of the names on the host.
    const Case kCases[] = {
        {u"testmod.dll", u"\\Program Files\\App", "Program Files/App/TestMod.dll"},
        {u"testmod.dll", u"", "Windows/TestMod.dll"},
        {u"own.dll", u"\\program files\\app\\", "Program Files/App/Own.dll"},
        {u"own.dll", u"", nullptr},
        {u"Own", u"\\Program Files\\App", "Program Files/App/Own.dll"},
        {u"Own.", u"\\Program Files\\App", nullptr},  // a trailing dot: no ".dll" added
        {u"\\Program Files\\App\\own.dll", u"", "Program Files/App/Own.dll"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.name) + " in " + Utf16ToUtf8(c.programFolder));
        std::string hostPath;
        DWORD error = FindModule(c.name, c.programFolder, hostPath);
        if (!c.found) {
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
            continue;
        }
        ASSERT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(hostPath, Host(c.found));
    }
}

// readlink adds no terminator, so the string is built from the returned length. On failure the
// result is empty.
std::string ExecutablePath() {
    char exe[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    return length > 0 ? std::string(exe, static_cast<std::size_t>(length)) : std::string();
}

TEST_F(ModulesTest, ProgramFileNameIsItsDevicePath) {
    // Outside the root the host path is the answer.
    const std::string exe = ExecutablePath();
    WCHAR name[MAX_PATH];
    // The returned length leaves out the terminator.
    ASSERT_EQ(GetModuleFileNameW(nullptr, name, MAX_PATH), exe.size());
    EXPECT_EQ(Utf16ToUtf8(name), exe);

    // A root two folders above the test program makes it "\<folder>\<program>".
    const std::filesystem::path program(exe);
    // For a program at /build/tests/prog the root becomes /build, and the device path is
    // \tests\prog.
    const std::filesystem::path root = program.parent_path().parent_path();
    SetDeviceEnvironment(root.string(), "");
    const std::u16string expected =
        u"\\" + Utf8ToUtf16(program.parent_path().filename().string()) + u"\\" +
        Utf8ToUtf16(program.filename().string());
    ASSERT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), name, MAX_PATH), expected.size());
    EXPECT_EQ(std::u16string(name), expected);
    // The program folder is the device path up to its last backslash, without that backslash.
    EXPECT_EQ(ProgramFolder(), expected.substr(0, expected.find_last_of(u'\\')));

    char narrow[MAX_PATH];
    ASSERT_EQ(GetModuleFileNameA(nullptr, narrow, MAX_PATH), expected.size());
    EXPECT_EQ(Utf8ToUtf16(narrow), expected);  // the names are ASCII

    // A short buffer: cut, terminated, the size returned.
    WCHAR small[4];
    // Four characters hold three of the name and the terminator. The return value equals the
    // buffer size, which a complete name never reaches.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(small), expected.substr(0, 3));
    // The process-wide setting goes back to the fixture's root, which the test had replaced above.
    SetDeviceEnvironment(m_root.Path(), "");
}

TEST_F(ModulesTest, ModuleHandlesAreImageBases) {
    // The linker places this symbol at the start of the program's image, so its address is the
    // base the handle must equal.
    EXPECT_EQ(GetModuleHandleW(nullptr), reinterpret_cast<HMODULE>(__executable_start));
    HMODULE module = LoadLibraryW(u"TestMod.dll");
    ASSERT_NE(module, nullptr);
    Dl_info info{};
    // dladdr finds the image that contains an address. The base it reports for the export must be
    // the handle itself, so a handle from dlopen would not do. It returns 0 on failure.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(GetProcAddressW(module, u"ModuleAnswer")), &info), 0);
    EXPECT_EQ(info.dli_fbase, static_cast<void*>(module));
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModulesTest, LoadedDllFileNameIsItsDevicePath) {
    HMODULE module = LoadLibraryW(u"TESTMOD.DLL");
    ASSERT_NE(module, nullptr);
    WCHAR name[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(module, name, MAX_PATH), 0u);
    // The name is asked for in capitals but reported in the case it has on the host, with the
    // folder where the search found it.
    EXPECT_EQ(std::u16string(name), u"\\Windows\\TestMod.dll");
    FreeLibrary(module);
}

}  // namespace
}  // namespace nemar::kernel::testing
