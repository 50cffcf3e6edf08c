// What next and previous do in the folder of the playing file (list 1), by repeat mode, as a
// plain decision the view carries out: play an item, restart the file, wrap round through an
// empty pass, or end playback.
#pragma once

namespace cinora {

// "Repeat" of the settings.
enum class RepeatMode : int { Folder = 0, RepeatFolder = 1, RepeatFile = 2, Once = 3 };

enum class StepAction {
    PlayIndex,    // play the item at index
    RestartFile,  // seek the loaded file to 0 and go on
    Wrap,         // close, current index -1, post the next-file message again (plays item 0)
    EndPlayback,  // nothing more plays
};

struct Step {
    StepAction action;
    int index = -1;
};

// current is list 1's current index, count its item count; userRequest is false for the
// automatic next at the end of a file.
Step NextStep(int current, int count, bool userRequest, RepeatMode mode);
Step PreviousStep(int current, int count);

}  // namespace cinora
