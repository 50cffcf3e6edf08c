// The captions and timed lyrics the media library reads beside a medium: cues with their
// times, one track per language, and the bounded copy that hands a text to a caller's buffer.
// Caption and lyric files are outside input: the readers skip what they cannot read and never
// look past the bytes they were given.
#pragma once

#include <windef.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nemar::medialib {

struct Cue {
    std::int64_t startMs = 0;
    std::int64_t endMs = -1;  // -1: until the next cue or the end of the medium
    std::u16string text;
};

struct CaptionTrack {
    std::u16string language;  // the language's name; "----" when the file names none
    std::vector<Cue> cues;    // by start time
};

inline constexpr char16_t kNoLanguage[] = u"----";

// Text of a caption or lyric file: UTF-8 (with or without its BOM) when it decodes as such,
// UTF-16 with a BOM, else the device's ANSI code page.
std::u16string DecodeText(const std::string& bytes);

// Copies text into a caller's buffer of `capacity` characters, cut to fit and always
// terminated; the characters copied. Nothing is written to a null buffer or a zero capacity.
std::size_t CopyBounded(const std::u16string& text, WCHAR* buffer, std::size_t capacity);

}  // namespace nemar::medialib
