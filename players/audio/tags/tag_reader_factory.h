// Chooses the tag reader for a music file by its extension and runs it: the entry point the
// now-playing object uses to fill the media information record of the file it loads.
#pragma once

#include "tag_info.h"

#include <memory>

namespace tunora {

class ByteSource;
class TagReader;

// The reader for path's extension (compared without regard to case: MP3, MP2, WMA, ASF, WMV,
// OGG, FLAC, M4A, APE, MPC, TTA, WAV, WV), or null.
std::unique_ptr<TagReader> MakeTagReader(const WCHAR* path, TagInfo* info);

// Reads the tags of path's file, already open as source, into info: the file size, then the
// reader's texts, figures and pictures (any pictures the record held are freed first), then
// the four texts lose their trailing blanks. Returns the reader's result; false, with info
// untouched, when the file name has no extension, and false with only the file size filled
// when no reader takes the extension.
bool ReadTagInfo(const WCHAR* path, ByteSource& source, TagInfo* info);

// Opens the file at the device path for binary reading and reads its tags into info as
// ReadTagInfo does; false, with info untouched, when the name has no extension or the file
// cannot be opened.
bool CreateTagReader(const WCHAR* path, TagInfo* info);

}  // namespace tunora
