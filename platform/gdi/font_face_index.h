// The faces each font file holds, kept between processes in a small text file of the device's
// run folder: every program that draws text needs the family names of all installed faces,
// and learning them opens every face of every file (the CJK collections hold ten each), which
// cost each program tens of milliseconds at its start. A file's entry counts only while the
// file keeps the size and modification time it had when it was read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nemar::gdi {

struct FaceInfo;

// One font file as it was when its faces were read.
struct FontFileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FontFileStamp&) const = default;
};

// The stamp of a file now; nullopt-like `false` when it cannot be read.
bool StampOf(const std::string& path, FontFileStamp& stamp);

struct IndexedFontFile {
    std::string path;
    FontFileStamp stamp;
    std::vector<FaceInfo> faces;  // scalable faces only; none for a file that is no font
};

// The scalable faces of a font file as FreeType reads them (opening every face); none when it
// is no font.
std::vector<FaceInfo> ReadFontFileFaces(const std::string& path);

// The index file's entries; empty when it is missing or not wholly readable (a damaged index
// is read again from the fonts, never half-trusted).
std::vector<IndexedFontFile> ReadFaceIndex(const std::string& indexPath);
// Writes the entries through a temporary file and a rename, so a reader sees the old index or
// the new one whole. False when it cannot be written (a read-only root keeps working).
bool WriteFaceIndex(const std::string& indexPath, const std::vector<IndexedFontFile>& files);

}  // namespace nemar::gdi
