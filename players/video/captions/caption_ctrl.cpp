// The caption control: the file search beside a video, the tracks, the choice between two
// languages, and drawing through the painter with the control's font and colour.
#include "caption_ctrl.h"

#include "device/file_helpers.h"

namespace {

// Caption files are looked for in this order; the first that can be read is the one.
constexpr const WCHAR* kCaptionExtensions[] = {u".smi", u".sami", u".srt"};
constexpr DWORD kNotOpened = 0xFFFFFFFF;

}  // namespace

bool CCaptionCtrl::ReadCaptionFile(const WCHAR* videoPath, std::u16string& text) {
    Clear();
    if (!videoPath)
        return false;
    std::u16string base = videoPath;
    if (size_t dot = base.rfind(u'.'); dot != std::u16string::npos)
        base.erase(dot);
    for (const WCHAR* extension : kCaptionExtensions) {
        // The reader fails an empty file with a length of 0 and leaves the length alone when
        // the file does not open: only the latter goes on to the next name.
        DWORD length = kNotOpened;
        std::u16string read;
        const BOOL ok = ReadFileToUnicode((base + extension).c_str(), read, &length);
        if (!ok && length == kNotOpened)
            continue;
        if (length == 0 || read.empty()) {
            NKDbgPrintfW(u"CCaptionCtrl::ReadCaptionFile - Failed to ReadFileToUnicode => Read "
                         u"Length = 0\r\n");
            return false;
        }
        text = std::move(read);
        return true;
    }
    return false;
}

bool CCaptionCtrl::ParseCaption(const std::u16string& text) {
    if (!m_parser.Parse(text, *this)) {
        Clear();
        return false;
    }
    for (auto& track : m_tracks)
        track->Finalise(m_type, m_sync);
    return true;
}

bool CCaptionCtrl::Load(const WCHAR* videoPath) {
    std::u16string text;
    return ReadCaptionFile(videoPath, text) && ParseCaption(text);
}

void CCaptionCtrl::Clear() {
    m_tracks.clear();
    m_cachedFirst.clear();
    m_cachedSecond.clear();
}

int CCaptionCtrl::FindOrAddTrack(const std::u16string& name) {
    for (size_t i = 0; i < m_tracks.size(); ++i)
        if (m_tracks[i]->Name() == name)
            return int(i);
    m_tracks.push_back(std::make_unique<CaptionTrack>(name));
    return int(m_tracks.size() - 1);
}

bool CCaptionCtrl::AddCue(int index, CaptionCue cue) {
    if (index < 0 || index >= TrackCount())
        return false;
    m_tracks[index]->AddCue(std::move(cue));
    return true;
}

std::u16string CCaptionCtrl::GetTrackName(int index) const {
    const CaptionTrack* track = Track(index);
    return track ? track->Name() : std::u16string();
}

const CaptionTrack* CCaptionCtrl::Track(int index) const {
    return index >= 0 && index < TrackCount() ? m_tracks[index].get() : nullptr;
}

void CCaptionCtrl::SelectTrack(int selection) {
    m_selection = selection;
    m_cachedFirst.clear();
    m_cachedSecond.clear();
}

void CCaptionCtrl::SetSync(float seconds) {
    m_sync = seconds;
    for (auto& track : m_tracks)
        track->SetSync(seconds);
}

void CCaptionCtrl::ResetCache() {
    m_cachedFirst.clear();
    m_cachedSecond.clear();
    for (auto& track : m_tracks)
        track->ForgetShown();
}

void CCaptionCtrl::SeekTracks(int timeMs, int mode) {
    for (auto& track : m_tracks)
        track->Seek(timeMs, mode);
}

bool CCaptionCtrl::GetCaptionText(int timeMs, std::u16string& text) {
    if (m_tracks.empty())
        return false;
    if (m_tracks.size() == 1 || m_selection == 0)
        return m_tracks[0]->GetTextAt(timeMs, text);
    if (m_selection == 1)
        return m_tracks[1]->GetTextAt(timeMs, text);
    // Both languages: a track that did not change keeps its last text on screen.
    const bool firstChanged = m_tracks[0]->GetTextAt(timeMs, m_cachedFirst);
    const bool secondChanged = m_tracks[1]->GetTextAt(timeMs, m_cachedSecond);
    if (!firstChanged && !secondChanged)
        return false;
    text = m_selection == 2 ? m_cachedFirst + u"\t" + m_cachedSecond
                            : m_cachedSecond + u"\t" + m_cachedFirst;
    return true;
}

void CCaptionCtrl::Draw(HWND window, HDC targetDc, HDC memoryDc, const RECT& rect,
                        const std::u16string& text, int captionFont, bool overlay) {
    CaptionDrawRequest request;
    request.window = window;
    request.targetDc = targetDc;
    request.memoryDc = memoryDc;
    request.rect = rect;
    request.font = m_font.GetFont(captionFont);
    request.fontHeight = captionFont == 1 ? m_font.GetPixelHeight() : kSmallCaptionHeight;
    request.colour = m_colour;
    request.overlay = overlay;
    m_painter.Draw(request, text);
}
