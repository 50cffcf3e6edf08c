// The extension table of the tag readers and the reading sequence around a reader.
#include "tag_reader_factory.h"

#include "ape_tag_reader.h"
#include "asf_tag_reader.h"
#include "byte_source.h"
#include "flac_tag_reader.h"
#include "ogg_tag_reader.h"
#include "m4a_tag_reader.h"
#include "mpc_tag_reader.h"
#include "mpeg_tag_reader.h"
#include "tag_reader.h"
#include "tta_tag_reader.h"
#include "wav_tag_reader.h"
#include "wavpack_tag_reader.h"

namespace tunora {
namespace {

// Finds the reader for a path's extension and runs it over the caller's record. CreateTagReader
// opens the file and passes it to ReadTagInfo, which stores the size, frees old pictures, gets a
// reader from MakeTagReader, runs it, takes over its pictures and trims the texts. Make gives the
// reader classes one common function signature, so the table can hold plain function pointers.
template <class Reader>
std::unique_ptr<TagReader> Make(TagInfo* info) {
    return std::make_unique<Reader>(info);
}

struct ReaderByExtension {
    const WCHAR* extension;  // upper case
    std::unique_ptr<TagReader> (*make)(TagInfo*);
};
const ReaderByExtension kReaders[] = {
    {u"MP3", Make<MpegTagReader>},
    {u"MP2", Make<MpegTagReader>},
    {u"WMA", Make<WmaTagReader>},
    {u"ASF", Make<WmaTagReader>},
    {u"WMV", Make<WmaTagReader>},
    {u"M4A", Make<M4aTagReader>},
    {u"OGG", Make<OggTagReader>},
    {u"FLAC", Make<FlacTagReader>},
    {u"APE", Make<ApeTagReader>},
    {u"MPC", Make<MpcTagReader>},
    {u"TTA", Make<TtaTagReader>},
    {u"WAV", Make<WavTagReader>},
    {u"WV", Make<WavPackTagReader>},
};

// The text after the last '.' of the file name (not of a folder), or null.
const WCHAR* FindExtension(const WCHAR* path) {
    // A separator forgets earlier dots: "my.music/song" gives null, "a.b.mp3" gives "mp3". A name
    // ending in a dot gives an empty text, not null, which matches no table entry.
    const WCHAR* dot = nullptr;
    for (const WCHAR* c = path; *c; ++c) {
        if (*c == u'.')
            dot = c;
        else if (*c == u'\\' || *c == u'/')
            dot = nullptr;
    }
    return dot ? dot + 1 : nullptr;
}

// Only text is raised to upper case, so a lower-case table entry would never match.
bool SameExtension(const WCHAR* text, const WCHAR* upper) {
    for (; *text && *upper; ++text, ++upper) {
        WCHAR c = (*text >= u'a' && *text <= u'z') ? WCHAR(*text - u'a' + u'A') : *text;
        if (c != *upper)
            return false;
    }
    // Both must end together, or "MP" and "MP34" would match "MP3".
    return *text == 0 && *upper == 0;
}

void TrimTexts(TagInfo& info) {
    TrimTrailingBlanks(info.album);
    TrimTrailingBlanks(info.artist);
    TrimTrailingBlanks(info.title);
    TrimTrailingBlanks(info.genre);
}

}  // namespace

std::unique_ptr<TagReader> MakeTagReader(const WCHAR* path, TagInfo* info) {
    const WCHAR* extension = path ? FindExtension(path) : nullptr;
    if (!extension)
        return nullptr;
    for (const ReaderByExtension& entry : kReaders)
        if (SameExtension(extension, entry.extension))
            return entry.make(info);
    return nullptr;
}

bool ReadTagInfo(const WCHAR* path, ByteSource& source, TagInfo* info) {
    if (!path || !info || !FindExtension(path))
        return false;
    info->fileSize = SaturateToDword(source.Size());
    // Must come before HandPicturesTo, which overwrites the pointer and would leak the old array.
    FreeTagPictures(info);
    std::unique_ptr<TagReader> reader = MakeTagReader(path, info);
    bool result = false;
    if (reader) {
        source.Seek(0);
        result = reader->Read(source);
        // Runs even when Read failed, so pictures collected before damaged data still reach the
        // record.
        reader->HandPicturesTo(*info);
    }
    TrimTexts(*info);
    return result;
}

bool CreateTagReader(const WCHAR* path, TagInfo* info) {
    if (!path || !info || !FindExtension(path))
        return false;
    FILE* stream = _wfopen(path, u"rb");
    if (!stream)
        return false;
    StdioByteSource source(stream);
    bool result = ReadTagInfo(path, source, info);
    std::fclose(stream);
    return result;
}

}  // namespace tunora
