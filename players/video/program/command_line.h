// What the video player is asked to open when it starts or while it runs: the path of the
// shell's "/AUTOPLAY /FN:" switch on the command line, and the path of a WM_COPYDATA block.
// Both are outside input and are cut to what was really sent.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace cinora {

// The path after "/AUTOPLAY /FN:" anywhere in the line, without its quotes when it is quoted;
// none when the switch is absent (a line that is only the switch gives an empty path).
std::optional<std::u16string> PendingPathFromCommandLine(std::u16string_view line);

// The path of a COPYDATA_OPEN_FILE block: the characters within cbData, at most MAX_PATH,
// up to the first NUL. None for any other dwData or a block without data.
std::optional<std::u16string> PendingPathFromCopyData(const COPYDATASTRUCT& data);

}  // namespace cinora
