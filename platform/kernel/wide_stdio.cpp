// _wfopen and fgetws: C streams on device paths, with the device CRT's text mode for wide line
// reads. The streams are the C library's own, so fread, fseek, ftell and fclose need nothing
// here; whether a stream was opened in text mode is remembered by its FILE pointer, set again
// by every _wfopen that returns that pointer (a pointer reused after fclose starts afresh).
#include "file_attributes.h"

#include "kernel/device_path.h"

#include <nemar/crt_wide.h>
#include <stringapiset.h>
#include <winerror.h>
#include <winnls.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <unordered_set>

namespace {

struct TextStreams {
    std::mutex mutex;
    std::unordered_set<FILE*> streams;
};

TextStreams& Text() {
    static TextStreams* text = new TextStreams;  // used until the last stream is read
    return *text;
}

void RememberMode(FILE* stream, bool text) {
    auto& registry = Text();
    std::lock_guard lock(registry.mutex);
    if (text)
        registry.streams.insert(stream);
    else
        registry.streams.erase(stream);
}

bool IsTextStream(FILE* stream) {
    auto& registry = Text();
    std::lock_guard lock(registry.mutex);
    return registry.streams.count(stream) != 0;
}

struct ParsedMode {
    std::string host;  // the C library's mode, always binary
    bool text = true;
    bool writes = false;
    bool creates = false;
};

// Parses r|w|a, then any of '+', 'b', 't' (and the device CRT's commit flags 'c' and 'n').
bool ParseMode(const WCHAR* mode, ParsedMode& parsed) {
    if (!mode || (mode[0] != u'r' && mode[0] != u'w' && mode[0] != u'a'))
        return false;
    parsed.host = static_cast<char>(mode[0]);
    parsed.writes = mode[0] != u'r';
    parsed.creates = mode[0] != u'r';
    bool plus = false;
    for (const WCHAR* c = mode + 1; *c; ++c) {
        switch (*c) {
            case u'+': plus = true; parsed.writes = true; break;
            case u'b': parsed.text = false; break;
            case u't': parsed.text = true; break;
            case u'c':
            case u'n': break;
            default: return false;
        }
    }
    parsed.host += plus ? "b+" : "b";
    return true;
}

FILE* Fail(int error) {
    errno = error;
    return nullptr;
}

int ErrnoOf(DWORD error) {
    return error == ERROR_INVALID_NAME ? EINVAL : ENOENT;
}

// One character of the ANSI code page from the stream: one byte, two for a lead byte of a
// double-byte page. False at the end of the stream.
bool ReadAnsiCharacter(FILE* stream, UINT codePage, std::string& bytes) {
    int first = getc_unlocked(stream);
    if (first == EOF)
        return false;
    bytes += static_cast<char>(first);
    if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(first))) {
        int second = getc_unlocked(stream);
        if (second != EOF)
            bytes += static_cast<char>(second);
    }
    return true;
}

WCHAR* ReadTextLine(WCHAR* buffer, int count, FILE* stream) {
    const UINT codePage = GetACP();
    std::string bytes;
    int characters = 0;
    flockfile(stream);
    while (characters < count - 1) {
        const std::size_t start = bytes.size();
        if (!ReadAnsiCharacter(stream, codePage, bytes))
            break;
        ++characters;
        if (bytes.size() - start == 1 && bytes.back() == '\r') {
            // "\r\n" reads as "\n"; a lone '\r' stays.
            int next = getc_unlocked(stream);
            if (next == '\n') {
                bytes.back() = '\n';
                break;
            }
            if (next != EOF)
                ungetc(next, stream);
            continue;
        }
        if (bytes.size() - start == 1 && bytes.back() == '\n')
            break;
    }
    const bool failed = ferror_unlocked(stream) != 0;
    funlockfile(stream);
    if (bytes.empty() || failed)
        return nullptr;
    std::u16string wide(bytes.size(), u'\0');
    int length = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                     wide.data(), static_cast<int>(wide.size()));
    if (length <= 0)
        return nullptr;
    if (length > count - 1)
        length = count - 1;  // a character of the page that needs two UTF-16 units
    std::copy_n(wide.data(), length, buffer);
    buffer[length] = u'\0';
    return buffer;
}

WCHAR* ReadBinaryLine(WCHAR* buffer, int count, FILE* stream) {
    int length = 0;
    flockfile(stream);
    while (length < count - 1) {
        int low = getc_unlocked(stream);
        if (low == EOF)
            break;
        int high = getc_unlocked(stream);
        if (high == EOF)
            break;  // half a unit at the end is dropped
        buffer[length++] = static_cast<WCHAR>(low | (high << 8));
        if (buffer[length - 1] == u'\n')
            break;
    }
    const bool failed = ferror_unlocked(stream) != 0;
    funlockfile(stream);
    if (length == 0 || failed)
        return nullptr;
    buffer[length] = u'\0';
    return buffer;
}

}  // namespace

FILE* _wfopen(const WCHAR* path, const WCHAR* mode) {
    try {
        ParsedMode parsed;
        if (!path || !ParseMode(mode, parsed))
            return Fail(EINVAL);
        nemar::MappedPath mapped;
        if (DWORD error = nemar::MapDevicePath(path, mapped))
            return Fail(ErrnoOf(error));
        if (!mapped.exists && !parsed.creates)
            return Fail(ENOENT);
        if (mapped.exists) {
            struct stat info{};
            if (stat(mapped.hostPath.c_str(), &info) != 0)
                return nullptr;
            if (S_ISDIR(info.st_mode) ||
                (parsed.writes && nemar::kernel::IsReadOnlyFile(info)))
                return Fail(EACCES);
        }
        FILE* stream = fopen(mapped.hostPath.c_str(), parsed.host.c_str());
        if (stream)
            RememberMode(stream, parsed.text);
        return stream;
    } catch (const std::bad_alloc&) {
        return Fail(ENOMEM);
    }
}

WCHAR* fgetws(WCHAR* buffer, int count, FILE* stream) {
    if (!buffer || !stream || count <= 0)
        return nullptr;
    if (count == 1) {
        buffer[0] = u'\0';
        return buffer;
    }
    try {
        return IsTextStream(stream) ? ReadTextLine(buffer, count, stream)
                                    : ReadBinaryLine(buffer, count, stream);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
}
