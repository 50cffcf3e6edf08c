/*
 * Formats, splits and classifies text without keeping anything between calls. Both FormatString
 * forms pass their arguments to FormatBounded, which limits the length, and IsAudioFileName builds
 * on GetFileExtension.
 */
#include "device/string_helpers.h"

#include <cstdarg>

namespace {

std::u16string FormatBounded(LPCWSTR format, va_list args) {
    // The counted form always terminates, so one more unit keeps kFormatStringMax characters.
    WCHAR buffer[kFormatStringMax + 1];
    int written = _vsnwprintf(buffer, kFormatStringMax + 1, format, args);
    // A negative result means the text did not fit, and 2601 means it filled the extra unit too.
    // Both become 2600, and the string is built from that count, not by looking for a terminator.
    if (written < 0 || static_cast<size_t>(written) > kFormatStringMax) {
        written = static_cast<int>(kFormatStringMax);
    }
    return std::u16string(buffer, static_cast<size_t>(written));
}

}  // namespace

std::u16string FormatString(LPCWSTR format, ...) {
    if (!format) return {};
    va_list args;
    va_start(args, format);
    std::u16string text = FormatBounded(format, args);
    va_end(args);
    return text;
}

void FormatString(std::u16string& out, LPCWSTR format, ...) {
    if (!format) {
        out.clear();
        return;
    }
    va_list args;
    va_start(args, format);
    // The text is complete before out is assigned, so an argument may point into out's old
    // contents.
    out = FormatBounded(format, args);
    va_end(args);
}

int SplitString(std::u16string_view text, WCHAR separator, std::vector<std::u16string>& out) {
    // Emptied before text is read, so text must not view a string held in out.
    out.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t at = text.find(separator, start);
        if (at == std::u16string_view::npos) {
            out.emplace_back(text.substr(start));
            break;
        }
        out.emplace_back(text.substr(start, at - start));
        // For "a,,b," start moves through 0, 2, 3 and 5, giving "a", "" and "b". At 5 it equals
        // the size and the loop ends without a fourth piece.
        start = at + 1;
    }
    return static_cast<int>(out.size());
}

LPCWSTR GetFileExtension(LPCWSTR path) {
    if (!path) return nullptr;
    LPCWSTR dot = wcsrchr(path, u'.');
    // The result points into path and lives only as long as it does. A path ending in a dot gives
    // an empty string, not null.
    return dot ? dot + 1 : nullptr;
}

BOOL IsAudioFileName(LPCWSTR path) {
    static const WCHAR* const kAudioExtensions[] = {u"MP3", u"WMA", u"OGG", u"FLC",
                                                    u"FLAC", u"WAV", u"DCF", u"APE",
                                                    u"MPC", u"TTA", u"M4A", u"WV"};
    LPCWSTR extension = GetFileExtension(path);
    if (!extension) return FALSE;
    for (const WCHAR* known : kAudioExtensions) {
        if (_wcsicmp(extension, known) == 0) return TRUE;
    }
    return FALSE;
}

BOOL LooksLikeUTF8(const BYTE* bytes, size_t length) {
    if (!bytes || length == 0) return FALSE;
    bool sawMultiByte = false;
    size_t i = 0;
    while (i < length) {
        BYTE lead = bytes[i];
        size_t continuations;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            continuations = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            continuations = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            continuations = 3;
        } else {
            // Reached by a stray continuation byte (0x80 to 0xBF) and by 0xF8 and above.
            return FALSE;
        }
        // Keeps the continuation loop inside the buffer. A buffer cut in the middle of a character
        // therefore gives FALSE.
        if (length - i - 1 < continuations) return FALSE;
        for (size_t k = 1; k <= continuations; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return FALSE;
        }
        sawMultiByte = true;
        i += continuations + 1;
    }
    return sawMultiByte ? TRUE : FALSE;
}
