// The value texts of the settings rows and of the view's information line.
#include "video_settings_texts.h"

#include "video_settings_menu.h"

#include "engine/media_player.h"

#include "device/string_helpers.h"

#include <iterator>

namespace {

// A seek step or a jump and how the row shows it: a seconds or a minutes pattern and the
// number it is formatted with.
struct Interval {
    int seconds;
    int textId;
    int shown;
};
// The stored value is the index. Value 3 is 60 seconds and is shown as 1 in the minutes pattern.
constexpr Interval kSeekSteps[] = {
    {10, kTextSecondsFormat, 10}, {20, kTextSecondsFormat, 20}, {30, kTextSecondsFormat, 30},
    {60, kTextMinutesFormat, 1},  {120, kTextMinutesFormat, 2}, {300, kTextMinutesFormat, 5},
};
// Value 0 is "previous / next file"; the jumps start at value 1.
constexpr Interval kJumps[] = {
    {5, kTextSecondsFormat, 5},  {10, kTextSecondsFormat, 10}, {20, kTextSecondsFormat, 20},
    {30, kTextSecondsFormat, 30}, {60, kTextMinutesFormat, 1},  {120, kTextMinutesFormat, 2},
    {300, kTextMinutesFormat, 5},
};

// A value past the table falls back to the first entry, 10 seconds.
const Interval& SeekStep(DWORD value) {
    return value < std::size(kSeekSteps) ? kSeekSteps[value] : kSeekSteps[0];
}

// Values are one-based: 1 gives 5 seconds and 7 gives 300. Zero and values above 7 also land on
// the first entry, so callers must handle 0, the file step, before they call.
const Interval& Jump(DWORD value) {
    return value >= 1 && value <= std::size(kJumps) ? kJumps[value - 1] : kJumps[0];
}

constexpr int kRepeatTexts[] = {165, 166, 167, 168};
constexpr int kSizeTexts[] = {115, 116, 117, 118, 119};
// "Aspect Ratio" 0 and 1 are written out; 2..4 are language strings.
constexpr int kAspectTexts[] = {0, 0, 173, 174, 129};
constexpr const WCHAR* kAspectNames[] = {u"4X3", u"16X9"};

}  // namespace

int SeekStepSeconds(DWORD value) {
    return SeekStep(value).seconds;
}

// The -1 cannot be confused with a jump, since the table's seconds are all positive.
int PrevNextJumpSeconds(DWORD value) {
    return value == 0 ? -1 : Jump(value).seconds;
}

// A missing string becomes an empty one. Building a std::u16string from null is undefined, and
// callers pass the result's c_str() on as a format pattern.
std::u16string VideoSettingsMenu::Str(int id) const {
    const WCHAR* text = m_host.String(id);
    return text ? text : u"";
}

// Values 0 and 1 return before the id table is read, so its two leading zeros are never looked up
// as string ids. A value of 5 or more gives an empty text.
std::u16string VideoSettingsMenu::GetAspectText() const {
    if (m_aspectRatio < 2)
        return kAspectNames[m_aspectRatio];
    return m_aspectRatio < std::size(kAspectTexts) ? Str(kAspectTexts[m_aspectRatio]) : u"";
}

std::u16string VideoSettingsMenu::GetStereo3DText() const {
    return Str(m_stereo3D == 1 ? kTextStereoOn : kTextStereoOff);
}

std::u16string VideoSettingsMenu::GetSpeedText() const {
    return FormatString(u"%d%%", int(m_playbackSpeed));
}

