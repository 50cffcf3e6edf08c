// The media information record of a music file: the texts shown on screen, the embedded
// pictures, the stream figures and the media kind. The now-playing object fills one per file
// (through CreateTagReader) and the media control consults its kind.
#pragma once

#include <windows.h>

namespace tunora {

// Characters of a text field including its terminating zero.
inline constexpr size_t kTagTextChars = 256;

// The kind of a music file, as the media control and the now-playing object test it.
enum class MediaKind : DWORD {
    None = 0,
    Ape = 1,
    Flac = 4,
    Mpeg = 6,
    Musepack = 7,
    OggVorbis = 9,
    WavMsAdpcm = 10,
    WavImaAdpcm = 11,
    WavPcm = 12,
    Asf = 13,
    WavPack = 16,
    Tta = 17,
    Mp4 = 18,
};

// One embedded picture. data is a new[] buffer owned by the record that holds the picture.
struct TagPicture {
    DWORD size;  // bytes of data
    // The ID3 or FLAC picture type, the ASF banner image type, or for APE and MP4 cover art
    // the number of pictures collected before this one.
    DWORD type;
    BYTE* data;
};

// A plain record: the caller value-initialises it (TagInfo info{}) before use. A field a
// reader does not fill stays 0. Text fields are zero-terminated UTF-16, at most 255 characters.
struct TagInfo {
    WCHAR title[kTagTextChars];
    WCHAR artist[kTagTextChars];
    WCHAR album[kTagTextChars];
    WCHAR genre[kTagTextChars];
    DWORD variableBitRate;  // 1 when the stream's bit rate varies (MPEG only)
    DWORD channels;
    DWORD sampleRateHz;
    DWORD bitRateBps;
    DWORD durationSec;
    DWORD frameCount;   // MPEG: frames named by the VBR header; ASF: data packets
    DWORD audioStart;   // MPEG: byte offset where the audio frames begin
    DWORD byteCount;    // MPEG: stream bytes of the VBR header; ASF: file less header; WavPack
    DWORD pictureCount;
    TagPicture* pictures;  // new[] array of pictureCount entries, or null
    MediaKind kind;
    // Bytes; files of 4 GiB and more show 0xFFFFFFFF here (the readers compute in 64 bits).
    DWORD fileSize;
};

// Deletes each picture's data, then the array; the record is left with no pictures.
void FreeTagPictures(TagInfo* info);

// Among the first 256 characters, cuts text at the start of the run of blanks (U+0020) that
// ends it. FALSE only for a null pointer.
BOOL TrimTrailingBlanks(WCHAR* text);

// A 64-bit count stored in a DWORD field: values that do not fit saturate.
inline DWORD SaturateToDword(unsigned long long value) {
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(value);
}

}  // namespace tunora
