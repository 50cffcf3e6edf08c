// NMMediaInfo of the media library: what it knows of one prepared medium. Its captions, lyrics,
// tags and cover are read once, when the medium is prepared; the rate, the audio stream and the
// video rectangle go to the medium's playback graph. Owned by the player and reused for each
// medium.
#pragma once

#include "caption_track.h"
#include "playback_graph.h"

#include <nemar/media_library.h>

#include <optional>
#include <string>
#include <vector>

namespace nemar::medialib {

class MediaInfo final : public NMMediaInfo {
public:
    // Reads what the medium at `path` carries and plays it through `graph` from now on.
    void Load(const std::u16string& path, PlaybackGraph* graph);
    // Forgets the medium (its graph is about to go).
    void Clear();
    void SetFinished(bool finished) { m_finished = finished; }

    int GetMediaType() override;
    int SetRate(int percent, int keepPitch) override;
    int Reserved2() override { return 0; }
    int Reserved3() override { return 0; }
    int HasCaptions() override;
    int GetCaptionCount() override;
    int GetCaption(int index, LONG* startMs, LONG* endMs, WCHAR* text, int textBytes) override;
    int GetCaptionLanguageCount() override;
    int GetCaptionLanguageName(int index, WCHAR* name, int nameBytes) override;
    int SelectCaptionLanguage(int index) override;
    int CanSetRate() override;
    int IsFinished() override;
    int SetVideoRect(int x, int y, int width, int height) override;
    int SelectAudioStream(int index) override;
    int GetAudioStreamCount() override;
    int GetAudioStream() override;
    int IsSeekable() override;
    int ApplyRate() override;
    int Reserved18() override { return 0; }
    int Reserved19() override { return 0; }
    int Reserved20() override { return 0; }
    int Reserved21() override { return 0; }
    const WCHAR* GetTitle() override;
    const WCHAR* GetAlbum() override;
    const WCHAR* GetArtist() override;
    const WCHAR* GetExtraTag() override;
    const BYTE* GetPictureData() override;
    DWORD GetPictureSize() override;
    int Reserved28() override { return 0; }
    int Reserved29() override { return 0; }
    int Reserved30() override { return 0; }
    int Reserved31() override { return 0; }
    int Reserved32() override { return 0; }
    int Reserved33() override { return 0; }
    int GetLyricLineCount() override;
    int GetLyricLine(int index, LONG* timeMs, WCHAR* text) override;

private:
    // The tags the info object hands out, in the order of kTagNames (media_info_tags.cpp).
    enum TagSlot { kTitle, kAlbum, kArtist, kExtra, kTagCount };

    void ReadTags();
    void ReadCover();
    const WCHAR* Tag(TagSlot slot) const;
    // Moves the playing graph to where it is, so what comes next is decoded afresh.
    bool RestartHere();

    PlaybackGraph* m_graph = nullptr;
    std::vector<CaptionTrack> m_captions;
    std::size_t m_language = 0;
    std::vector<Cue> m_lyrics;
    std::optional<std::u16string> m_tags[kTagCount];
    std::vector<BYTE> m_cover;
    bool m_finished = false;
};

}  // namespace nemar::medialib
