/*
 * Builds the names of the files that accompany a video and writes or deletes them. The resume
 * file's name is the full video path plus a suffix, while caption names replace the extension, so
 * DeleteCompanionFiles needs both ways of naming. The video itself is left alone.
 */
#include "resume_point.h"

#include "device/file_helpers.h"
#include "device/string_helpers.h"

namespace cinora {

std::u16string ResumePathOf(std::u16string_view videoPath) {
    std::u16string path(videoPath);
    path += u".resume";
    return path;
}

BOOL WriteResumePoint(std::u16string_view videoPath, DWORD positionSeconds,
                      DWORD durationSeconds) {
    const std::u16string line = FormatString(u"%lu|%lu\n", positionSeconds, durationSeconds);
    // The size is in bytes: "75|3600\n" has 8 characters and gives 16.
    return WriteUnicodeFile(ResumePathOf(videoPath).c_str(), line.data(),
                            static_cast<DWORD>(line.size() * sizeof(WCHAR)));
}

namespace {
void DeleteIfThere(const std::u16string& path) {
    if (FileExists(path.c_str()))
        DeleteFileW(path.c_str());
}
}  // namespace

void DeleteResumePoint(std::u16string_view videoPath) { DeleteIfThere(ResumePathOf(videoPath)); }

std::u16string CaptionBaseOf(std::u16string_view videoPath) {
    // The extension is cut from the file name only: a dot in a folder name ("\NAND\a.b\clip")
    // must not lead the caption names into another folder.
    const size_t slash = videoPath.rfind(u'\\');
    const size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
    const size_t dot = videoPath.rfind(u'.');
    // For "\NAND\a.b\clip" the dot is at 7 and the name starts at 10, so the whole path is
    // returned.
    if (dot == std::u16string_view::npos || dot < nameStart)
        return std::u16string(videoPath);
    return std::u16string(videoPath.substr(0, dot));
}

void DeleteCompanionFiles(std::u16string_view videoPath) {
    DeleteResumePoint(videoPath);
    const std::u16string base = CaptionBaseOf(videoPath);
    for (const char16_t* extension : {u".smi", u".sami", u".srt"})
        DeleteIfThere(base + extension);
}

}  // namespace cinora
