// The settings values: loading with their defaults, the ranges they are brought into, what
// they steer at start, the exit write, and the texts the rows and the information line show.
#include "video_settings_menu.h"

#include "video_settings_texts.h"

#include "engine/media_player.h"

#include "device/device_drivers.h"
#include "device/registry_helpers.h"

#include <charconv>

namespace {

// Just the brightness is read from this key. SaveSettings writes nothing here, as the shell is the
// one that stores the level.
const WCHAR kDisplayKey[] = u"NEMAR\\CONFIG\\DISPLAY";

// "Caption Sync" is kept within ten minutes either way.
constexpr float kSyncLimitSeconds = 600.0f;

// Caption colours by index, and the menu text of each.
struct CaptionColour {
    COLORREF colour;
    int textId;
};
// The position in this table is the stored "Caption Color", so reordering entries would change the
// colour of existing settings. The text ids are listed one by one because they have a gap: 122 is
// followed by 124.
constexpr CaptionColour kCaptionColours[] = {
    {RGB(0xFF, 0xFF, 0xFF), 120}, {RGB(0xF5, 0x98, 0x9D), 121}, {RGB(0xD9, 0xA5, 0xFD), 122},
    {RGB(0x9A, 0xD2, 0xE6), 124}, {RGB(0x8C, 0xC8, 0x3C), 125}, {RGB(0xF0, 0xD7, 0x46), 126},
    {RGB(0xC1, 0xC1, 0xC1), 127}, {RGB(0x00, 0x00, 0x00), 128},
};
// Follows the table by itself, but the highest index 7 is also written out in ValidateSettings and
// in the step table of the commands; a new colour needs all three to agree.
constexpr DWORD kColourCount = sizeof kCaptionColours / sizeof kCaptionColours[0];

// Used for its side effect too: a missing value is created with the default, which is how a first
// start fills the key.
DWORD ReadDword(const WCHAR* name, DWORD defaultValue, const WCHAR* key = kVideoSettingsKey) {
    DWORD value = defaultValue;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, key, name, &value, defaultValue);
    return value;
}

void WriteDword(const WCHAR* name, DWORD value) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kVideoSettingsKey, name, value);
}

void WriteString(const WCHAR* name, const std::u16string& text) {
    RegWriteString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, name, text.c_str());
}

std::u16string ReadString(const WCHAR* name, const WCHAR* defaultText) {
    return RegReadString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, name, defaultText);
}

// A decimal number in the ANSI form of the text, read as far as it goes ('.' as the point,
// whatever the locale); 0 when it does not start with one.
float ParseSeconds(const std::u16string& text) {
    std::string ansi;
    // Characters outside ASCII become question marks, which no number contains, so parsing stops
    // at them.
    for (WCHAR c : text)
        ansi += c < 0x80 ? char(c) : '?';
    size_t begin = ansi.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return 0.0f;
    // std::from_chars takes a minus sign but not a plus, so a plus has to be skipped by hand.
    if (ansi[begin] == '+')
        ++begin;
    float value = 0.0f;
    auto result = std::from_chars(ansi.data() + begin, ansi.data() + ansi.size(), value);
    // Text after the number is no error, so " +1.5x" gives 1.5. No number at all, or one too large
    // for a float, gives 0.
    return result.ec == std::errc() ? value : 0.0f;
}

std::u16string FolderOf(const std::u16string& path) {
    const size_t slash = path.rfind(u'\\');
    // The backslash stays in the result: "\NAND\b.mp4" gives "\NAND\". A path without one gives an
    // empty folder.
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

}  // namespace

std::u16string FormatSyncSeconds(float seconds) {
    char buffer[32];
    // Fixed notation with one decimal, independent of the locale, is the form ParseSeconds reads
    // back. Offsets within the limit need at most six characters, as in "-600.0", so the buffer
    // has room to spare. The end comes from the result pointer because no terminator is written.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds,
                                std::chars_format::fixed, 1);
    return std::u16string(buffer, result.ptr);
}

