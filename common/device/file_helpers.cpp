/*
 * Answers questions about paths, creates folder chains and moves whole text files between disk and
 * UTF-16 strings. The text readers share one loader, which pads the bytes with zeros; each then
 * picks a decoding by the leading mark, by the look of the bytes or by a fixed rule. Two decoders
 * stop at the first NUL and rely on that padding to find one, while the third converts a given
 * number of bytes. Nothing is kept between calls and each function closes the handle it opens, so
 * calls need no order.
 */
#include "device/file_helpers.h"

#include "device/string_helpers.h"

#include <vector>

namespace {

// Reads the whole file. The bytes are followed by two zero bytes (three for an odd size) so
// they end both as bytes and as 16-bit units. FALSE when the file does not open, is empty
// (*size = 0 then) or does not read.
BOOL ReadWholeFile(LPCWSTR path, std::vector<BYTE>& bytes, DWORD* size) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD length = GetFileSize(file, nullptr);
    if (length == 0 || length == INVALID_FILE_SIZE) {
        CloseHandle(file);
        if (size) *size = 0;
        return FALSE;
    }
    // A file of 5 bytes takes 3 zeros and becomes 8: the unit at offset 4 pairs the last byte with
    // a zero, and the unit at offset 6 is the NUL that ends the text.
    bytes.assign(length + ((length & 1) ? 3 : 2), 0);
    DWORD read = 0;
    // A short read counts as failure, since the rest of the buffer would pass for NULs. *size is
    // not set on this path.
    BOOL ok = ReadFile(file, bytes.data(), length, &read, nullptr) && read == length;
    CloseHandle(file);
    if (!ok) return FALSE;
    if (size) *size = length;
    return TRUE;
}

// UTF-16 units from the bytes, up to the first NUL unit (the padding guarantees one).
std::u16string UnitsToNul(const BYTE* bytes, bool bigEndian) {
    std::u16string text;
    for (size_t i = 0;; i += 2) {
        // The bytes 00 41 give 0x0041 when big-endian; little-endian text holds the same unit as
        // 41 00.
        char16_t unit = bigEndian ? char16_t((bytes[i] << 8) | bytes[i + 1])
                                  : char16_t(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0) return text;
        text.push_back(unit);
    }
}

// UTF-16LE units of the first byteCount bytes; an odd last byte is a unit of its own.
std::u16string UnitsOf(const BYTE* bytes, DWORD byteCount) {
    std::u16string text;
    text.reserve((byteCount + 1) / 2);
    for (DWORD i = 0; i < byteCount; i += 2) {
        // With an odd byteCount the last bytes[i + 1] lies just past the count, so the buffer must
        // carry the padding of ReadWholeFile. NUL units are kept here.
        text.push_back(char16_t(bytes[i] | (bytes[i + 1] << 8)));
    }
    return text;
}

