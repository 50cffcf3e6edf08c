// media_library.h: what the study player and the outside media library NM_MediaLib.dll agree on
// (folder: platform/outside/NM_MediaLib). The player loads the library by its bare name, calls
// its export GetDllClass (no arguments) once and keeps the NMMediaPlayer it returns for the
// life of the program; the object is never released. The operations are the objects' virtual
// slots, numbered from 0 in declaration order; slots no program calls are declared too
// (ReservedNN) so that every operation keeps its number.
//
// Positions and durations are signed counts of 100 ns (10000 per millisecond). The times of
// caption and lyric lines are milliseconds, as the player's caption list keeps them. Every
// call is made on the thread of the window given to Init.
#pragma once

#include <windef.h>

#include <cstdint>

namespace nemar::medialib {

// The message the library posts to the window given to Init, once per event; the window then
// takes the event with GetEvent.
inline constexpr UINT kMediaNotifyMessage = 6025;  // WM_MEDIA_NOTIFY

// Event codes GetEvent gives.
inline constexpr long kEventEndOfMedia = 1;          // played to the end
inline constexpr long kEventPlaybackAborted = 3;     // param1: the failure's HRESULT
inline constexpr long kEventPlaybackError = 0x83E9;  // the decoders gave up
inline constexpr long kEventDurationKnown = 0x83ED;  // GetDuration has the length now

// GetState's answers.
inline constexpr int kStateNothingOpen = 0;
inline constexpr int kStateStopped = 1;  // open (and prepared, or not yet); any other value
                                         // the player reads as stopped too
inline constexpr int kStateRunning = 2;
inline constexpr int kStatePaused = 3;
inline constexpr int kStateUnplayable = 5;  // open, but Prepare found nothing it can play

// GetMediaType's answers.
inline constexpr int kMediaAudio = 1;
inline constexpr int kMediaVideo = 2;

// Buffer sizes the player passes, in bytes, and the lyric line's fixed size in characters.
inline constexpr int kCaptionTextBytes = 2048;
inline constexpr int kLanguageNameBytes = 520;
inline constexpr int kLyricLineChars = 1024;

// The language name of a caption track whose file names none.
inline constexpr WCHAR kNoLanguageName[] = u"----";

// The rates SetRate takes, in percent of the normal speed.
inline constexpr int kSlowestRatePercent = 50;
inline constexpr int kFastestRatePercent = 200;

}  // namespace nemar::medialib

