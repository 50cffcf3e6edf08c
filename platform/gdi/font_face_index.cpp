// The font faces' index file (see font_face_index.h). One line a face:
//   path TAB size TAB mtime-ns TAB index TAB flags TAB family
// where flags holds 'b', 'i' and 'm' for bold, italic and fixed pitch (or '-'), and a file with
// no scalable face has one line with index -1 and an empty family.
#include "font_face_index.h"

#include "font_catalog.h"

#include <nemar/utf.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace nemar::gdi {

namespace {

// Turns font files into lists of scalable faces and keeps those lists as tab-separated text.
// ReadFontFileFaces does the slow work of opening each face through FreeType, and StampOf takes
// the size and time that tie its result to one state of the file. WriteFaceIndex flattens the
// entries to one line a face, and ReadFaceIndex groups neighbouring lines back into files. No
// function here compares a stored stamp with the file on disk, so the caller has to do that before
// using an entry. A change to the line format needs a new header text, or older index files would
// be read by the new rules.
constexpr std::string_view kHeader = "nemar-font-faces 1";

// Cuts at the first five tabs and leaves the rest, possibly empty, as the sixth field. The fields
// are views into `line`, so they hold only while its text is unchanged.
bool SplitFields(std::string_view line, std::string_view (&fields)[6]) {
    for (int i = 0; i < 5; ++i) {
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return false;
        fields[i] = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    fields[5] = line;
    return true;
}

// The whole text must be the number: "12x", an empty field and a value too large for the type all
// fail.
template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A text that cannot stand in a field of the index (the file would not read back).
bool Unwritable(std::string_view text) {
    return text.find_first_of("\t\n\r") != std::string_view::npos;
}

}  // namespace

bool StampOf(const std::string& path, FontFileStamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    // One nanosecond count from both parts: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
    return true;
}

std::vector<FaceInfo> ReadFontFileFaces(const std::string& path) {
    std::vector<FaceInfo> faces;
    FT_Library library = FreeTypeLibrary();
    if (!library)
        return faces;
    FT_Face probe = nullptr;
    // Index -1 asks FreeType only for the number of faces, which bounds the loop below.
    if (FT_New_Face(library, path.c_str(), -1, &probe) != 0)
        return faces;
    long count = probe->num_faces;
    FT_Done_Face(probe);
    for (long index = 0; index < count; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), index, &face) != 0)
            continue;
        // Faces passed over here leave gaps in the list, so `info.index` keeps FreeType's own
        // number and not the position in `faces`.
        if (face->family_name && FT_IS_SCALABLE(face)) {
            FaceInfo info;
            info.path = path;
            info.index = index;
            info.family = Utf8ToUtf16(face->family_name);
            info.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
            info.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
            // A family with "Mono" in its name counts as fixed pitch even when the font does not
            // set the flag.
            info.fixedPitch =
                FT_IS_FIXED_WIDTH(face) || info.family.find(u"Mono") != std::u16string::npos;
            faces.push_back(std::move(info));
        }
        // The family name belongs to the face, so it has to be copied before this call.
        FT_Done_Face(face);
    }
    return faces;
}

std::vector<IndexedFontFile> ReadFaceIndex(const std::string& indexPath) {
    std::ifstream in(indexPath, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != kHeader)
        return {};
    std::vector<IndexedFontFile> files;
    while (std::getline(in, line)) {
        std::string_view fields[6];
        FontFileStamp stamp;
        long index = 0;
        // One bad line discards the entries already read too, so the caller gets the full list or
        // an empty one.
        if (!SplitFields(line, fields) || fields[0].empty() ||
            !ParseNumber(fields[1], stamp.size) || !ParseNumber(fields[2], stamp.modifiedNs) ||
            !ParseNumber(fields[3], index) || index < -1)
            return {};
        // Lines of one file must stand together: a new entry starts whenever the path or stamp
        // differs from the line before.
        if (files.empty() || files.back().path != fields[0] || files.back().stamp != stamp)
            files.push_back(IndexedFontFile{std::string(fields[0]), stamp, {}});
        // The entry made above stays with no faces, which records that the file was read and held
        // none.
        if (index < 0)
            continue;
        FaceInfo face;
        face.path = files.back().path;
        face.index = index;
        face.family = Utf8ToUtf16(fields[5]);
        face.bold = fields[4].find('b') != std::string_view::npos;
        face.italic = fields[4].find('i') != std::string_view::npos;
        face.fixedPitch = fields[4].find('m') != std::string_view::npos;
        files.back().faces.push_back(std::move(face));
    }
    return files;
}

bool WriteFaceIndex(const std::string& indexPath, const std::vector<IndexedFontFile>& files) {
    std::ostringstream out;
    out << kHeader << '\n';
    for (const IndexedFontFile& file : files) {
        // A path that cannot be written leaves out just its own file, while such a family name
        // below fails the whole write before any file is touched.
        if (Unwritable(file.path))
            continue;
        const std::string prefix = file.path + '\t' + std::to_string(file.stamp.size) + '\t' +
                                   std::to_string(file.stamp.modifiedNs) + '\t';
        if (file.faces.empty())
            out << prefix << "-1\t-\t\n";
        for (const FaceInfo& face : file.faces) {
            std::string family = Utf16ToUtf8(face.family);
            if (Unwritable(family))
                return false;
            std::string flags;
            if (face.bold)
                flags += 'b';
            if (face.italic)
                flags += 'i';
            if (face.fixedPitch)
                flags += 'm';
            out << prefix << face.index << '\t' << (flags.empty() ? "-" : flags) << '\t' << family
                << '\n';
        }
    }
    // The process id keeps two processes from writing the same temporary file, and staying in the
    // index's folder lets the rename work within one file system.
    const std::string temporary = indexPath + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        // Flushing here brings out write errors, such as a full disk, before the rename can
        // replace a good index.
        if (!file || !(file << out.str()) || !file.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), indexPath.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace nemar::gdi
