// PresetStore: the built-in presets, and the presets file read and written as a whole.
#include "preset_store.h"

#include <nemar/file_replacing.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace sonafx_panel {

namespace {

using nemar::sonafx::kPresetNameChars;

// The file holds the magic at 0, the preset count at 4, the current number at 8, the preset
// records from 12 and a checksum in the last four bytes.
constexpr char kMagic[4] = {'S', 'X', 'P', '1'};
constexpr std::size_t kHeaderBytes = 12;
// The records are raw copies of SonafxPreset, so a change to that struct's size makes Load reject
// files saved before it.
constexpr std::size_t kFileBytes = kHeaderBytes + kPresetCount * sizeof(SonafxPreset) + 4;

// The order here differs from SetEffectParams: clarity, bass, widening, restore, reverb. Rock's 0,
// 6, 0, 4 is therefore bass 6 and restore 4.
struct BuiltInPreset {
    const WCHAR* name;
    int bbe, m3b, threeDs, mpe, reverb, reverbMode;
    bool equaliserOn;
    int gains[kEqualiserBands];
};
// Numbered by their place; 4 is Normal (nothing on), 7 and 8 the user's.
constexpr BuiltInPreset kBuiltIn[kPresetCount] = {
    {u"Rock", 0, 6, 0, 4, 0, 3, true, {4, 1, -1, 2, 4}},
    {u"Pop", 4, 3, 0, 3, 0, 3, true, {-1, 2, 4, 2, -1}},
    {u"Jazz", 2, 2, 0, 2, 3, 1, true, {3, 1, 0, 1, 3}},
    {u"Classic", 0, 0, 4, 2, 4, 3, true, {3, 2, 0, 2, 3}},
    {u"Normal", 0, 0, 0, 0, 0, 3, false, {0, 0, 0, 0, 0}},
    {u"Bass", 0, 12, 0, 0, 0, 3, false, {0, 0, 0, 0, 0}},
    {u"Live", 2, 2, 6, 4, 8, 4, false, {0, 0, 0, 0, 0}},
    {u"User 1", 0, 0, 0, 0, 0, 3, true, {0, 0, 0, 0, 0}},
    {u"User 2", 0, 0, 0, 0, 0, 3, true, {0, 0, 0, 0, 0}},
};

// The 32-bit FNV-1a hash: xor first, then multiply, with the unsigned product wrapping as the
// algorithm needs.
std::uint32_t Fnv1a(const BYTE* bytes, std::size_t count) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// Copying the bytes avoids an unaligned access and stores the value in the machine's own byte
// order, as GetU32 reads it back.
void PutU32(std::vector<BYTE>& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

std::uint32_t GetU32(const std::vector<BYTE>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// A file that cannot be opened or read gives an empty vector, which Load rejects by its size like
// a damaged one.
std::vector<BYTE> ReadWhole(const WCHAR* path) {
    std::vector<BYTE> bytes;
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(kFileBytes + 1);  // one more: a longer file is damaged too
    DWORD got = 0;
    if (!ReadFile(file, bytes.data(), DWORD(bytes.size()), &got, nullptr))
        got = 0;
    CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

}  // namespace

// A number outside the table takes the nearest row's values. The preset starts zeroed and at most
// kPresetNameChars - 1 characters are copied, so the name stays terminated.
SonafxPreset PresetStore::BuiltIn(int number) {
    const BuiltInPreset& from = kBuiltIn[std::clamp(number, 0, kPresetCount - 1)];
    SonafxPreset preset{};
    preset.number = number;
    std::copy_n(from.name, std::min<std::size_t>(wcslen(from.name), kPresetNameChars - 1),
                preset.name);
    preset.bbe = from.bbe;
    preset.m3b = from.m3b;
    preset.threeDs = from.threeDs;
    preset.mpe = BYTE(from.mpe);
    preset.reverb = from.reverb;
    preset.reverbMode = from.reverbMode;
    preset.equaliser.words[kEqualiserOnWord] = from.equaliserOn ? 1 : 0;
    for (int band = 0; band < kEqualiserBands; ++band)
        preset.equaliser.words[kEqualiserGainWord + band] = from.gains[band];
    return preset;
}

PresetStore::PresetStore() {
    for (int number = 0; number < kPresetCount; ++number)
        m_presets[std::size_t(number)] = BuiltIn(number);
}

// A number out of range is ignored and the current preset stays, which Load relies on for the
// number it reads.
void PresetStore::SetCurrent(int number) {
    if (number >= 0 && number < kPresetCount)
        m_current = number;
}

// The store goes back to the built-in presets first, so a false result leaves usable defaults and
// nothing of the former contents.
bool PresetStore::Load(const WCHAR* path) {
    *this = PresetStore();
    std::vector<BYTE> bytes = path ? ReadWhole(path) : std::vector<BYTE>();
    // The size test must come first: it guarantees that the reads after it stay inside the vector.
    if (bytes.size() != kFileBytes || std::memcmp(bytes.data(), kMagic, 4) != 0 ||
        GetU32(bytes, 4) != kPresetCount ||
        GetU32(bytes, kFileBytes - 4) != Fnv1a(bytes.data(), kFileBytes - 4))
        return false;
    for (int number = 0; number < kPresetCount; ++number) {
        SonafxPreset& preset = m_presets[std::size_t(number)];
        std::memcpy(&preset, bytes.data() + kHeaderBytes + std::size_t(number) * sizeof(preset),
                    sizeof(preset));
        // The number comes from the record's place, whatever the file says.
        preset.number = number;
        preset.name[kPresetNameChars - 1] = 0;  // a name that fills its field ends inside it
    }
    // A stored value too large for int turns negative in the cast, and SetCurrent then keeps the
    // default.
    SetCurrent(int(GetU32(bytes, 8)));
    return true;
}

bool PresetStore::Save(const WCHAR* path) const {
    if (!path)
        return false;
    std::vector<BYTE> bytes(kFileBytes);
    std::memcpy(bytes.data(), kMagic, 4);
    PutU32(bytes, 4, kPresetCount);
    PutU32(bytes, 8, std::uint32_t(m_current));
    // The presets lie next to each other in the array, so one copy gives the layout Load reads
    // record by record.
    std::memcpy(bytes.data() + kHeaderBytes, m_presets.data(), kPresetCount * sizeof(SonafxPreset));
    // The checksum covers everything before it, so it must be written after the other fields.
    PutU32(bytes, kFileBytes - 4, Fnv1a(bytes.data(), kFileBytes - 4));

    return WriteFileReplacing(path, bytes.data(), DWORD(bytes.size())) != FALSE;
}

}  // namespace sonafx_panel