// Values are read first, then corrected, then applied, and the row texts are built last. The font
// list has to be filled by EnumerateFonts beforehand, or FindFont finds no face and the default is
// used.
void VideoSettingsMenu::LoadSettings() {
    m_repeat = ReadDword(u"Repeat", 0);
    m_aspectRatio = ReadDword(u"Aspect Ratio", 2);
    m_playbackSpeed = ReadDword(u"Playback Speed", 100);
    m_fileResume = ReadDword(u"File Resume", 1);
    m_caption = ReadDword(u"Caption", 1);

    CaptionFont& font = m_player.Captions().Font();
    const std::u16string defaultFace = CaptionFont::DefaultFace(m_language);
    std::u16string face = ReadString(u"Caption Font Name", defaultFace.c_str());
    m_captionBold = ReadDword(u"Caption Font Bold", 1);
    // The weight is corrected here and not in ValidateSettings, which has no check for it.
    if (m_captionBold > 1)
        m_captionBold = 1;
    if (face.empty())
        face = defaultFace;
    m_fontIndex = FindFont(face);
    // The face is not installed, so the language's default takes its place. If that is missing as
    // well, the index stays at -1, and ChangeCaptionFont then starts from an end of the list.
    if (m_fontIndex < 0) {
        face = defaultFace;
        m_fontIndex = FindFont(face);
    }

    m_captionSize = ReadDword(u"Caption Size", 1);
    m_captionSync = ParseSeconds(ReadString(u"Caption Sync", u"0.0"));

    m_captionColor = ReadDword(u"Caption Color", 0);
    m_captionTrack = ReadDword(u"Caption Track", 0);
    m_stereo3D = ReadDword(u"3D Stereo", 0);
    m_seekSpeed = ReadDword(u"Seek Speed", 0);
    m_prevNext = ReadDword(u"PrevNext Button Action", 0);
    m_hideMenu = ReadDword(u"Hide Menu", 1);
    m_brightness = ReadDword(u"LCD Brightness", 8, kDisplayKey);

    m_lastFolder = ReadString(u"Current Dir Path", kDefaultVideoFolder);
    m_lastFile = ReadString(u"Current File Path", kDefaultVideoFolder);
    if (m_lastFolder.empty())
        m_lastFolder = kDefaultVideoFolder;
    if (m_lastFile.empty())
        m_lastFile = kDefaultVideoFolder;

    const DWORD startPos = ReadDword(u"Start Pos", 0);
    const DWORD totalTime = ReadDword(u"Total Time", 0);
    // Handed to the host so that SaveSettings can fetch the pair again if nothing is played: 62 of
    // 300 read now is 62 of 300 written at exit.
    m_host.StoreLastExitPosition(startPos, totalTime);
    // On a fresh key the stored "file" is the default folder. The total of zero that goes with it
    // keeps this folder from being given to the player as a file.
    if (totalTime != 0 && !m_lastFile.empty())
        m_player.SetFilePath(m_lastFile.c_str());

    // Read so that the values exist; nothing uses them.
    ReadDword(u"Multi Audio Total", 0);
    ReadDword(u"Multi Audio", 0);

    // Has to come before the font is built and the values are applied, since both take the members
    // as they stand.
    ValidateSettings();
    font.Build(face, int(m_captionBold), int(m_captionSize), true);
    ApplySettings();
    BuildValueTexts();
}

// A value out of range is replaced by its default and not by the nearest limit. The numbers are
// unsigned, so an upper limit is enough where the range starts at zero. Seek speed and button
// action have no check here; their step functions give a fallback for values outside their tables.
void VideoSettingsMenu::ValidateSettings() {
    if (m_repeat > 3)
        m_repeat = 0;
    if (m_aspectRatio > 4)
        m_aspectRatio = 2;
    if (m_playbackSpeed < 50 || m_playbackSpeed > 200)
        m_playbackSpeed = 100;
    if (m_fileResume != 0 && m_fileResume != 1)
        m_fileResume = 1;
    if (m_caption > 1)
        m_caption = 1;
    if (m_captionSize > 4)
        m_captionSize = 1;
    // A NaN read from the registry fails both comparisons: it is out of range too.
    if (!(m_captionSync >= -kSyncLimitSeconds && m_captionSync <= kSyncLimitSeconds))
        m_captionSync = 0.0f;
    if (m_captionColor > 7)
        m_captionColor = 0;
    if (m_captionTrack > 3)
        m_captionTrack = 0;
    if (m_stereo3D > 1)
        m_stereo3D = 0;
    if (m_hideMenu > 2)
        m_hideMenu = 1;
}

