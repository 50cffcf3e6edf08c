// The media library's information object: captions and lyrics by index into callers' buffers,
// the rate through the tempo filter, the audio stream, the video rectangle and seeking.
#include "media_info.h"

#include "side_files.h"

#include <algorithm>
#include <climits>

namespace nemar::medialib {
namespace {

// Answers questions about one prepared medium from two sources: captions, lyrics and tags that
// Load reads once, and a borrowed graph asked at call time. Clear must run before the graph is
// destroyed, since m_graph is a raw pointer. Indexed getters take their item through At, then
// shape it for the caller with ClampToLong and CopyBounded. ApplyRate and SelectAudioStream both
// end in RestartHere.
LONG ClampToLong(std::int64_t value) {
    return LONG(std::clamp<std::int64_t>(value, LONG_MIN, LONG_MAX));
}

// The sign is tested before the cast, as -1 would become a huge unsigned value. With three items,
// 0 to 2 pass and 3 gives null.
template <class Item>
const Item* At(const std::vector<Item>& items, int index) {
    return index >= 0 && std::size_t(index) < items.size() ? &items[std::size_t(index)] : nullptr;
}

}  // namespace

void MediaInfo::Load(const std::u16string& path, PlaybackGraph* graph) {
    // ReadTags fills just the slots it finds, so without this an absent album would keep the last
    // medium's. m_graph is set before the tag and cover reads, which do nothing without it.
    Clear();
    m_graph = graph;
    m_captions = ReadCaptionsBeside(path);
    m_lyrics = ReadLyricsOf(path);
    ReadTags();
    ReadCover();
}

void MediaInfo::Clear() {
    m_graph = nullptr;
    m_captions.clear();
    // GetCaptionCount and GetCaption index m_captions with this unchecked; a leftover 2 would
    // reach past a new medium's single track.
    m_language = 0;
    m_lyrics.clear();
    for (auto& tag : m_tags)
        tag.reset();
    m_cover.clear();
    m_finished = false;
}

int MediaInfo::GetMediaType() {
    return m_graph && m_graph->HasVideo() ? kMediaVideo : kMediaAudio;
}

int MediaInfo::HasCaptions() {
    return m_captions.empty() ? 0 : 1;
}

int MediaInfo::GetCaptionCount() {
    return m_captions.empty() ? 0 : int(m_captions[m_language].cues.size());
}

int MediaInfo::GetCaption(int index, LONG* startMs, LONG* endMs, WCHAR* text, int textBytes) {
    const Cue* cue = m_captions.empty() ? nullptr : At(m_captions[m_language].cues, index);
    // The size is in bytes and must hold at least the terminator. With 2-byte characters, 7 bytes
    // give a capacity of 3: two characters and the terminator.
    if (!cue || !text || textBytes < int(sizeof(WCHAR)))
        return -1;
    if (startMs)
        *startMs = ClampToLong(cue->startMs);
    // An open-ended cue's -1 passes the clamp unchanged, so callers must expect it.
    if (endMs)
        *endMs = ClampToLong(cue->endMs);
    CopyBounded(cue->text, text, std::size_t(textBytes) / sizeof(WCHAR));
    return 0;
}

int MediaInfo::GetCaptionLanguageCount() {
    return int(m_captions.size());
}

int MediaInfo::GetCaptionLanguageName(int index, WCHAR* name, int nameBytes) {
    const CaptionTrack* track = At(m_captions, index);
    if (!track || !name || nameBytes < int(sizeof(WCHAR)))
        return -1;
    CopyBounded(track->language, name, std::size_t(nameBytes) / sizeof(WCHAR));
    return 0;
}

int MediaInfo::SelectCaptionLanguage(int index) {
    if (!At(m_captions, index))
        return -1;
    m_language = std::size_t(index);
    return 0;
}

int MediaInfo::GetLyricLineCount() {
    return int(m_lyrics.size());
}

int MediaInfo::GetLyricLine(int index, LONG* timeMs, WCHAR* text) {
    const Cue* line = At(m_lyrics, index);
    if (!line || !text)
        return -1;
    if (timeMs)
        *timeMs = ClampToLong(line->startMs);
    // The caller passes no size, so its buffer must have room for kLyricLineChars characters.
    CopyBounded(line->text, text, kLyricLineChars);
    return 0;
}

int MediaInfo::CanSetRate() {
    return m_graph && m_graph->Tempo() ? 1 : 0;
}

int MediaInfo::SetRate(int percent, int /*keepPitch: the tempo filter always keeps it*/) {
    // Failure is 0 here but -1 in ApplyRate. Both limits are themselves allowed.
    if (!CanSetRate() || percent < kSlowestRatePercent || percent > kFastestRatePercent)
        return 0;
    return SUCCEEDED(m_graph->Tempo()->SetTempo(ULONG(percent))) ? 1 : 0;
}

int MediaInfo::ApplyRate() {
    if (!CanSetRate())
        return -1;
    return RestartHere() ? 0 : -1;
}

int MediaInfo::IsFinished() {
    return m_finished ? 1 : 0;
}

int MediaInfo::SetVideoRect(int x, int y, int width, int height) {
    if (!m_graph || !m_graph->HasVideo() || width <= 0 || height <= 0)
        return -1;
    return SUCCEEDED(m_graph->VideoWindow()->SetWindowPosition(x, y, width, height)) ? 0 : -1;
}

int MediaInfo::GetAudioStreamCount() {
    int count = 0;
    if (!m_graph || !m_graph->Tracks() || FAILED(m_graph->Tracks()->GetTrackCount(&count)))
        return 0;
    return count;
}

int MediaInfo::GetAudioStream() {
    int index = -1;
    if (!m_graph || !m_graph->Tracks() || FAILED(m_graph->Tracks()->GetCurrentTrack(&index)))
        return -1;
    return index;
}

// The source switches the stream from its next packet; a seek to where playback stands drops
// what the old stream left on the way, so the new one is heard from here.
int MediaInfo::SelectAudioStream(int index) {
    if (!m_graph || !m_graph->Tracks() || FAILED(m_graph->Tracks()->SelectTrack(index)))
        return -1;
    // The track has already switched, so -1 from here means the seek failed, not that the old
    // stream was kept.
    return RestartHere() ? 0 : -1;
}

// Files without an index (FLV) report no duration and can only play from their start.
int MediaInfo::IsSeekable() {
    LONGLONG duration = 0;
    return m_graph && SUCCEEDED(m_graph->Seeking()->GetDuration(&duration)) && duration > 0 ? 1 : 0;
}

// Uses m_graph untested, so callers check it first. The stop position is left as it was.
bool MediaInfo::RestartHere() {
    LONGLONG position = 0;
    IMediaSeeking* seeking = m_graph->Seeking();
    return SUCCEEDED(seeking->GetCurrentPosition(&position)) &&
           SUCCEEDED(seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                                           AM_SEEKING_NoPositioning));
}

}  // namespace nemar::medialib
