// The play-queue file AUDIO_DPL.dat: the user's play list (list 2 of the list provider) kept
// across runs. UTF-16LE with FF FE, one line "folder|path|" and LF per item; only the path is
// read back. Written through a temporary file that replaces the old one, so a write cut short
// leaves the previous list whole.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

class NMListProvider;
struct NMListItem;

namespace tunora {

class AudioSettings;

inline constexpr WCHAR kPlayQueueFile[] = u"\\NAND\\Program Files\\NemarApp\\Data\\AUDIO_DPL.dat";

// Cuts line at every "|" (empty pieces between two "|" count, an empty piece after the last
// does not). TRUE when the first two pieces are both non-empty; further pieces are ignored.
BOOL ParseDplLine(std::u16string_view line, std::u16string* folder, std::u16string* path);

// The folder field written for an item: its path cut where the display name first occurs.
// An empty display name, one found only at the start of the path or not at all gives the
// path's folder (up to its last backslash), so the line is read back at the next start.
std::u16string DplFolderField(const NMListItem& item);

// 1 when the file does not exist (text empty) or was read with content; 0 when it is empty or
// cannot be read. A file without FF FE is read through the ANSI code page; the mark is dropped.
int LoadPlayListFile(const WCHAR* path, std::u16string* text);

// Writes the file from list 2; FALSE (and the old file kept) when the write fails.
BOOL WriteDynamicPlaylist(NMListProvider* lists, const WCHAR* path = kPlayQueueFile);

// Fills list 2 from the file and, with boundary 3, list 0 from list 2 (shuffled with shuffle
// on). 1 on success or a missing file; 0 when the file cannot be read or, with boundary 3,
// list 2 stays empty.
int ReadDynamicPlaylist(NMListProvider* lists, const AudioSettings& settings,
                        const WCHAR* path = kPlayQueueFile);

}  // namespace tunora
