// Files handed to the shell by a second start: the path arrives by WM_COPYDATA, waits on the
// shell's own queue as WM_OPEN_FILE, and is then given to the running player or viewer (by
// WM_COPYDATA) or to the one the shell starts (on its command line).
//
// WM_OPEN_FILE has the same number as the public COPYDATA_OPEN_FILE, so any program can post
// it. Its lParam is therefore never a pointer: it is a token of a path this shell stored, and a
// token the shell did not hand out is ignored.
#pragma once

#include "device/program_messages.h"

#include <windows.h>

#include <optional>
#include <string>

// The path of a COPYDATA_OPEN_FILE block: the characters before the first NUL within the
// sender's data size. None when the block is empty, has no terminator within 260 characters,
// or holds a double quote (which would end the quoted path of a command line early).
std::optional<std::u16string> CopyDataPath(const COPYDATASTRUCT* copyData);

// WM_COPYDATA at the shell: 1 when the path was taken and WM_OPEN_FILE posted, else 0.
LRESULT OnCopyData(HWND window, WPARAM kind, const COPYDATASTRUCT* copyData);
// WM_OPEN_FILE at the shell: opens the stored path of the token, if it is one of ours.
void OnOpenFile(WPARAM kind, LPARAM token);
// Opens the path in the player or viewer of the kind (0 audio, 1 video, 2 text, 3 image).
void OpenFileInPlayer(WPARAM kind, const std::u16string& path);
// Forgets every stored path (the shell window is going).
void ForgetPendingFiles();