// Computes the text and stores nothing; RefreshRow and BuildValueTexts keep the result. The font
// face, bold and track rows read the player's current state, so they go stale when it changes
// unless they are refreshed.
std::u16string VideoSettingsMenu::ValueText(int option) const {
    auto interval = [this](const Interval& step) {
        return FormatString(Str(step.textId).c_str(), step.shown);
    };
    switch (option) {
    case kOptRepeat:
        return m_repeat < std::size(kRepeatTexts) ? Str(kRepeatTexts[m_repeat]) : u"";
    case kOptPlaybackSpeed:
        return GetSpeedText();
    case kOptPrevNext:
        return m_prevNext == 0 ? u"FILE" : interval(Jump(m_prevNext));
    case kOptSeekSpeed:
        return interval(SeekStep(m_seekSpeed));
    case kOptFileResume:
        return Str(m_fileResume ? kTextOn : kTextOff);
    case kOptAspectRatio:
        return GetAspectText();
    case kOptHideMenu:
        // The timeout is in milliseconds: 5000 is shown as 5 in the seconds pattern. Zero means
        // the menu is not hidden and reads as off.
        return m_hideMenu == 0 ? Str(kTextOff)
                               : FormatString(Str(kTextSecondsFormat).c_str(),
                                              GetHideMenuTimeout() / 1000);
    case kOptBrightness:
        return FormatString(u"%d", int(m_brightness));
    case kOptAudioTrack:
        return AudioTrackText();
    case kOptStereo3D:
        return GetStereo3DText();
    case kOptCaption:
        return Str(m_caption ? kTextOn : kTextOff);
    case kOptCaptionFont:
        return m_player.Captions().Font().GetFace();
    case kOptCaptionSize:
        return m_captionSize < std::size(kSizeTexts) ? Str(kSizeTexts[m_captionSize]) : u"";
    case kOptCaptionBold:
        // Asks the caption font, not m_captionBold, so a new setting must reach the font before
        // this text is rebuilt.
        return Str(m_player.Captions().Font().GetBold() ? kTextBold : kTextNormal);
    case kOptCaptionColor:
        return Str(GetColorName());
    case kOptCaptionTrack:
        return CaptionTrackRowText();
    case kOptCaptionSync:
        return FormatSyncSeconds(m_captionSync) + Str(kTextSyncSeconds);
    // The section headers end here with an empty value.
    default:
        return {};
    }
}

// Copies the texts to the visible rows but invalidates nothing; a caller that needs them on screen
// must ask for the repaint itself, as ReloadTexts does.
void VideoSettingsMenu::BuildValueTexts() {
    for (int option = 0; option < kOptionCount; ++option)
        m_options[option].valueText = ValueText(option);
    RefreshRows(false);
}

std::u16string VideoSettingsMenu::AudioTrackText() const {
    const _Video::CDSHOWMediaControl& control = m_player.Control();
    // Tracks count from 0 in the player and from 1 on screen: track 0 reads "Track #1". When
    // neither playing nor paused, the row reads as none.
    if (PlayingOrPaused() && control.AudioTrackCount() > 0)
        return FormatString(u"Track #%d", control.CurrentAudioTrack() + 1);
    return FormatString(u"%s", Str(kTextNone).c_str());
}

std::u16string VideoSettingsMenu::TrackName(int index) const {
    std::u16string name = m_player.Captions().GetTrackName(index);
    return name.empty() ? Str(kTextUnnamedLanguage) : name;
}

// One language shows its name (an unnamed SAMI class a text of its own, SRT "none"); two or
// more the choice between them.
std::u16string VideoSettingsMenu::CaptionTrackRowText() const {
    const CCaptionCtrl& captions = m_player.Captions();
    if (captions.TrackCount() == 0 || !PlayingOrPaused())
        return Str(kTextNone);
    // From here on there is exactly one track, so index 0 below is valid.
    if (captions.TrackCount() > 1)
        return GetCaptionTrackText();
    const std::u16string name = captions.GetTrackName(0);
    if (!name.empty())
        return name;
    return Str(captions.Type() == kCaptionTypeSami ? kTextUnnamedLanguage : kTextNone);
}

// Repeats the state and count tests because it is public and can be called without going through
// CaptionTrackRowText.
std::u16string VideoSettingsMenu::GetCaptionTrackText() const {
    if (m_player.Captions().TrackCount() < 2 || !PlayingOrPaused())
        return Str(kTextNone);
    // With tracks named A and B, value 0 gives A, 1 gives B, 2 gives A+B, and 3 or more gives B+A.
    // Only the first two tracks are named, even when there are more.
    switch (m_captionTrack) {
    case 0:
        return TrackName(0);
    case 1:
        return TrackName(1);
    case 2:
        return TrackName(0) + u"+" + TrackName(1);
    default:
        return TrackName(1) + u"+" + TrackName(0);
    }
}
