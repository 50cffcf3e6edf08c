// The value commands of the settings rows: each option's step, its range (wrapping or
// stopping at the ends), the registry write and what changes at once on the player, the
// caption control, the main screen or the system.
#include "video_settings_menu.h"

#include "video_settings_texts.h"

#include "engine/media_player.h"

#include "device/device_drivers.h"
#include "device/registry_helpers.h"

namespace {

// Invalidated as a whole after a change of caption face or weight, in addition to the refresh of
// the row itself.
constexpr RECT kListArea = {445, 28, 745, 448};
// The area a failed audio-track change repaints (the row and its arrows).
constexpr RECT kAudioTrackArea = {745, 188, 800, 318};

constexpr int kSpeedStep = 10;
// The same limits as in ValidateSettings. Keep the two in step, or a speed chosen here would be
// replaced by 100 at the next load.
constexpr DWORD kMinSpeed = 50;
constexpr DWORD kMaxSpeed = 200;
constexpr float kSyncStep = 0.5f;
constexpr float kSyncLimit = 600.0f;

// +1 for "up", -1 for "down", 0 for any other command.
int Direction(int cmd) {
    return cmd == kCmdValueUp ? 1 : cmd == kCmdValueDown ? -1 : 0;
}

// One step over first..last. A wrapping range continues at the other end; otherwise a step at
// an end does nothing. False when nothing changed.
bool Step(DWORD& value, int direction, DWORD first, DWORD last, bool wraps) {
    // A command without a direction, such as the reset, ends here, so callers can pass any command
    // through Direction without checking it first.
    if (direction == 0)
        return false;
    // The sum is made in a wider signed type because the value is unsigned: 0 with direction -1
    // has to give -1, which fails the range test, and not 4294967295.
    long long next = (long long)value + direction;
    if (next < (long long)first || next > (long long)last) {
        if (!wraps)
            return false;
        // With the range 0 to 3, a step up from 3 lands on 0 and a step down from 0 lands on 3.
        next = direction > 0 ? first : last;
    }
    value = DWORD(next);
    return true;
}

void Write(const WCHAR* name, DWORD value) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kVideoSettingsKey, name, value);
}

// The options whose command is a plain step of one stored value.
struct SteppedOption {
    int option;
    // A pointer to member, so that one constant table serves whichever menu object runs the
    // command.
    DWORD VideoSettingsMenu::*value;
    DWORD first;
    DWORD last;
    bool wraps;
    const WCHAR* name;
};

struct OptionHandler {
    int option;
    // The handler gets the raw command and not a direction, since ChangeCaptionSync also has to
    // recognise the reset.
    void (VideoSettingsMenu::*handle)(int cmd);
};

}  // namespace

// Being nested in the menu class, the tables can name its members even where these are private. An
// option belongs in just one of the two tables: OnValueCommand returns after a match in the first
// and would never reach its handler in the second.
struct VideoSettingsMenu::Steps {
    static constexpr SteppedOption kSteps[] = {
        {kOptRepeat, &VideoSettingsMenu::m_repeat, 0, 3, true, u"Repeat"},
        {kOptPrevNext, &VideoSettingsMenu::m_prevNext, 0, 7, false, u"PrevNext Button Action"},
        {kOptSeekSpeed, &VideoSettingsMenu::m_seekSpeed, 0, 5, false, u"Seek Speed"},
        {kOptHideMenu, &VideoSettingsMenu::m_hideMenu, 0, 2, false, u"Hide Menu"},
        {kOptCaptionColor, &VideoSettingsMenu::m_captionColor, 0, 7, true, u"Caption Color"},
        {kOptCaptionSize, &VideoSettingsMenu::m_captionSize, 0, 4, false, u"Caption Size"},
    };
    // The other options, each with its own handler of the command.
    static constexpr OptionHandler kHandlers[] = {
        {kOptPlaybackSpeed, &VideoSettingsMenu::StepPlaybackSpeed},
        {kOptFileResume, &VideoSettingsMenu::ToggleFileResume},
        {kOptAspectRatio, &VideoSettingsMenu::StepAspectRatioRow},
        {kOptBrightness, &VideoSettingsMenu::ChangeBrightness},
        {kOptAudioTrack, &VideoSettingsMenu::ChangeAudioTrack},
        {kOptStereo3D, &VideoSettingsMenu::ToggleStereo3D},
        {kOptCaption, &VideoSettingsMenu::ChangeCaption},
        {kOptCaptionFont, &VideoSettingsMenu::ChangeCaptionFont},
        {kOptCaptionBold, &VideoSettingsMenu::ChangeCaptionBold},
        {kOptCaptionTrack, &VideoSettingsMenu::ChangeCaptionTrack},
        {kOptCaptionSync, &VideoSettingsMenu::ChangeCaptionSync},
    };
};

