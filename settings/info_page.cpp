// The Information page (see info_page.h).
#include "info_page.h"

#include "settings_ids.h"

#include "device/device_drivers.h"
#include "device/settings_registry.h"
#include "device/string_helpers.h"

namespace setdesk {

namespace {

// Fills seven label and value lines with facts about the device. The constructor looks up the
// model name and reads the version, build date and serial number once, so these stay fixed for the
// life of the page. Redraw asks the system again for the language and the disk space at each call,
// then invalidates the panel. A DiskSpace goes to FormatDiskSpace only after its ok flag is
// checked; otherwise a fallback text is shown.
struct ModelNameRow {
    DWORD modelId;
    const WCHAR* name;
};
constexpr ModelNameRow kModelNames[] = {
    {4103, u"NEMAR K1"}, {4119, u"NEMAR K1 DMB"}, {4135, u"NEMAR K1S"},
    {4199, u"NEMAR K1W"}, {4327, u"NEMAR K5"},     {4905, u"NEMAR K3"},
    {5417, u"NEMAR K2"},  {5929, u"NEMAR K4"},     {7968, u"Learnix K6"},
};

struct LanguageName {
    WORD primary;
    const WCHAR* name;
};
constexpr LanguageName kLanguageNames[] = {
    {1, u"Arabic"},   {5, u"Czech"},     {7, u"German"},   {8, u"Greek"},
    {9, u"English"},  {10, u"Spanish"},  {12, u"French"},  {13, u"Hebrew"},
    {14, u"Hungarian"}, {16, u"Italian"}, {17, u"Japanese"}, {18, u"Korean"},
    {21, u"Polish"},  {25, u"Russian"},  {29, u"Swedish"}, {31, u"Turkish"},
};

// The labels 520..526 by line, and the text of a space that cannot be read.
constexpr int kLabels[] = {76, 77, 78, 79, 80, 81, 82};
constexpr int kNoSpaceText = 353;
constexpr double kBytesPerGB = 1073741824.0;

}  // namespace

// An id that is not in the table gets the name of the first model rather than an empty text.
std::u16string ModelName(DWORD modelId) {
    for (const ModelNameRow& row : kModelNames)
        if (row.modelId == modelId)
            return row.name;
    return u"NEMAR K1";
}

std::u16string GetSystemLanguageName() {
    const LANGID id = GetSystemDefaultLangID();
    // A LANGID holds the primary language in its low 10 bits and the sublanguage above them:
    // 0x0804 gives primary 4 and sub 2, so Simplified Chinese.
    const WORD primary = id & 0x3FF;
    const WORD sub = id >> 10;
    if (primary == 4)
        return sub == 1 ? u"Chinese(Traditional)" : sub == 2 ? u"Chinese(Simplified)" : u"";
    for (const LanguageName& row : kLanguageNames)
        if (row.primary == primary)
            return row.name;
    return u"";
}

DiskSpace GetDiskSpace(const WCHAR* path) {
    ULARGE_INTEGER available{}, total{}, free{};
    DiskSpace space;
    if (!GetDiskFreeSpaceExW(path, &available, &total, &free))
        return space;
    // Used space is taken from the volume's total free bytes, not from the bytes available to the
    // caller, which can be fewer under a quota.
    const ULONGLONG used = total.QuadPart - free.QuadPart;
    if (static_cast<double>(total.QuadPart) >= kBytesPerGB) {
        space.inGB = true;
        space.total = static_cast<float>(static_cast<double>(total.QuadPart) / kBytesPerGB);
        space.used = static_cast<float>(static_cast<double>(used) / kBytesPerGB);
    } else {
        // Shifting by 20 drops any part of a megabyte, so the "%d" format loses nothing more.
        space.total = static_cast<float>(total.QuadPart >> 20);
        space.used = static_cast<float>(used >> 20);
    }
    // A volume that reports a size of zero counts as unreadable, although the call succeeded.
    space.ok = total.QuadPart != 0;
    return space;
}

std::u16string FormatDiskSpace(const DiskSpace& space) {
    if (space.inGB)
        return FormatString(u"%.2f GB / %.2f GB", static_cast<double>(space.used),
                            static_cast<double>(space.total));
    return FormatString(u"%d MB / %d MB", static_cast<int>(space.used),
                        static_cast<int>(space.total));
}

CInfoPage::CInfoPage(SettingsContext& ctx)
    : SettingsPage(ctx),
      m_modelName(ModelName(ctx.Model())),
      m_version(RegReadWString(HKEY_LOCAL_MACHINE, kInfoKey, u"ProgramVersion", u"0.00")),
      m_buildDate(RegReadWString(HKEY_LOCAL_MACHINE, kInfoKey, u"ProgramBuildDate", u"00000000")) {
    NM_GetSerialNumber(m_serial);
}

void CInfoPage::Redraw() {
    for (int line = 0; line < 7; ++line)
        SetText(m_ctx, RowLabel(line + 1),
                FormatString(u"%s : ", m_ctx.Text(kLabels[line]).c_str()));
    const BYTE* s = m_serial;
    std::u16string serial;
    for (int i = 0; i < 16; ++i) {
        // A dash goes before characters 4, 8 and 12, which makes four groups of four.
        if (i > 0 && i % 4 == 0)
            serial += u'-';
        serial += static_cast<char16_t>(s[i]);
    }
    SetText(m_ctx, ValueText(1), m_modelName);
    SetText(m_ctx, ValueText(2), serial);
    SetText(m_ctx, ValueText(3), FormatString(u"%s (%s)", m_version.c_str(), m_buildDate.c_str()));
    SetText(m_ctx, ValueText(4), u"Microsoft Windows CE 6.0 Core");
    SetText(m_ctx, ValueText(5), GetSystemLanguageName());
    const DiskSpace nand = GetDiskSpace(u"\\NAND\\");
    SetText(m_ctx, ValueText(6), nand.ok ? FormatDiskSpace(nand) : m_ctx.Text(kNoSpaceText));
    // The wait comes before the attribute query, so the card is looked for only once the wait has
    // returned.
    NM_WaitForSDCard();
    const bool card = GetFileAttributesW(u"\\SD Card\\") != INVALID_FILE_ATTRIBUTES;
    // Without a card the default DiskSpace has ok false, which selects the same text as a failed
    // read.
    const DiskSpace sd = card ? GetDiskSpace(u"\\SD Card\\") : DiskSpace{};
    SetText(m_ctx, ValueText(7), sd.ok ? FormatDiskSpace(sd) : m_ctx.Text(kNoSpaceText));
    InvalidatePanel(m_ctx);
}

}  // namespace setdesk