// Converts NUL-terminated bytes from a code page.
std::u16string FromCodePage(UINT codePage, const BYTE* bytes) {
    const char* text = reinterpret_cast<const char*>(bytes);
    // Passing -1 makes the length include the terminator: "abc" gives 4, empty text gives 1 and a
    // failed conversion gives 0. The last two both return an empty string.
    int length = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (length <= 1) return {};
    std::u16string wide(static_cast<size_t>(length), u'\0');
    MultiByteToWideChar(codePage, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

bool IsDirectory(const std::u16string& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so it would pass the directory test if it were not
    // ruled out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

BOOL PathExists(LPCWSTR path, BOOL directoriesOnly) {
    if (!path || !*path) return FALSE;
    // The path serves as a search pattern, so a wildcard in it can match, and the attributes
    // tested below are those of the first match.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(path, FindExInfoStandard, &found, FindExSearchNameMatch,
                                     nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return FALSE;
    FindClose(search);
    if (directoriesOnly && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    return TRUE;
}

BOOL FileExists(LPCWSTR path) { return PathExists(path, FALSE); }

BOOL CreateFolderPath(LPCWSTR path) {
    if (!path || path[0] != u'\\') return FALSE;
    std::u16string folder(path);
    if (folder.back() == u'\\') folder.pop_back();
    // The path "\" is empty once its backslash is dropped; it stands for the root, which needs no
    // creating.
    if (folder.empty() || IsDirectory(folder)) return TRUE;
    // The search starts at 1 to pass the leading backslash, which would give an empty prefix.
    // "\NAND\a\b" yields "\NAND", "\NAND\a" and, when find returns npos, the whole path, so each
    // parent exists before its child is created.
    for (size_t at = folder.find(u'\\', 1);; at = folder.find(u'\\', at + 1)) {
        std::u16string prefix = folder.substr(0, at);
        if (!IsDirectory(prefix) && !CreateDirectoryW(prefix.c_str(), nullptr)) return FALSE;
        if (at == std::u16string::npos) return TRUE;
    }
}

BOOL ReadFileToUnicode(LPCWSTR path, std::u16string& text, DWORD* byteSize) {
    std::vector<BYTE> bytes;
    DWORD size = INVALID_FILE_SIZE;  // stays so when the file does not open
    if (!ReadWholeFile(path, bytes, &size)) {
        // After a failed open or a short read, size is still INVALID_FILE_SIZE and *byteSize keeps
        // its value.
        if (size == 0 && byteSize) *byteSize = 0;
        return FALSE;
    }
    const BYTE* b = bytes.data();
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        text = UnitsToNul(b + 2, false);
    } else if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        text = UnitsToNul(b + 2, true);
    } else if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        text = FromCodePage(CP_UTF8, b + 3);
    } else {
        // The check gets the real size, so the padding zeros are not part of what it judges.
        text = FromCodePage(LooksLikeUTF8(b, size) ? CP_UTF8 : CP_ACP, b);
    }
    if (byteSize) *byteSize = size;
    return TRUE;
}

BOOL ReadUnicodeFile(LPCWSTR path, std::u16string& text, DWORD* byteSize) {
    std::vector<BYTE> bytes;
    DWORD size = 0;
    if (!ReadWholeFile(path, bytes, &size)) return FALSE;
    text = UnitsOf(bytes.data(), size);
    if (byteSize) *byteSize = size;
    return TRUE;
}

BOOL ReadTextFileAnsiOrUnicode(LPCWSTR path, std::u16string& text, DWORD* byteSize,
                               DWORD* isUnicode) {
    // Cleared before the read, so the flag is also defined on failure.
    if (isUnicode) *isUnicode = 0;
    std::vector<BYTE> bytes;
    DWORD size = 0;
    if (!ReadWholeFile(path, bytes, &size)) return FALSE;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        if (isUnicode) *isUnicode = 1;
        text = UnitsOf(bytes.data(), size);
    } else {
        // Only FF FE is looked for here: text marked FE FF or EF BB BF also goes through the ANSI
        // code page, and stops at its first NUL.
        text = FromCodePage(CP_ACP, bytes.data());
    }
    if (byteSize) *byteSize = size;
    return TRUE;
}

BOOL CreateEmptyFile(LPCWSTR path) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    // CREATE_ALWAYS has already emptied the file; this writes no bytes and its result does not
    // affect the answer.
    WriteFile(file, "", 0, &written, nullptr);
    CloseHandle(file);
    return TRUE;
}

BOOL WriteUnicodeFile(LPCWSTR path, const void* data, DWORD byteCount) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    static const BYTE kMark[2] = {0xFF, 0xFE};
    DWORD written = 0;
    // Each step runs only if the one before succeeded, and a failure leaves the partly written
    // file in place. Data is written as it is, so text from ReadUnicodeFile, which keeps its mark,
    // would end up with two.
    BOOL ok = WriteFile(file, kMark, 2, &written, nullptr) && written == 2 &&
              SetFilePointer(file, 2, nullptr, FILE_BEGIN) == 2 &&
              (byteCount == 0 ||
               (WriteFile(file, data, byteCount, &written, nullptr) && written == byteCount));
    CloseHandle(file);
    return ok;
}

BOOL GetFileSize64(LPCWSTR path, ULARGE_INTEGER* size) {
    size->QuadPart = 0;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD high = 0;
    // A low half of 0xFFFFFFFF can be a real size, so only the error code tells it from a failure.
    // It is cleared first to keep an older error from counting, and read before CloseHandle can
    // change it.
    SetLastError(0);
    DWORD low = GetFileSize(file, &high);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (low == INVALID_FILE_SIZE && error != 0) return FALSE;
    size->LowPart = low;
    size->HighPart = high;
    return TRUE;
}