// What the library knows of the open medium, owned by the library and valid until the next
// Open or Close. Calls that fail answer -1 (or null) unless said otherwise.
class NMMediaInfo {
public:
    virtual int GetMediaType() = 0;  // 0: kMediaAudio or kMediaVideo
    // 1: the playback rate, 50 to 200 percent, through the graph's tempo filter (the pitch
    // stays); `keepPitch` is 1 from the player. Audio hears it at once; a video's picture
    // follows its sound, and ApplyRate makes the change heard from the current position.
    // 1 when set; 0 outside the range or when the rate is fixed (CanSetRate 0).
    virtual int SetRate(int percent, int keepPitch) = 0;
    virtual int Reserved2() = 0;  // 2
    virtual int Reserved3() = 0;  // 3
    // 4: 1 when a caption file with the medium's base name (".smi", else ".srt") gave lines.
    virtual int HasCaptions() = 0;
    virtual int GetCaptionCount() = 0;  // 5: lines of the chosen language
    // 6: line `index` of the chosen language: its start and end (ms; the end -1 when the line
    // lasts to the end of the medium) and its text, cut to fit `textBytes` and terminated.
    // 0, or -1 for an index outside the lines or a missing buffer.
    virtual int GetCaption(int index, LONG* startMs, LONG* endMs, WCHAR* text, int textBytes) = 0;
    virtual int GetCaptionLanguageCount() = 0;  // 7
    // 8: the name of language `index` (kNoLanguageName when the file names none), cut to fit
    // `nameBytes` and terminated. 0, or -1.
    virtual int GetCaptionLanguageName(int index, WCHAR* name, int nameBytes) = 0;
    virtual int SelectCaptionLanguage(int index) = 0;  // 9: 0, or -1 (the choice stays)
    virtual int CanSetRate() = 0;                      // 10: 0 when the rate is fixed
    // 11: 1 once the medium played to its end (until it plays again): the player then keeps
    // 0 as the place to resume from.
    virtual int IsFinished() = 0;
    // 12: the screen rectangle the video is drawn into (the player paints it the key colour
    // 0x100010); 0, or -1 for an audio medium or an empty rectangle.
    virtual int SetVideoRect(int x, int y, int width, int height) = 0;
    // 13: plays audio stream `index` (0-based, in the file's order) from the current position.
    // 0, or -1 when there is no such stream or it cannot be decoded (the stream stays).
    virtual int SelectAudioStream(int index) = 0;
    virtual int GetAudioStreamCount() = 0;  // 14
    virtual int GetAudioStream() = 0;       // 15: the index that plays, or -1
    virtual int IsSeekable() = 0;           // 16: 0 when positions cannot be chosen
    virtual int ApplyRate() = 0;            // 17: hears the rate of SetRate from here; 0 or -1
    virtual int Reserved18() = 0;           // 18
    virtual int Reserved19() = 0;           // 19
    virtual int Reserved20() = 0;           // 20
    virtual int Reserved21() = 0;           // 21
    // 22-25: the tags, or null when the medium has none of that kind. The extra tag is the
    // genre.
    virtual const WCHAR* GetTitle() = 0;
    virtual const WCHAR* GetAlbum() = 0;
    virtual const WCHAR* GetArtist() = 0;
    virtual const WCHAR* GetExtraTag() = 0;
    // 26, 27: the embedded cover picture's bytes as the file holds them (JPEG, PNG or BMP), or
    // null and 0.
    virtual const BYTE* GetPictureData() = 0;
    virtual DWORD GetPictureSize() = 0;
    virtual int Reserved28() = 0;  // 28
    virtual int Reserved29() = 0;  // 29
    virtual int Reserved30() = 0;  // 30
    virtual int Reserved31() = 0;  // 31
    virtual int Reserved32() = 0;  // 32
    virtual int Reserved33() = 0;  // 33
    // 34, 35: the timed lyrics of an MP3's ID3v2 "SYLT" frame. A line's text goes into a
    // buffer of kLyricLineChars characters (the call has no size), cut and terminated.
    // 0, or -1 for an index outside the lines or a missing buffer.
    virtual int GetLyricLineCount() = 0;
    virtual int GetLyricLine(int index, LONG* timeMs, WCHAR* text) = 0;

protected:
    ~NMMediaInfo() = default;
};

// The player object. Slot numbers in the comments.
class NMMediaPlayer {
public:
    virtual int Reserved0() = 0;  // 0
    // 1: the window that receives `message` (kMediaNotifyMessage) for each event. 1.
    virtual int Init(HWND window, UINT message) = 0;
    // 2: closes what was open and opens the file at a device path (`flags` 0). Nonzero when
    // the file exists and can be read; the state is then kStateStopped.
    virtual int Open(const WCHAR* path, int flags) = 0;
    virtual const WCHAR* GetFileName() = 0;  // 3: the open file's path, or null
    // 4: builds the playback of the open file. 1 when it can play (its duration is then
    // announced with kEventDurationKnown); otherwise 0 and the state is kStateUnplayable.
    virtual int Prepare() = 0;
    virtual int Close() = 0;  // 5: stops and closes the medium; 1
    virtual int Play() = 0;   // 6: 1 when running
    virtual int Pause() = 0;  // 7: nonzero when paused
    virtual int Stop() = 0;   // 8: nonzero when stopped; the next Play starts from 0
    virtual int SetPosition(LONGLONG positionHns) = 0;  // 9: nonzero when moved
    virtual LONGLONG GetDuration() = 0;                 // 10: 0 while unknown
    virtual LONGLONG GetPosition() = 0;                 // 11: in media time at any rate
    // 12: takes the oldest event: 0 with its code and parameters, or -1 when none is queued.
    virtual int GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2) = 0;
    virtual int GetState() = 0;               // 13: one of the kState values
    virtual NMMediaInfo* GetMediaInfo() = 0;  // 14: of the prepared medium, or null

protected:
    ~NMMediaPlayer() = default;
};