// The selected row decides what a command does. The table of plain steps is searched first and the
// handlers after it; a row found in neither ignores the command.
void VideoSettingsMenu::OnValueCommand(int cmd) {
    const int direction = Direction(cmd);
    for (const SteppedOption& step : Steps::kSteps) {
        if (step.option != m_selected)
            continue;
        // A step refused at the end of a range leaves here, so nothing is written, applied or
        // repainted for it.
        if (!Step(this->*step.value, direction, step.first, step.last, step.wraps))
            return;
        Write(step.name, this->*step.value);
        // Runs after the member has its new value, because the colour and size are read back from
        // the members.
        SteppedValueChanged(step.option);
        RefreshRow(step.option, true);
        return;
    }
    for (const OptionHandler& handler : Steps::kHandlers)
        if (handler.option == m_selected)
            (this->*handler.handle)(cmd);
}

// What a plain step changes beyond its text.
void VideoSettingsMenu::SteppedValueChanged(int option) {
    CCaptionCtrl& captions = m_player.Captions();
    if (option == kOptCaptionColor) {
        captions.SetTextColor(GetCaptionColor());
    } else if (option == kOptCaptionSize) {
        captions.Font().SetSize(int(m_captionSize));
    } else {
        return;
    }
    // The new look shows at once on a paused picture, not only at the next caption.
    if (CaptionLoaded())
        RequestCaptionRedraw();
}

void VideoSettingsMenu::ChangePlaybackSpeed(int speed) {
    // A speed outside the limits is refused, not clamped. Both callers rely on this and pass their
    // result on unchecked: 50 less one step arrives as 40 and changes nothing.
    if (speed < int(kMinSpeed) || speed > int(kMaxSpeed))
        return;
    m_playbackSpeed = DWORD(speed);
    Write(u"Playback Speed", m_playbackSpeed);
    RefreshRow(kOptPlaybackSpeed, true);
    m_host.SetControlText(kControlSpeedText, GetSpeedText(), true);
    _Video::CDSHOWMediaControl& control = m_player.Control();
    // The value, the registry and the texts are already updated whatever the control answers; the
    // captions are realigned just when it accepts the new speed.
    if (control.SetPlaybackSpeed(m_playbackSpeed, false) && CaptionLoaded()) {
        // Seeking to where the picture is looks the caption lines up at the new rate.
        control.SeekToCurrent();
        RequestCaptionRedraw();
    }
}

// Moves up to the next multiple of 50 and starts again after the top: 70 goes to 100, 100 to 150,
// 150 to 200 and 200 to 50.
void VideoSettingsMenu::CyclePlaybackSpeed() {
    const int speed = int(m_playbackSpeed);
    int next = speed;
    if (speed >= 50 && speed <= 99)
        next = 100;
    else if (speed >= 100 && speed <= 149)
        next = 150;
    else if (speed >= 150 && speed <= 199)
        next = 200;
    else if (speed == 200)
        next = 50;
    ChangePlaybackSpeed(next);
}

void VideoSettingsMenu::StepPlaybackSpeed(int cmd) {
    // Steps start from the current speed, which need not be a multiple of ten. From 195 a step up
    // would give 205, so the speed stays at 195; a step down gives 185.
    if (const int direction = Direction(cmd))
        ChangePlaybackSpeed(int(m_playbackSpeed) + direction * kSpeedStep);
}

void VideoSettingsMenu::ToggleFileResume(int cmd) {
    if (Direction(cmd) == 0)
        return;
    // With two states, up and down do the same thing; the direction is tested just to leave out
    // other commands.
    m_fileResume = m_fileResume ? 0 : 1;
    Write(u"File Resume", DWORD(m_fileResume));
    RefreshRow(kOptFileResume, true);
    m_host.SetListResume(m_fileResume != 0);
}

void VideoSettingsMenu::StepAspectRatioRow(int cmd) {
    // Gives the command the signature the handler table needs; this route has no use for the text
    // that StepAspectRatio can hand back.
    StepAspectRatio(cmd, nullptr);
}

