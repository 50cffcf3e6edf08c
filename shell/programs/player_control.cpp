// Which programs take which player command.
#include "programs/player_control.h"

#include "programs/launcher.h"
#include "shell_messages.h"

// Chooses the programs that take a player command and posts it to the first one with an open
// window, so the order of each list is its priority.
std::vector<Program> PlayerControlTargets(WPARAM command) {
    switch (command) {
        case kPlayerPrevious:
        case kPlayerNext:
            return {Program::kAudio, Program::kVideo, Program::kDmb, Program::kStudy};
        case kPlayerPlayPause:
            // The image viewer comes first, so while its window is open play/pause does not reach
            // an audio player running beside it.
            return {Program::kImage, Program::kAudio, Program::kVideo, Program::kDmb,
                    Program::kStudy};
        case kPlayerSeekBack:
        case kPlayerSeekForward:
            return {Program::kAudio, Program::kVideo, Program::kDmb, Program::kRecorder,
                    Program::kStudy};
        case kPlayerPause:
            return {Program::kAudio, Program::kVideo, Program::kStudy};
        default:
            return {};
    }
}

bool PostPlayerControl(WPARAM command) {
    for (Program program : PlayerControlTargets(command)) {
        const ProgramInfo& info = GetProgram(program);
        if (PostToWindow(info.windowClass, info.windowName, WM_PLAYER_CONTROL, command, 0))
            return true;
    }
    return false;
}
