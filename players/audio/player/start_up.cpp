/*
 * Writes two sets of registry values from built-in constants, deleting a key before filling it
 * again. The priorities start from a table, are overlaid with as many numbers as a text file
 * yields and are then written under the table's names. The filter's registration reads no input: a
 * filter key, then a class key with its server and two pins that name each other.
 */
#include "start_up.h"

#include "device/registry_helpers.h"

#include <cstdio>
#include <string>

namespace tunora {
namespace {

const WCHAR kPriorityKey[] = u"SOFTWARE\\Microsoft\\DirectShow\\ThreadPriority";
const WCHAR kFilterKey[] = u"Filter\\{022B8143-0946-11cf-BCB1-444553540000}";
const WCHAR kClassKey[] = u"CLSID\\{022B8143-0946-11cf-BCB1-444553540000}";
const WCHAR kAnyType[] =
    u"\\Types\\{00000000-0000-0000-0000-000000000000}\\{00000000-0000-0000-0000-000000000000}";

struct Priority {
    const WCHAR* name;
    DWORD defaultValue;
};
// The order is the file's line order: number i replaces entry i, so a new entry also needs its
// place in the file and a larger values array.
constexpr Priority kPriorities[] = {{u"Highest", 249},
                                    {u"AboveNormal", 250},
                                    {u"Normal", 251},
                                    {u"BelowNormal", 252},
                                    {u"Video", 251}};

// The file's numbers, one per line; those it lacks keep their defaults.
void ReadPriorities(const WCHAR* path, DWORD (&values)[5]) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // Zeroed, and read one byte short, so the text ends in a NUL for sscanf.
    char text[256] = {};
    DWORD read = 0;
    ReadFile(file, text, sizeof text - 1, &read, nullptr);
    CloseHandle(file);
    const char* at = text;
    for (DWORD& value : values) {
        unsigned number = 0;
        int used = 0;
        // %n stores the characters consumed and is not counted in the result, so success is 1. The
        // newline in the format skips any run of whitespace: "249\r\n250" gives 249 with used = 5,
        // and the next pass starts at 250. The first line that is no number ends the reading, and
        // the values before it stay replaced.
        if (std::sscanf(at, "%u\n%n", &number, &used) != 1)
            return;
        value = number;
        at += used;
    }
}

void WritePin(const std::u16string& pin, DWORD direction, const WCHAR* connectsTo) {
    const std::pair<const WCHAR*, DWORD> flags[] = {
        {u"Direction", direction}, {u"IsRendered", 0}, {u"AllowedZero", 0}, {u"AllowedMany", 0}};
    for (const auto& [name, value] : flags)
        RegWriteDWORD(HKEY_CLASSES_ROOT, pin.c_str(), name, value);
    RegWriteString(HKEY_CLASSES_ROOT, pin.c_str(), u"ConnectsToPin", connectsTo);
    // The key path itself carries the major type and subtype, so no value is written under it.
    RegEnsureKey(HKEY_CLASSES_ROOT, (pin + kAnyType).c_str());
}

}  // namespace

void LoadDirectShowPriorities(const WCHAR* path) {
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kPriorityKey);
    DWORD values[5];
    // Filled before the read, because ReadPriorities leaves alone each value it finds no number
    // for.
    for (size_t i = 0; i < 5; ++i)
        values[i] = kPriorities[i].defaultValue;
    ReadPriorities(path, values);
    for (size_t i = 0; i < 5; ++i)
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kPriorityKey, kPriorities[i].name, values[i]);
}

void RegisterAudioEffectFilter() {
    RegWriteString(HKEY_CLASSES_ROOT, kFilterKey, nullptr, u"Audio Effect");
    RegDeleteKeyW(HKEY_CLASSES_ROOT, kClassKey);
    RegWriteString(HKEY_CLASSES_ROOT, kClassKey, nullptr, u"Audio Effect");
    RegWriteDWORD(HKEY_CLASSES_ROOT, kClassKey, u"Merit", 0x200000);
    const std::u16string classKey = kClassKey;
    const std::u16string server = classKey + u"\\InprocServer32";
    RegWriteString(HKEY_CLASSES_ROOT, server.c_str(), nullptr,
                   u"\\Program Files\\NemarApp\\NM_AUDIOEFFECT.DLL");
    RegWriteString(HKEY_CLASSES_ROOT, server.c_str(), u"ThreadingModel", u"Both");
    WritePin(classKey + u"\\Pins\\Input", 0, u"Output");
    WritePin(classKey + u"\\Pins\\Output", 1, u"Input");
}

}  // namespace tunora
