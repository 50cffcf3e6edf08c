// The table of programs the shell knows and the compatibility rule between the players.
#include "programs/program_table.h"

#include <iterator>

namespace {

#define NEMAR_APP u"\\Program Files\\NemarApp\\"

// In the order of the Program enumeration.
const ProgramInfo kPrograms[] = {
    {NEMAR_APP u"cinora.exe", kVideoPlayerWindowClass, nullptr, CloseRequest::kRequestExit},
    {NEMAR_APP u"tunora.exe", kAudioPlayerWindowClass, nullptr, CloseRequest::kRequestExit},
    {NEMAR_APP u"lexiplay.exe", nullptr, kStudyPlayerWindowName, CloseRequest::kRequestExit},
    {NEMAR_APP u"NEMAR_DMBPLAYER.exe", kDmbPlayerWindowClass, nullptr, CloseRequest::kRequestExit},
    {NEMAR_APP u"voxcap.exe", kRecorderWindowClass, nullptr, CloseRequest::kDestroy},
    {NEMAR_APP u"pictora.exe", kImageViewerWindowClass, nullptr, CloseRequest::kRequestExit},
    {u"\\NAND\\Program Files\\MiconUpdate\\FTPUpdate.exe",
     u"MICON_103D16C7-D630-4361-BC18-0B078671918A", nullptr, CloseRequest::kClose},
    {NEMAR_APP u"leafread.exe", kTextViewerWindowClass, nullptr, CloseRequest::kRequestExit},
    {NEMAR_APP u"foldernav.exe", kFileBrowserWindowClass, nullptr, CloseRequest::kRequestExit},
    {NEMAR_APP u"swfdeck.exe", kContentPlayerWindowClass, nullptr, CloseRequest::kClose},
    {NEMAR_APP u"setdesk.exe", kSettingsWindowClass, nullptr, CloseRequest::kDestroy},
    {NEMAR_APP u"DATEBOOK.exe", kCalendarWindowClass, nullptr, CloseRequest::kRequestExit},
    {NEMAR_APP u"powerdown.exe", kPowerOffScreenWindowClass, kPowerOffScreenWindowName,
     CloseRequest::kRequestExit},
    {u"\\Windows\\tethermode.exe", kUsbScreenWindowClass, nullptr, CloseRequest::kNone},
    {NEMAR_APP u"portalfx.exe", nullptr, kMenuWindowName, CloseRequest::kDestroy},
    {NEMAR_APP u"NEMAR_BTNSND.exe", nullptr, kButtonSoundWindowName, CloseRequest::kDestroy},
    {NEMAR_APP u"NEMAR_SYSTEMTRAY.exe", u"NEMAR_SYSTEMTRAY", nullptr, CloseRequest::kDestroy},
    {NEMAR_APP u"NEMAR_WIFI_RESTORATION.exe", u"NEMAR_WIFI_RESTORATION",
     u"NEMAR_WIFI_RESTORATION", CloseRequest::kDestroy},
    {u"\\Windows\\NEMAR_ALARMPROC.exe", nullptr, nullptr, CloseRequest::kNone},
    {u"\\Windows\\MpgsAM.exe", u"Explore", u"\uBC14\uB85C\uAC00\uAE30", CloseRequest::kClose},
};
static_assert(std::size(kPrograms) == static_cast<size_t>(Program::kCount));

// Keys 6 and 7 name no process file: no process name can contain '<'.
const WCHAR* const kKeyNames[kCompatibilityKeys] = {
    u"cinora.exe", u"tunora.exe", u"lexiplay.exe", u"NEMAR_DMBPLAYER.exe",
    u"voxcap.exe", u"pictora.exe", u"<outside game>", u"<update program>",
};

// Row: the program starting; column: a program running. 1 = the running one is closed. The
// audio player may keep playing under the image viewer, and the image viewer under the audio
// player, the DMB player and the recorder; everything else excludes each other.
constexpr bool kCloseBeside[kCompatibilityKeys][6] = {
    //  video  audio  study  DMB    rec    image
    {false, true, true, true, true, true},    // 0 video
    {true, false, true, true, true, false},   // 1 audio
    {true, true, false, true, true, true},    // 2 study
    {true, true, true, false, true, false},   // 3 DMB
    {true, true, true, true, false, false},   // 4 recorder
    {true, false, true, false, false, false}, // 5 image
    {true, true, true, true, true, false},    // 6 outside game
    {true, true, true, true, true, false},    // 7 update program
};

}  // namespace

const ProgramInfo& GetProgram(Program program) {
    return kPrograms[static_cast<size_t>(program)];
}

HWND FindProgramWindow(Program program) {
    const ProgramInfo& info = GetProgram(program);
    if (!info.windowClass && !info.windowName)
        return nullptr;
    return FindWindowW(info.windowClass, info.windowName);
}

const WCHAR* CompatibilityKeyName(int key) {
    return key >= 0 && key < kCompatibilityKeys ? kKeyNames[key] : nullptr;
}

int FindCompatibilityKey(const WCHAR* name) {
    if (!name)
        return -1;
    for (int key = 0; key < kCompatibilityKeys; ++key)
        if (_wcsicmp(kKeyNames[key], name) == 0)
            return key;
    return -1;
}

bool MustCloseBeside(int starting, int running) {
    if (starting < 0 || starting >= kCompatibilityKeys || running < 0 || running >= 6)
        return false;
    return kCloseBeside[starting][running];
}

Program ProgramOfKey(int key) {
    static constexpr Program kKeyPrograms[6] = {Program::kVideo, Program::kAudio,
                                                Program::kStudy, Program::kDmb,
                                                Program::kRecorder, Program::kImage};
    return key >= 0 && key < 6 ? kKeyPrograms[key] : Program::kCount;
}
