// Building the EXIF page. Each listed tag is a row: its line and how its value is written (a
// text, a table of named values, a number or rational format, or one of the few tags with a
// rule of their own). Values are cut to their 50-character slots.
#include "exif_page.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <initializer_list>

namespace pictora {

namespace {

struct Name {
    UINT value;
    const WCHAR* text;
};

// Selects the branch in WriteValue. Names looks up the first number, Ratio prints two numbers
// undivided, Number prints one, and Special goes on to a second switch on the tag itself.
enum class Kind { Text, Names, Ratio, Number, Special };

struct TagRow {
    WORD tag;
    int line;
    Kind kind;
    // The conversions must match what WriteValue passes: two signed ints for Ratio, one for
    // Number.
    const WCHAR* format;  // Ratio and Number: the format of a and b
    // An initializer_list only refers to its array. The arrays live as long as kTags because the
    // rows are initialized in place there; a list assigned to a row later would dangle.
    std::initializer_list<Name> names;
};

// The search takes the first row with a matching tag, so a tag belongs here once. The order of the
// rows does not affect the page, since each carries its own line.
const TagRow kTags[] = {
    {0x0128, 8, Kind::Names, nullptr, {{2, u": Inch"}, {3, u": Centimeter"}}},
    {0x010E, 9, Kind::Text, nullptr, {}},
    {0x013B, 10, Kind::Text, nullptr, {}},
    {0x9286, 11, Kind::Text, nullptr, {}},
    {0x8298, 12, Kind::Text, nullptr, {}},
    {0x010F, 13, Kind::Text, nullptr, {}},
    {0x0110, 14, Kind::Text, nullptr, {}},
    {0x0131, 15, Kind::Text, nullptr, {}},
    {0x927C, 16, Kind::Text, nullptr, {}},
    {0x9003, 17, Kind::Text, nullptr, {}},
    {0x9004, 18, Kind::Text, nullptr, {}},
    {0x0132, 19, Kind::Text, nullptr, {}},
    {0x9000, 20, Kind::Text, nullptr, {}},
    {0xA000, 21, Kind::Text, nullptr, {}},
    {0x0112, 22, Kind::Special, nullptr, {}},
    {0x0213, 23, Kind::Names, nullptr, {{1, u": Centered"}, {2, u": Co-sited"}}},
    {0x9101, 24, Kind::Special, nullptr, {}},
    {0x9102, 25, Kind::Ratio, u": %d/%d", {}},
    {0xA001, 26, Kind::Names, nullptr, {{1, u": sRGB"}, {0xFFFF, u": Uncalibrated"}}},
    {0x8822,
     27,
     Kind::Names,
     nullptr,
     {{0, u": Not Defined"},
      {1, u": Manual"},
      {2, u": Normal"},
      {3, u": Aperture priority"},
      {4, u": Shutter priority"},
      {5, u": Creative program"},
      {6, u": Action program"},
      {7, u": Portrait"},
      {8, u": Landscape"}}},
    {0x9209, 28, Kind::Special, nullptr, {}},
    {0xA20B, 29, Kind::Ratio, u": %d/%d", {}},
    {0xA217,
     30,
     Kind::Names,
     nullptr,
     {{1, u": Not Defined"},
      {2, u": One-chip color area sensor"},
      {3, u": Two-chip color area sensor"},
      {4, u": Three-chip color area sensor"},
      {5, u": Color sequential area "},
      {7, u": Trilinear sensor"},
      {8, u": Color sequential linear sensor"}}},
    {0x8824, 31, Kind::Text, nullptr, {}},
    {0x9207,
     32,
     Kind::Names,
     nullptr,
     {{1, u": Average"},
      {2, u": Center-weighted"},
      {3, u": Spot"},
      {4, u": Multi-spot"},
      {5, u": MultiSegment"},
      {6, u": Partial"}}},
    {0x9208,
     33,
     Kind::Names,
     nullptr,
     {{0, u": Unidentified"},
      {1, u": Daylight"},
      {2, u": Fluorescent lighting"},
      {3, u": Tungsten lighting"},
      {17, u": Standard Light A"},
      {18, u": Standard Light B"},
      {19, u": Standard Light C"},
      {20, u": D55 light"},
      {21, u": D65 light"},
      {22, u": D75 light"}}},
    {0x8827, 34, Kind::Number, u": %d", {}},
    {0x920A, 35, Kind::Special, nullptr, {}},
    {0xA405, 36, Kind::Number, u": %d", {}},
    {0x9204, 37, Kind::Ratio, u": %d/%d", {}},
    {0x829A, 38, Kind::Ratio, u": %d/%d sec", {}},
    {0xA215, 39, Kind::Ratio, u": %d/%d", {}},
    {0x9201, 40, Kind::Special, nullptr, {}},
    {0x829D, 41, Kind::Special, nullptr, {}},
    {0x9202, 42, Kind::Special, nullptr, {}},
    {0x9205, 43, Kind::Special, nullptr, {}},
    {0xA20E, 44, Kind::Ratio, u": %d/%d", {}},
    {0xA20F, 45, Kind::Ratio, u": %d/%d", {}},
    {0xA210, 46, Kind::Names, nullptr, {{2, u": Inch"}, {3, u": Centimeter"}}},
    {0xA402,
     47,
     Kind::Names,
     nullptr,
     {{0, u": Auto exposure"}, {1, u": Manual exposure"}, {2, u": Auto brack"}}},
    // 3 has no text of the device's; "Night scene" is the standard's name for it.
    {0xA406,
     48,
     Kind::Names,
     nullptr,
     {{0, u": Standard"}, {1, u": Landscape"}, {2, u": Portrait"}, {3, u": Night scene"}}},
    {0xA40C,
     49,
     Kind::Names,
     nullptr,
     {{0, u": Uknown"}, {1, u": Macro"}, {2, u": Close view"}, {3, u": Distant view"}}},
    {0xA404, 50, Kind::Ratio, u": %d/%d", {}},
    {0xA407,
     51,
     Kind::Names,
     nullptr,
     {{0, u": None"},
      {1, u": Low gain up"},
      {2, u": High gain up"},
      {3, u": Low gain down"},
      {4, u": High gain down"}}},
    {0xA403,
     52,
     Kind::Names,
     nullptr,
     {{0, u": Auto white balance"}, {1, u": Manual white balance"}}},
    {0x9203, 53, Kind::Ratio, u": %d/%d", {}},
    {0xA408, 54, Kind::Names, nullptr, {{0, u": Normal"}, {1, u": Soft"}, {2, u": Hard"}}},
    {0xA409,
     55,
     Kind::Names,
     nullptr,
     {{0, u": Normal"}, {1, u": Low saturation"}, {2, u": High saturation"}}},
    {0xA40A, 56, Kind::Names, nullptr, {{0, u": Normal"}, {1, u": Soft"}, {2, u": Hard"}}},
    {0xA300, 57, Kind::Names, nullptr, {{3, u": DSC"}}},
    {0xA401, 58, Kind::Names, nullptr, {{0, u": Normal process"}, {1, u": Custom process"}}},
    {0xA301, 59, Kind::Names, nullptr, {{1, u": A directly photographed image"}}},
    {0xA005, 60, Kind::Number, u": %d", {}},
};

const Name kOrientations[] = {{1, u": Top-left"},     {2, u": Top-right"},  {3, u": Bottom-right"},
                              {4, u": Bottom-left"},  {5, u": Left-top"},   {6, u": Right-top"},
                              {7, u": Right-bottom"}, {8, u": Left-bottom"}};

const Name kFormats[] = {{0x40001, u": Joint Photographic Expert Group"},
                         {0x40002, u": Graphics Interchange Format"},
                         {0x40004, u": Bitmap"},
                         {0x40008, u": Portalble Network Graphics"},
                         {0x40010, u": Icon"},
                         {0x40020, u": Tagged Image File Format"},
                         {0x40040, u": Raw Image"},
                         {0x40100, u": Digital Negative"}};

// Bits per pixel of the imaging component's pixel formats the pages name.
const struct {
    // Bits 8 to 15 of each format value hold its depth: 0x21808 has 0x18 there, which is 24. The
    // bits column must agree with that for a new entry.
    UINT format;
    int bits;
} kDepths[] = {{0x30101, 1},  {0x30402, 4},   {0x30803, 8},   {0x21005, 16},
               {0x21006, 16}, {0x61007, 16},  {0x21808, 24},  {0x22009, 32},
               {0xE200B, 32}, {0x10300C, 48}, {0x1C400E, 64}, {0x34400D, 64}};

// Linear search for an exact match. The result points at the table's text or at `otherwise`, so
// the caller frees nothing.
const WCHAR* NameOf(const Name* begin, const Name* end, UINT value, const WCHAR* otherwise) {
    for (const Name* name = begin; name != end; ++name)
        if (name->value == value)
            return name->text;
    return otherwise;
}
const WCHAR* NameOf(std::initializer_list<Name> names, UINT value, const WCHAR* otherwise) {
    return NameOf(names.begin(), names.end(), value, otherwise);
}
template <std::size_t N>
const WCHAR* NameOf(const Name (&names)[N], UINT value, const WCHAR* otherwise) {
    return NameOf(names, names + N, value, otherwise);
}

// Writes into one 50-character slot, cut at its end.
void Put(WCHAR* slot, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    WCHAR text[256];
    vswprintf(text, 256, format, args);
    va_end(args);
    // wcsncpy leaves no terminator when the text fills the count, so the last slot position is set
    // to zero by hand. At most 49 characters survive.
    wcsncpy(slot, text, kExifTextChars - 1);
    slot[kExifTextChars - 1] = 0;
}

void PutText(WCHAR* slot, const WCHAR* text) {
    // The text goes in as an argument, not as the format, so a percent sign in a label is printed
    // as it is.
    Put(slot, u"%s", text);
}

// The value of one tag's line.
void WriteValue(const TagRow& row, const PropertyItem& item, WCHAR* slot) {
    // Zeroed first because a value may be shorter than 8 bytes: a one-byte 3 then reads as 3 with
    // a second word of 0. Copying also avoids reading the packed, possibly unaligned value through
    // a wider pointer.
    std::uint32_t words[2] = {0, 0};
    if (item.value)
        std::memcpy(words, item.value, std::min<std::size_t>(item.length, sizeof words));
    // An item of several WORDs would otherwise run into the first number. The WORDs 100 and 200
    // load as 0x00C80064, and the mask leaves 100.
    if (item.type == PropertyTagTypeShort)
        words[0] &= 0xFFFF;
    // For a rational these are numerator and denominator. The unsigned pair serves names, flags
    // and unsigned ratios, the signed pair the %d formats and the shutter speed.
    const UINT a = words[0], b = words[1];
    const int sa = int(words[0]), sb = int(words[1]);
    switch (row.kind) {
        case Kind::Text: {
            WCHAR text[kExifTextChars] = {};
            // The buffer holds 50 zeroed characters and at most 48 are converted, so it stays
            // terminated even if the stored text has no zero. After the ": " prefix, Put keeps 47
            // of them.
            const int chars = int(std::min<ULONG>(item.length, 48));
            MultiByteToWideChar(CP_ACP, 0, static_cast<const char*>(item.value), chars, text, 48);
            Put(slot, u": %s", text);
            return;
        }
        case Kind::Names:
            PutText(slot, NameOf(row.names, a, u": Unknown"));
            return;
        case Kind::Ratio:
            Put(slot, row.format, sa, sb);
            return;
        case Kind::Number:
            Put(slot, row.format, sa);
            return;
        case Kind::Special:
            break;
    }
    // A zero denominator shows ": Unknown": the device divided by it.
    const bool noRatio = b == 0;
    switch (row.tag) {
        case 0x0112:
            PutText(slot, NameOf(kOrientations, a, u""));
            return;
        case 0x9101: {
            static const WCHAR* const kComponents[] = {u"", u"Y", u"Cb", u"Cr", u"R", u"G", u"B"};
            WCHAR text[kExifTextChars] = {};
            const auto* bytes = static_cast<const std::uint8_t*>(item.value);
            // Appends one name for each byte: 1, 2, 3, 0 gives "YCbCr". A zero adds text only
            // while nothing has been written, so trailing zeros are silent, and a code above 6
            // adds "Unknown" and ends the list.
            for (ULONG i = 0; i < item.length; ++i) {
                if (bytes[i] == 0) {
                    if (!text[0])
                        wcscat(text, u"No Color component");
                } else if (bytes[i] <= 6) {
                    // The count is the room left with one place kept for the terminator, so a long
                    // item cannot run past the buffer.
                    wcsncat(text, kComponents[bytes[i]], kExifTextChars - 1 - wcslen(text));
                } else {
                    wcsncat(text, u"Unknown", kExifTextChars - 1 - wcslen(text));
                    break;
                }
            }
            Put(slot, u": %s", text);
            return;
        }
        case 0x9209: {
            // The longest combination, "Not Fired, Surpressed, Red-eye reduction", has 40
            // characters, so the plain wcscat calls below fit. A value of 0x19 gives "Fired, Auto
            // mode" and 0x09 gives "Fired, Forced".
            WCHAR text[kExifTextChars];
            wcscpy(text, a & 1 ? u"Fired" : u"Not Fired");
            if (a & 0x10) {
                wcscat(text, a & 0x08 ? u", Auto mode" : u", Surpressed");
                if (a & 0x40)
                    wcscat(text, u", Red-eye reduction");
            } else if (a & 0x08) {
                wcscat(text, u", Forced");
            }
            Put(slot, u": %s", text);
            return;
        }
        case 0x920A:
            if (noRatio)
                PutText(slot, u": Unknown");
            else
                Put(slot, u": %0.02f mm", double(a) / b);
            return;
        case 0x9201: {
            if (sb == 0) {
                PutText(slot, u": Unknown");
                return;
            }
            // The exposure time is 2 to the power -v seconds. The value is signed because times
            // longer than a second are negative: 6/1 shows "1/64 sec" and -2/1 shows "4 sec".
            // Fractions are dropped, so 6.9 shows "1/119 sec".
            const double v = double(sa) / sb;
            if (v >= 0)
                Put(slot, u": 1/%d sec", int(std::pow(2.0, v)));
            else
                Put(slot, u": %d sec", int(std::pow(2.0, -v)));
            return;
        }
        case 0x829D:
            if (noRatio)
                PutText(slot, u": Unknown");
            else
                Put(slot, u": F%0.01f", double(a) / b);
            return;
        // The f-number is 2 to the power of half the value: 5/1 gives 2^2.5, shown as F5.7. A new
        // Special row needs a case of its own above, or its value is written as an aperture.
        default:  // 0x9202, 0x9205: apertures in APEX units
            if (noRatio)
                PutText(slot, u": Unknown");
            else
                Put(slot, u": F%0.01f", std::pow(2.0, double(a) / b * 0.5));
            return;
    }
}

void FixedLines(const CPhotoImage& picture, const WCHAR* itemName, DWORD itemFlags,
                ExifPage& page) {
    Put(page.values[0], u": %s", itemName ? itemName : u"");
    const UINT size = picture.m_fileSize;
    // The factors are 1/1024 and about 1/1048576: 1536 bytes show as 1.5Kb and 2621440 as 2.5Mb.
    if (size < 1024)
        Put(page.values[1], u": %db", int(size));
    else if (size < 1048576)
        Put(page.values[1], u": %.1lfKb", double(float(size) * 0.0009765625f));
    else
        Put(page.values[1], u": %.1lfMb", double(float(size) * 9.536743e-7f));
    // The whole word must equal a table entry; one with further bits set shows ": Unknown".
    PutText(page.values[2], NameOf(kFormats, itemFlags, u": Unknown"));
    // The depth comes from m_sourceInfo, which the loader fills from the decoded file before it
    // makes the scaled bitmap. The size and resolution below come from m_info.
    if (int bits = PixelFormatBits(picture.m_sourceInfo.PixelFormat))
        Put(page.values[3], u": %d bit", bits);
    else
        PutText(page.values[3], u": Unknown");
    Put(page.values[4], u": %d px", int(picture.m_info.Width));
    Put(page.values[5], u": %d px", int(picture.m_info.Height));
    // The resolution is rounded down before printing, so 71.98 shows as 71.00 dpi.
    Put(page.values[6], u": %0.02f dpi", std::floor(picture.m_info.Xdpi));
    Put(page.values[7], u": %0.02f dpi", std::floor(picture.m_info.Ydpi));
}

}  // namespace

// FixedLines relies on 0 meaning an unlisted format.
int PixelFormatBits(PixelFormat format) {
    for (const auto& depth : kDepths)
        if (depth.format == format)
            return depth.bits;
    return 0;
}

bool BuildExifLines(const CPhotoImage* picture, const WCHAR* itemName, DWORD itemFlags,
                    const WCHAR (*labels)[kExifTextChars], ExifPage* page) {
    if (!page)
        return false;
    // Cleared before the picture is checked, so a false return for a missing picture still leaves
    // a blank page and not the previous picture's text.
    std::memset(page, 0, sizeof *page);
    if (!picture || !picture->m_image)
        return false;
    FixedLines(*picture, itemName, itemFlags, *page);
    page->lineCount = 7;
    // Without labels the values are still written. When given, the array must reach index 60,
    // because the tag rows below index it by their line.
    for (int line = 0; line < 8 && labels; ++line)
        PutText(page->labels[line], labels[line]);
    bool filled[kExifLines] = {};
    // A picture whose block was not read has no m_properties, and its page ends with the fixed
    // lines.
    for (UINT i = 0; i < picture->m_propertyCount && picture->m_properties; ++i) {
        const PropertyItem& item = picture->m_properties[i];
        for (const TagRow& row : kTags) {
            if (row.tag != item.id)
                continue;
            if (labels)
                PutText(page->labels[row.line], labels[row.line]);
            page->values[row.line][0] = 0;
            WriteValue(row, item, page->values[row.line]);
            // A tag that occurs twice is written twice, the later value replacing the earlier one,
            // but its line is counted once.
            if (!filled[row.line]) {
                filled[row.line] = true;
                ++page->lineCount;
            }
            break;
        }
    }
    return true;
}

}  // namespace pictora
