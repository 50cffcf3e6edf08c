// The start's registry writes: thread priorities from dspr.dat (whole, short, missing) and the
// effect filter's registration written again over an old one.
#include "player/start_up.h"

#include "device/registry_helpers.h"

#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <fstream>

namespace tunora {
namespace {

using nemar::testing::TempDeviceRoot;

// The test adds a stale value to this key and reads the results from it, so it has to be the very
// key that LoadDirectShowPriorities writes.
const WCHAR kPriorityKey[] = u"SOFTWARE\\Microsoft\\DirectShow\\ThreadPriority";
const WCHAR kClassKey[] = u"CLSID\\{022B8143-0946-11cf-BCB1-444553540000}";

// Returns 0xDEAD when the value cannot be read, which the tests take as "not there". This works
// because no expected value equals it, so a new case must not use that number.
DWORD Dword(HKEY root, const WCHAR* key, const WCHAR* name) {
    DWORD value = 0xDEAD;
    RegReadDWORD(root, key, name, &value);
    return value;
}

TEST(StartUp, PrioritiesFromTheFileOrTheirDefaults) {
    struct Case {
        const char* name;
        const char* file;  // null: no file
        DWORD expected[5];
    };
    // Each line of the file replaces one default, in order. A file with two lines gives 120 and
    // 121 and leaves 251, 252 and 251 from the defaults; text that is not a number leaves all
    // five.
    const Case kCases[] = {
        {"no file", nullptr, {249, 250, 251, 252, 251}},
        {"whole", "100\n101\n102\n103\n104\n", {100, 101, 102, 103, 104}},
        {"short", "120\n121\n", {120, 121, 251, 252, 251}},
        {"not numbers", "high\n", {249, 250, 251, 252, 251}},
    };
    // In the same order as the lines of the file and the expected array, since the loop below
    // pairs them by index.
    const WCHAR* names[] = {u"Highest", u"AboveNormal", u"Normal", u"BelowNormal", u"Video"};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new root for each row, so the file written for one does not turn up in the "no file"
        // row or any other.
        TempDeviceRoot root("tunora-start");
        // Planted before the load: if the values were merely written over the old key, this one
        // would survive and the last check would fail.
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kPriorityKey, u"Stale", 1);
        if (c.file) {
            // Made only when there is a file to put in it, so the "no file" row runs without the
            // folder as well.
            CreateDirectoryW(u"\\Data", nullptr);
            std::ofstream(root.HostPath("\\Data\\dspr.dat"), std::ios::binary) << c.file;
        }
        LoadDirectShowPriorities(u"\\Data\\dspr.dat");
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kPriorityKey, names[i]), c.expected[i]) << i;
        EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kPriorityKey, u"Stale"), 0xDEADu);  // key renewed
    }
}

TEST(StartUp, EffectFilterRegistrationIsWrittenAgain) {
    TempDeviceRoot root("tunora-start");
    // Stands for an earlier registration. It must be gone afterwards, which shows that the class
    // key is removed and built anew.
    RegWriteDWORD(HKEY_CLASSES_ROOT, kClassKey, u"Stale", 1);
    RegisterAudioEffectFilter();
    EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, u"Filter\\{022B8143-0946-11cf-BCB1-444553540000}",
                            nullptr, u"<none>"),
              u"Audio Effect");
    // DirectShow's "do not use" merit: automatic graph building passes the filter over, so it has
    // to be added to a graph explicitly.
    EXPECT_EQ(Dword(HKEY_CLASSES_ROOT, kClassKey, u"Merit"), 0x200000u);
    EXPECT_EQ(Dword(HKEY_CLASSES_ROOT, kClassKey, u"Stale"), 0xDEADu);
    const std::u16string key = kClassKey;
    EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, (key + u"\\InprocServer32").c_str(), nullptr,
                            u"<none>"),
              u"\\Program Files\\NemarApp\\NM_AUDIOEFFECT.DLL");
    // DirectShow counts pin directions from input, 0, to output, 1.
    EXPECT_EQ(Dword(HKEY_CLASSES_ROOT, (key + u"\\Pins\\Output").c_str(), u"Direction"), 1u);
    EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, (key + u"\\Pins\\Input").c_str(),
                            u"ConnectsToPin", u"<none>"),
              u"Output");
    HKEY types = nullptr;
    // The media type is stored as nested key names, not as a value, so the test can only check
    // that the key opens.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT,
                            (key + u"\\Pins\\Input\\Types\\{00000000-0000-0000-0000-000000000000}"
                                   u"\\{00000000-0000-0000-0000-000000000000}")
                                .c_str(),
                            0, KEY_READ, &types),
              ERROR_SUCCESS);
    RegCloseKey(types);
}

}  // namespace
}  // namespace tunora
