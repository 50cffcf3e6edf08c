// The resume point beside a video: P + ".resume" holds FF FE and the UTF-16LE line
// "position|duration\n" in whole seconds. The view writes it when a file is left and deletes it
// when a file ends or is stopped; the list library reads it for list 1's items.
#pragma once

#include <windows.h>

#include <string>

namespace cinora {

std::u16string ResumePathOf(std::u16string_view videoPath);
// TRUE when the file was written.
BOOL WriteResumePoint(std::u16string_view videoPath, DWORD positionSeconds,
                      DWORD durationSeconds);
void DeleteResumePoint(std::u16string_view videoPath);

// The files that belong to a video and go with it: its resume point and the caption files
// of the same name without the extension (".smi", ".sami", ".srt") in the same folder.
std::u16string CaptionBaseOf(std::u16string_view videoPath);
void DeleteCompanionFiles(std::u16string_view videoPath);

}  // namespace cinora