void VideoSettingsMenu::StepAspectRatio(int cmd, std::u16string* text) {
    // The range wraps, so up and down both lead to a change. For any other command the caller's
    // text is left untouched.
    if (!Step(m_aspectRatio, Direction(cmd), 0, 4, true))
        return;
    Write(u"Aspect Ratio", m_aspectRatio);
    RefreshRow(kOptAspectRatio, true);
    const std::u16string aspect = GetAspectText();
    m_host.SetControlText(kControlAspectText, aspect, !m_host.TvOutputActive());
    m_player.Control().SetAspectMode(int(m_aspectRatio));
    if (text)
        *text = aspect;
}

// The shell applies and stores the level; the player only announces it.
void VideoSettingsMenu::ChangeBrightness(int cmd) {
    // The range starts at 1 and stops at both ends, so a step down from 1 or up from 10 posts no
    // message.
    if (!Step(m_brightness, Direction(cmd), 1, 10, false))
        return;
    RefreshRow(kOptBrightness, true);
    m_host.PostToView(kMsgBroadcastBrightness, m_brightness, 0);
}

void VideoSettingsMenu::SetBrightnessValue(int level) {
    // Takes the level over and refreshes the row without posting the broadcast message, so a call
    // made in answer to a broadcast cannot set off another.
    m_brightness = DWORD(level);
    RefreshRow(kOptBrightness, true);
}

void VideoSettingsMenu::ChangeAudioTrack(int cmd) {
    const int direction = Direction(cmd);
    _Video::CDSHOWMediaControl& control = m_player.Control();
    const int count = control.AudioTrackCount();
    // With fewer than two tracks there is nothing to change to. Leaving here also keeps a count of
    // zero away from the remainder below.
    if (direction == 0 || count < 2)
        return;
    m_host.StopTouchRepeat();
    if (PlayingOrPaused()) {
        // Adding the count keeps the sum from going negative. With three tracks, down from track 0
        // gives (0 - 1 + 3) % 3 = 2, and up from track 2 gives (2 + 1 + 3) % 3 = 0.
        const int next = (control.CurrentAudioTrack() + direction + count) % count;
        if (!control.SetAudioTrack(unsigned(next))) {
            m_pressed = 0;
            m_host.Invalidate(kAudioTrackArea);
        }
    }
    // Runs whether or not the change succeeded. The choice of track is not written to the
    // registry, unlike the caption track.
    RefreshRow(kOptAudioTrack, true);
}

void VideoSettingsMenu::RefreshAudioTrackText() {
    RefreshRow(kOptAudioTrack, true);
}

void VideoSettingsMenu::ToggleStereo3D(int cmd) {
    if (Direction(cmd) == 0)
        return;
    m_stereo3D = m_stereo3D == 1 ? 0 : 1;
    Write(u"3D Stereo", m_stereo3D);
    RefreshRow(kOptStereo3D, true);
    m_host.SetControlText(kControlStereoText, GetStereo3DText(), true);
    // The same call ApplySettings makes at load, so a change made here takes effect without
    // waiting for the next start.
    videoplayer::NM_SetStereoWidening(m_stereo3D == 1);
}

void VideoSettingsMenu::ChangeCaption(int cmd) {
    if (Direction(cmd) == 0)
        return;
    m_caption = m_caption == 1 ? 0 : 1;
    Write(u"Caption", m_caption);
    RefreshRow(kOptCaption, true);
    if (m_caption == 1) {
        // Captions are enabled before their timer starts, and below the timer stops before they
        // are disabled, so neither sequence has the timer running over disabled captions.
        m_player.SetCaptionsEnabled(true);
        m_player.SetCaptionTimer(true);
        if (CaptionLoaded())
            RequestCaptionRedraw();
    } else {
        m_player.SetCaptionTimer(false);
        m_player.SetCaptionsEnabled(false);
        // The caption has to leave the picture, so the redraw is posted directly for a playing
        // file as well; RequestCaptionRedraw would act on a paused one alone.
        if (PlayingOrPaused())
            m_host.PostToView(kMsgRedrawPicture, 0, 0);
    }
}