// Step 9 of the load: what the values steer from the start.
void VideoSettingsMenu::ApplySettings() {
    CCaptionCtrl& captions = m_player.Captions();
    m_player.SetCaptionsEnabled(m_caption == 1);
    captions.SetTextColor(GetCaptionColor());
    // Selecting the track and setting the offset here gives the caption control the corrected
    // values, not the ones stored in the registry.
    captions.SelectTrack(int(m_captionTrack));
    captions.SetSync(m_captionSync);
    m_player.Control().SetAspectMode(int(m_aspectRatio));
    m_player.Control().SetPlaybackSpeed(m_playbackSpeed, true);
    videoplayer::NM_SetStereoWidening(m_stereo3D == 1);
}

void VideoSettingsMenu::SaveSettings() {
    // Face and weight come from the font object and not from the values read, so a substitute for
    // a face that is not installed is what gets saved.
    const CaptionFont& font = m_player.Captions().Font();
    WriteDword(u"Repeat", m_repeat);
    WriteDword(u"Aspect Ratio", m_aspectRatio);
    WriteDword(u"Playback Speed", m_playbackSpeed);
    WriteDword(u"File Resume", m_fileResume);
    WriteDword(u"Caption", m_caption);
    WriteString(u"Caption Font Name", font.GetFace());
    WriteDword(u"Caption Font Bold", DWORD(font.GetBold()));
    WriteDword(u"Caption Size", m_captionSize);
    WriteString(u"Caption Sync", FormatSyncSeconds(m_captionSync));
    WriteDword(u"Caption Color", m_captionColor);
    WriteDword(u"Caption Track", m_captionTrack);
    WriteDword(u"3D Stereo", m_stereo3D);
    WriteDword(u"Seek Speed", m_seekSpeed);
    WriteDword(u"PrevNext Button Action", m_prevNext);
    WriteDword(u"Hide Menu", m_hideMenu);
    // The path is the player's present one, not the one read at start. If the player never got a
    // file, both path values are written empty.
    const std::u16string path = m_player.FilePath();
    WriteString(u"Current Dir Path", FolderOf(path));
    WriteString(u"Current File Path", path);

    DWORD startPos = 0;
    DWORD totalTime = 0;
    _Video::CDSHOWMediaControl& control = m_player.Control();
    // The live position counts just for a seekable file that is playing or paused; otherwise the
    // pair kept by the host is used.
    if (PlayingOrPaused() && control.IsSeekable()) {
        // A negative answer has to be cut to zero before the cast: -1 would otherwise be stored as
        // 4294967295.
        startPos = DWORD(std::max(0, control.GetPosition()));
        totalTime = DWORD(std::max(0, control.GetDuration()));
    } else {
        // The application state clears these when playback stops or another file opens, so
        // a new file is never saved with the position of the one played before.
        m_host.GetLastExitPosition(&startPos, &totalTime);
        if (totalTime == 0)
            startPos = 0;
    }
    WriteDword(u"Start Pos", startPos);
    WriteDword(u"Total Time", totalTime);
}

bool VideoSettingsMenu::PlayingOrPaused() const {
    // A stopped player does not count, so callers do not change tracks or take a position from it.
    const int state = m_player.Control().State();
    return state == media::MEDIA_PLAYING || state == media::MEDIA_PAUSED;
}

bool VideoSettingsMenu::CaptionLoaded() const {
    return m_player.Captions().Loaded();
}

int VideoSettingsMenu::GetSeekStep() const {
    return SeekStepSeconds(m_seekSpeed);
}

int VideoSettingsMenu::GetPrevNextStep() const {
    return PrevNextJumpSeconds(m_prevNext);
}

COLORREF VideoSettingsMenu::GetCaptionColor() const {
    // The index is checked here as well, so a colour can be asked for before ValidateSettings has
    // run; an index outside the table gives white.
    return m_captionColor < kColourCount ? kCaptionColours[m_captionColor].colour
                                         : RGB(0xFF, 0xFF, 0xFF);
}

int VideoSettingsMenu::GetColorName() const {
    // Falls back to the first entry, the text that belongs to the white GetCaptionColor returns in
    // the same case.
    return m_captionColor < kColourCount ? kCaptionColours[m_captionColor].textId
                                         : kCaptionColours[0].textId;
}

int VideoSettingsMenu::GetHideMenuTimeout() const {
    // 0 gives 0, 2 gives 10000, and anything else gives 5000, the result of the default setting 1.
    return m_hideMenu == 0 ? 0 : m_hideMenu == 2 ? 10000 : 5000;
}