void VideoSettingsMenu::ChangeCaptionFont(int cmd) {
    const int direction = Direction(cmd);
    const int count = int(m_fonts.size());
    // An empty font list ends here, before the count is used as a divisor.
    if (direction == 0 || count == 0)
        return;
    // An index below zero means the face in use is not in the list: up then starts at the first
    // entry and down at the last. Otherwise the index wraps; with five faces, down from 0 gives 4.
    int index = m_fontIndex < 0 ? (direction > 0 ? 0 : count - 1)
                                : (m_fontIndex + direction + count) % count;
    m_fontIndex = index;
    CaptionFont& font = m_player.Captions().Font();
    font.SetFace(m_fonts[index]);
    // The name is read back from the font object, the same source SaveSettings uses, so this write
    // and the one at exit agree.
    RegWriteString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"Caption Font Name",
                   font.GetFace().c_str());
    RefreshRow(kOptCaptionFont, true);
    InvalidateOnPage(kListArea);
    if (CaptionLoaded())
        RequestCaptionRedraw();
}

void VideoSettingsMenu::ChangeCaptionBold(int cmd) {
    if (Direction(cmd) == 0)
        return;
    CaptionFont& font = m_player.Captions().Font();
    // The font object holds the weight that SaveSettings writes at exit, and the member follows
    // it. Changing the member alone would be lost at the exit write.
    font.SetBold(font.GetBold() ? 0 : 1);
    m_captionBold = DWORD(font.GetBold());
    Write(u"Caption Font Bold", m_captionBold);
    RefreshRow(kOptCaptionBold, true);
    InvalidateOnPage(kListArea);
    if (CaptionLoaded())
        RequestCaptionRedraw();
}

void VideoSettingsMenu::ChangeCaptionTrack(int cmd) {
    if (m_player.Captions().TrackCount() < 2 || !PlayingOrPaused())
        return;
    // The value runs over the fixed range 0 to 3 that ValidateSettings also keeps, wrapping from 3
    // to 0; it does not depend on the number of tracks.
    if (!Step(m_captionTrack, Direction(cmd), 0, 3, true))
        return;
    Write(u"Caption Track", m_captionTrack);
    m_player.Captions().SelectTrack(int(m_captionTrack));
    RefreshRow(kOptCaptionTrack, true);
    if (CaptionLoaded())
        RequestCaptionRedraw();
}

void VideoSettingsMenu::RefreshCaptionTrackText() {
    CCaptionCtrl& captions = m_player.Captions();
    // The choice is taken from the registry, where ChangeCaptionTrack writes it at once, and
    // selected again on the caption control. Without a track, or with nothing playing or paused,
    // just the row is refreshed.
    if (captions.TrackCount() >= 1 && PlayingOrPaused()) {
        DWORD track = 0;
        RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"Caption Track", &track, 0);
        m_captionTrack = track;
        captions.SelectTrack(int(track));
    }
    RefreshRow(kOptCaptionTrack, true);
}

void VideoSettingsMenu::ChangeCaptionSync(int cmd) {
    // Worked out on a copy, so a command that changes nothing leaves the member and the registry
    // as they were.
    float sync = m_captionSync;
    // Reset goes to zero from any offset. Up and down move by half a second and are cut at the
    // limit: 599.8 goes to 600, and a further step up ends without a write.
    if (cmd == kCmdValueReset)
        sync = 0.0f;
    else if (cmd == kCmdValueUp && sync < kSyncLimit)
        sync = std::min(sync + kSyncStep, kSyncLimit);
    else if (cmd == kCmdValueDown && sync > -kSyncLimit)
        sync = std::max(sync - kSyncStep, -kSyncLimit);
    else
        return;
    m_captionSync = sync;
    RegWriteString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"Caption Sync",
                   FormatSyncSeconds(sync).c_str());
    RefreshRow(kOptCaptionSync, true);
    CCaptionCtrl& captions = m_player.Captions();
    captions.SetSync(sync);
    if (CaptionLoaded()) {
        // A new offset can make an earlier or a later line the current one, so the tracks are
        // repositioned at the present playing time. This comes before the redraw, which would
        // otherwise show the line that fitted the old offset.
        captions.SeekTracks(m_player.Control().GetPositionMs(), kSeekBothWays);
        RequestCaptionRedraw();
    }
}

void VideoSettingsMenu::RequestCaptionRedraw() {
    if (m_host.CurrentPage() != kSettingsPage ||
        m_player.Control().State() != media::MEDIA_PAUSED)
        return;
    // The cache is emptied before the message is posted, so that the redraw does not find a
    // caption kept in its old look.
    m_player.Captions().ResetCache();
    m_host.PostToView(kMsgRedrawPicture, 0, 0);
}
